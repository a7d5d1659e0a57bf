// Reading connection strings: keys in any case, paths taken exactly.

#include "ConnectionString.h"

#include <QTest>

// Checks how ADODB::ParseConnectionString splits a connection string into a provider and a data
// source, each with a flag telling whether its key was found. parse_data lays out a table of
// strings with the four values expected from each, and Qt Test runs parse once for every row, so a
// new case needs only a new row. The rows share no state and can stand in any order.
class ConnectionStringTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasProvider");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("hasSource");
        QTest::addColumn<QString>("source");

        QTest::newRow("as the program writes it") << "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/home/a/BD.mdb;"
                                                  << true << "Microsoft.Jet.OLEDB.4.0" << true << "/home/a/BD.mdb";
        QTest::newRow("keys in other cases")
            << "provider=X;DATA SOURCE=/d/BD.mdb;" << true << "X" << true << "/d/BD.mdb";
        QTest::newRow("no closing semicolon")
            << "PROVIDER=X;Data Source=/d/BD.mdb" << true << "X" << true << "/d/BD.mdb";
        QTest::newRow("spaces and accents kept") << "PROVIDER=X;Data Source=/home/Élodie/Mes mots/BD.mdb;" << true
                                                 << "X" << true << "/home/Élodie/Mes mots/BD.mdb";
        QTest::newRow("semicolon and equals in a folder")
            << "PROVIDER=X;Data Source=/tmp/a;b=c/BD.mdb;" << true << "X" << true << "/tmp/a;b=c/BD.mdb";
        // Once the path has begun, a second PROVIDER= belongs to it, because the provider X is
        // already known; only the semicolon closing the whole string is dropped.
        QTest::newRow("key names inside the path")
            << "PROVIDER=X;Data Source=/tmp/x;PROVIDER=Y;Data Source=/etc/BD.mdb;" << true << "X" << true
            << "/tmp/x;PROVIDER=Y;Data Source=/etc/BD.mdb";
        QTest::newRow("path ending in a semicolon folder")
            << "PROVIDER=X;Data Source=/tmp/a;/BD.mdb;" << true << "X" << true << "/tmp/a;/BD.mdb";
        // Here no provider came before the path, so ;PROVIDER= ends the path at /d/BD.mdb and
        // gives X.
        QTest::newRow("source before provider")
            << "Data Source=/d/BD.mdb;PROVIDER=X;" << true << "X" << true << "/d/BD.mdb";
        QTest::newRow("no provider") << "Data Source=/d/BD.mdb;" << false << "" << true << "/d/BD.mdb";
        QTest::newRow("no source") << "PROVIDER=X;" << true << "X" << false << "";
        QTest::newRow("empty") << "" << false << "" << false << "";
        // The bare word PROVIDER leaves the flag false, yet the key after its semicolon is still
        // found.
        QTest::newRow("key without equals is no key") << "PROVIDER;Data Source=/d;" << false << "" << true << "/d";
    }

    void parse()
    {
        QFETCH(QString, text);
        const ADODB::ConnectionSettings settings = ADODB::ParseConnectionString(text);
        QTEST(settings.hasProvider, "hasProvider");
        QTEST(settings.provider, "provider");
        QTEST(settings.hasDataSource, "hasSource");
        QTEST(settings.dataSource, "source");
    }
};

QTEST_APPLESS_MAIN(ConnectionStringTest)
#include "tst_connection_string.moc"
