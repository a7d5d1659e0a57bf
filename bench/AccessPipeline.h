#pragma once
// The conversion of an Access word list as it is done by hand with the
// command-line tools, for comparison: `mdb-export -I sqlite` piped into
// `sqlite3`, both started without a shell.

#include <QString>

struct PipelineRun {
    bool ok = false;
    double ms = 0;  // from the start of the first program to the end of the last
    QString error;  // what went wrong, when not ok
};

// The two programs' paths on PATH; empty, with `missing` naming the first
// one not found, when either is not there.
struct PipelinePrograms {
    QString mdbExport, sqlite3;
    bool Found() const { return !mdbExport.isEmpty() && !sqlite3.isEmpty(); }
};
PipelinePrograms FindPipelinePrograms(QString* missing);

// Writes the table `table` of the Access file `access` into a new SQLite
// file `target`, through a pipe from mdb-export into sqlite3:
//   ( echo <prelude>; mdb-export -I sqlite <access> <table>; echo COMMIT ) | sqlite3 -bail <target>
// The prelude sets the journal and the syncs, opens the transaction and
// creates `layout`.
PipelineRun RunPipeline(const PipelinePrograms& programs, const QString& access, const QString& table,
                        const QString& target, const QString& layout);
