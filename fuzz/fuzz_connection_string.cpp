// The reading of connection strings.
//
// Options bit 0 clear: the input is a file path, and the connection string
// is built as the program builds it, "PROVIDER=Microsoft.Jet.OLEDB.<version>;
// Data Source=<path>;". The path read back must be the path exactly, even
// one holding ';', '=' or the key names, and even one ending with ';' (the
// program's closing ';' is the one taken off). Without that closing ';', the
// path comes back whole unless it ends with ';', which is then taken for the
// closing one.
//
// Options bit 0 set: the input is any text. Nothing may crash; a value read
// is a piece of the text, the provider has no blanks around it, an absent
// key gives an empty value; and a provider without ';' written back with the
// data source in the program's form reads back the same.

#include "ConnectionString.h"
#include "FuzzText.h"

#include "BD_Access97_Lib.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fault(const char* what, const QString& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

QString Built(const QString& provider, const QString& path, bool closingSemicolon)
{
    return QStringLiteral("PROVIDER=") + provider + QStringLiteral(";Data Source=") + path
        + (closingSemicolon ? QStringLiteral(";") : QString());
}

void CheckPath(const QString& path, unsigned options)
{
    const auto& versions = BD_Access97_Lib::ProviderVersions;
    const QString provider =
        QStringLiteral("Microsoft.Jet.OLEDB.") + QString::fromLatin1(versions[(options >> 1) % versions.size()]);

    const QString text = Built(provider, path, true);
    const ADODB::ConnectionSettings settings = ADODB::ParseConnectionString(text);
    if (!settings.hasProvider || settings.provider != provider)
        Fault("provider misread", text);
    if (!settings.hasDataSource || settings.dataSource != path)
        Fault("path misread", text);

    const QString open = Built(provider, path, false);
    const ADODB::ConnectionSettings unclosed = ADODB::ParseConnectionString(open);
    const QString expected = path.endsWith(QLatin1Char(';')) ? path.chopped(1) : path;
    if (!unclosed.hasDataSource || unclosed.dataSource != expected || unclosed.provider != provider)
        Fault("path misread without the closing ';'", open);
}

void CheckAnyText(const QString& text)
{
    const ADODB::ConnectionSettings settings = ADODB::ParseConnectionString(text);
    if ((!settings.hasProvider && !settings.provider.isEmpty())
        || (!settings.hasDataSource && !settings.dataSource.isEmpty()))
        Fault("value for an absent key", text);
    if (!text.contains(settings.provider) || !text.contains(settings.dataSource))
        Fault("value not taken from the text", text);
    if (settings.provider != settings.provider.trimmed())
        Fault("blanks around the provider", text);

    if (settings.hasProvider && settings.hasDataSource && !settings.provider.contains(QLatin1Char(';'))) {
        const QString rebuilt = Built(settings.provider, settings.dataSource, true);
        const ADODB::ConnectionSettings again = ADODB::ParseConnectionString(rebuilt);
        if (again.provider != settings.provider || again.dataSource != settings.dataSource)
            Fault("written back, read differently", rebuilt);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Input input = fuzz::Read(data, size);
    if ((input.options & 1u) == 0)
        CheckPath(input.text, input.options);
    else
        CheckAnyText(input.text);
    return 0;
}
