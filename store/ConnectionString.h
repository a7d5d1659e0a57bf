#pragma once
// Reading a connection string of the form
//   PROVIDER=<name>;Data Source=<path>;
// Keys are matched without regard to case. The path is taken exactly as
// written, so it may itself hold ';' or '=' (a folder named "a;b=c").

#include <QString>
#include <optional>

namespace ADODB {

struct ConnectionSettings {
    QString provider;
    QString dataSource;
    bool hasProvider = false;
    bool hasDataSource = false;
};

ConnectionSettings ParseConnectionString(const QString& text);

}  // namespace ADODB
