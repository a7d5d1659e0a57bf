#pragma once
// Keeps a single-line text box on one line: a line break typed, pasted,
// dropped or set becomes a space as the text enters the box, and a control
// character that no word can hold is dropped.

#include <QValidator>

class WordBoxValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};
