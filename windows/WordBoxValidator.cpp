#include "WordBoxValidator.h"

#include "WordEntry.h"

QValidator::State WordBoxValidator::validate(QString& input, int& position) const
{
    const QString line = SingleLineText(input);
    if (line.size() != input.size()) {
        // A CR LF became one space: the cursor stays after the same text.
        position = static_cast<int>(SingleLineText(input.left(position)).size());
    }
    input = line;
    return Acceptable;
}
