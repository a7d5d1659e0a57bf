#include "ConnectionString.h"

#include <algorithm>
#include <array>

namespace ADODB {

namespace {

struct KeyHit {
    int keyStart = -1;    // where "KEY=" begins
    int valueStart = -1;  // just past the '='
};

// The first place where `key` followed by '=' starts a segment: at the start
// of the text or right after a ';'. Spaces around the key are allowed.
KeyHit FindKey(const QString& text, const QString& key)
{
    int segment = 0;
    while (segment <= text.size()) {
        int pos = segment;
        while (pos < text.size() && text.at(pos) == QLatin1Char(' '))
            ++pos;
        if (text.mid(pos, key.size()).compare(key, Qt::CaseInsensitive) == 0) {
            int after = pos + static_cast<int>(key.size());
            while (after < text.size() && text.at(after) == QLatin1Char(' '))
                ++after;
            if (after < text.size() && text.at(after) == QLatin1Char('='))
                return {segment, after + 1};
        }
        const int next = static_cast<int>(text.indexOf(QLatin1Char(';'), segment));
        if (next < 0)
            break;
        segment = next + 1;
    }
    return {};
}

}  // namespace

ConnectionSettings ParseConnectionString(const QString& text)
{
    // Each key counts at its first occurrence. Both keys come before the
    // path that follows them, so a ';' or '=' inside the path can never be
    // taken for a key. A value runs to the start of the next key, or to the
    // end of the text; one closing ';' is not part of it.
    const std::array<QString, 2> keys{QStringLiteral("PROVIDER"), QStringLiteral("Data Source")};
    std::array<KeyHit, 2> hits{FindKey(text, keys[0]), FindKey(text, keys[1])};

    auto valueOf = [&](size_t index) -> QString {
        const KeyHit hit = hits[index];
        int end = static_cast<int>(text.size());
        bool endsAtText = true;
        for (size_t other = 0; other < hits.size(); ++other) {
            if (other != index && hits[other].keyStart > hit.keyStart && hits[other].keyStart < end) {
                end = hits[other].keyStart;
                endsAtText = false;
            }
        }
        // The next key's segment starts just past a ';', which ends this value.
        if (!endsAtText)
            return text.mid(hit.valueStart, end - 1 - hit.valueStart);
        if (end > hit.valueStart && text.at(end - 1) == QLatin1Char(';'))
            --end;
        return text.mid(hit.valueStart, end - hit.valueStart);
    };

    ConnectionSettings settings;
    if (hits[0].keyStart >= 0) {
        settings.hasProvider = true;
        settings.provider = valueOf(0).trimmed();
    }
    if (hits[1].keyStart >= 0) {
        settings.hasDataSource = true;
        settings.dataSource = valueOf(1);
    }
    return settings;
}

}  // namespace ADODB
