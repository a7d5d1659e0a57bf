#pragma once
// Records the text of every statement that RunQuery runs while it lives.

#include "BD_Access97_Lib.h"

#include <QStringList>

struct StatementLog {
    QStringList statements;
    StatementLog()
    {
        BD_Access97_Lib::SetStatementObserver([this](const QString& sql) { statements << sql; });
    }
    ~StatementLog() { BD_Access97_Lib::SetStatementObserver({}); }
    int Count() const { return static_cast<int>(statements.size()); }
};
