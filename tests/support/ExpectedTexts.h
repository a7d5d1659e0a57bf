#pragma once
// The French text the user is to read for each kind of error, written out
// once here. One test compares the program's texts with this table; every
// other test compares kinds.

#include "AdoError.h"

#include <QMetaType>
#include <QString>

#include <utility>
#include <vector>

Q_DECLARE_METATYPE(ADODB::ErrorKind)

struct ExpectedText {
    ADODB::ErrorKind kind;
    QString detail;  // what the text names, where it names something
    QString text;
};

const std::vector<ExpectedText>& ExpectedTexts();

// The kind of the AdoError that `work` raised; ErrorKind::None when it
// raised none.
template <typename Work>
ADODB::ErrorKind KindRaisedBy(Work&& work, QString* description = nullptr)
{
    try {
        std::forward<Work>(work)();
    } catch (const ADODB::AdoError& error) {
        if (description)
            *description = error.Description();
        return error.Kind();
    }
    return ADODB::ErrorKind::None;
}
