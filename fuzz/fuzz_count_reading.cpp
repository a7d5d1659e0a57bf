// The reading of the sentence count, on any text and in several users'
// notations. It either refuses the text with CountTextError or gives a count
// from -32768 to 32766. A plain whole number is read as itself in every
// notation; a plain number with a '.' is read as itself rounded down toward
// minus infinity, except in a notation that groups thousands with '.',
// where it is refused ("1.000" must not pass for one).

#include "FuzzText.h"
#include "SentenceCount.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fault(const char* what, const QString& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

// The value of a text made of optional ASCII spaces, an optional sign, one
// to six digits, optionally a '.' and up to six more digits, and optional
// ASCII spaces: exactly representable enough for its floor to be exact.
bool PlainNumber(const QString& text, double& value, bool& withPoint)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    std::string plain;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        plain += static_cast<char>(text.at(i++).unicode());
    int digits = 0;
    while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9') && digits < 7) {
        plain += static_cast<char>(text.at(i++).unicode());
        ++digits;
    }
    if (digits == 0 || digits > 6)
        return false;
    withPoint = i < n && text.at(i) == QLatin1Char('.');
    if (withPoint) {
        plain += '.';
        ++i;
        int decimals = 0;
        while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9') && decimals < 7) {
            plain += static_cast<char>(text.at(i++).unicode());
            ++decimals;
        }
        if (decimals > 6)
            return false;
    }
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    if (i != n)
        return false;
    value = std::strtod(plain.c_str(), nullptr);
    return true;
}

const QLocale& UserLocale(unsigned choice)
{
    static const QLocale locales[] = {
        QLocale::c(),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::Persian, QLocale::Iran),
        QLocale(QLocale::Hindi, QLocale::India),
        QLocale(QLocale::French, QLocale::Switzerland),
    };
    return locales[choice % (sizeof locales / sizeof locales[0])];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Input input = fuzz::Read(data, size);
    const QLocale& locale = UserLocale(input.options);
    QLocale::setDefault(locale);

    bool refused = false;
    int count = 0;
    try {
        count = ReadSentenceCount(input.text);
    } catch (const CountTextError&) {
        refused = true;
    }
    if (!refused && (count < -32768 || count > kLargestSentenceCount))
        Fault("count out of range", input.text);

    double plain = 0;
    bool withPoint = false;
    if (PlainNumber(input.text, plain, withPoint)) {
        const double whole = std::floor(plain);
        const bool pointGroups = locale.groupSeparator() == QLatin1String(".");
        const bool inRange = whole >= -32768.0 && whole <= kLargestSentenceCount && !(withPoint && pointGroups);
        if (refused == inRange)
            Fault(inRange ? "plain number refused" : "plain number accepted that must not be", input.text);
        if (inRange && count != static_cast<int>(whole))
            Fault("plain number misread", input.text);
    }
    return 0;
}
