#include "WordBoxValidator.h"

#include "WordCharacters.h"

QValidator::State WordBoxValidator::validate(QString& input, int& position) const
{
    const QString line = WordText(input);
    if (line != input) {
        // A CR LF became one space, a control character went: the cursor
        // stays after the same text.
        position = static_cast<int>(WordText(input.left(position)).size());
    }
    input = line;
    return Acceptable;
}
