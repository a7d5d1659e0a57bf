#include "WordListTool.h"

#include "AccessConversion.h"
#include "ConversionTexts.h"
#include "EngineErrors.h"
#include "FileProbe.h"
#include "FileReplace.h"
#include "Files.h"
#include "FrenchText.h"
#include "NewWordFile.h"
#include "SystemError.h"
#include "TextFiles.h"
#include "WordEntry.h"
#include "WordFileLock.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <functional>

namespace {

const QString kTool = QStringLiteral("tamberlune-mots");

// A text of the program's boxes, with the line breaks of a terminal, and
// its names as they are typed.
QString Lines(const QString& text)
{
    return FrenchText::WithoutJoiners(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString Usage()
{
    return QStringLiteral("Utilisation : tamberlune-mots COMMANDE [FICHIER]\n"
                          "\n"
                          "Commandes :\n"
                          "  chemin              affiche le chemin du fichier des mots\n"
                          "  restaurer           remet la liste de départ ; l'ancienne liste est gardée\n"
                          "                      dans BD.mdb.sauvegarde-N\n"
                          "  remplacer FICHIER   remplace la liste par celle du fichier texte (une ligne\n"
                          "                      par mot : type, tabulation, mot ; type 1 nom, 2 adjectif,\n"
                          "                      3 verbe) ; l'ancienne liste est gardée de même\n"
                          "  exporter FICHIER    écrit la liste dans un fichier texte de ce format\n"
                          "  convertir FICHIER   remplace la liste par les mots d'un fichier Access (.mdb),\n"
                          "                      qui n'est que lu ; l'ancienne liste est gardée de même\n"
                          "\n"
                          "Options :\n"
                          "  --aide, --help, -h  affiche cette aide\n"
                          "  --version           affiche la version de l'outil\n"
                          "\n"
                          "« - » comme FICHIER désigne l'entrée ou la sortie standard.\n"
                          "Tamberlune doit être fermé (sauf pour « chemin »).\n");
}

struct Tool {
    const WordFileLocation& location;
    QTextStream& in;
    QTextStream& out;
    QTextStream& err;

    int Fail(int code, const QString& message)
    {
        err << kTool << QStringLiteral(" : ") << FrenchText::WithoutJoiners(message) << '\n';
        err.flush();
        return code;
    }

    int InUse()
    {
        return Fail(ExitInUse,
                    QStringLiteral("le fichier des mots %1 est ouvert par Tamberlune (ou par un autre "
                                   "tamberlune-mots). Fermez le programme, puis recommencez. Rien n'a "
                                   "été changé.")
                        .arg(location.shown));
    }

    // Takes the file for this run alone; returns ExitDone or the refusal.
    int Claim(WordFileLock::ExclusiveClaim& claim, bool mustWrite, bool& missing)
    {
        missing = false;
        switch (claim.Take(location.path)) {
        case WordFileLock::Claim::Claimed:
            return ExitDone;
        case WordFileLock::Claim::InUse:
            return InUse();
        case WordFileLock::Claim::ReadOnly:
            if (!mustWrite)
                return ExitDone;
            return Fail(ExitCannotWrite,
                        QStringLiteral("le fichier des mots %1 est en lecture seule. Rien n'a été changé.")
                            .arg(location.shown));
        case WordFileLock::Claim::Missing:
            missing = true;
            return ExitDone;
        case WordFileLock::Claim::Failed:
            break;
        }
        return Fail(ExitBadWordFile,
                    QStringLiteral("impossible d'ouvrir le fichier des mots %1 : %2.")
                        .arg(location.shown, SystemErrorText(errno)));
    }

    // A run killed while it built a new list left that file, and perhaps
    // its journal, under a hidden temporary name beside the word file (one
    // more dot for a list converted from an Access file). Under this run's
    // claim on the word file, no other run and no program is making one.
    void RemoveUnfinishedLists()
    {
        const QFileInfo info(location.path);
        QDir folder(info.path());
        const QString hidden = QLatin1Char('.') + info.fileName() + QStringLiteral(".*.tmp");
        const QStringList left =
            folder.entryList({hidden, hidden + QLatin1Char('*'), QLatin1Char('.') + hidden + QLatin1Char('*')},
                             QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : left)
            folder.remove(name);
    }

    // Settles whatever a journal beside the file still holds: a change cut
    // short is rolled back, and a file left in write-ahead mode is folded
    // back into a plain one, so that the old list stands whole on its own
    // once it is kept aside.
    void SettleJournal()
    {
        if (ADODB::ProbeFile(location.path) != ADODB::FileKind::SQLite)
            return;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(location.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // Makes the new word file at `built`: ExitDone, with what was put in
    // `done`, or the refusal.
    using Build = std::function<int(const QString& built, QString& done)>;

    // Puts a new word file, made by `build`, in place of the old one, which
    // is kept under a numbered name.
    int PutList(const Build& build)
    {
        WordFileLock::ExclusiveClaim claim;
        bool missing = false;
        if (const int refused = Claim(claim, true, missing); refused != ExitDone)
            return refused;
        const QString folder = QFileInfo(location.path).path();
        if (missing && !QDir().mkpath(folder))
            return Fail(ExitCannotWrite, QStringLiteral("impossible de créer le dossier %1.").arg(folder));
        if (!Platform::FolderWritable(folder))
            return Fail(ExitCannotWrite,
                        QStringLiteral("le dossier %1 n'est pas accessible en écriture : %2. Rien "
                                       "n'a été changé.")
                            .arg(folder, SystemErrorText(errno)));
        if (!missing)
            RemoveUnfinishedLists();
        const QString built = TemporaryNameBeside(location.path);
        QString done;
        if (const int refused = build(built, done); refused != ExitDone) {
            QFile::remove(built);
            return refused;
        }
        QString backup;
        QString error;
        if (!missing) {
            SettleJournal();
            backup = NextBackupName(location.path);
            if (!KeepUnderSecondName(location.path, backup, &error)) {
                QFile::remove(built);
                return Fail(
                    ExitCannotWrite,
                    QStringLiteral("impossible de garder l'ancienne liste : %1. Rien n'a été changé.").arg(error));
            }
        }
        if (!MoveIntoPlace(built, location.path, &error)) {
            QFile::remove(built);
            return Fail(ExitCannotWrite, error + QStringLiteral(". L'ancienne liste est restée en place."));
        }
        out << done << '\n';
        if (!backup.isEmpty())
            out << QStringLiteral("Ancienne liste gardée dans %1\n").arg(backup);
        out.flush();
        return ExitDone;
    }

    // A new word file with these words.
    int PutWords(const std::vector<ListedWord>& words, const QString& what)
    {
        return PutList([&](const QString& built, QString& done) {
            QString error;
            if (!CreateWordFile(built, words, &error))
                return Fail(
                    ExitCannotWrite,
                    QStringLiteral("impossible d'écrire la nouvelle liste : %1. Rien n'a été changé.").arg(error));
            done = what.arg(location.shown).arg(words.size());
            return int(ExitDone);
        });
    }

    // A new word file with the words of an Access file, which is only read.
    int Convert(const QString& source)
    {
        if (!Platform::MayRead(source))
            return Fail(
                ExitBadAccessFile,
                QStringLiteral("impossible de lire %1 : %2. Rien n'a été changé.").arg(source, SystemErrorText(errno)));
        if (ADODB::ProbeFile(source) != ADODB::FileKind::Access)
            return Fail(ExitBadAccessFile,
                        QStringLiteral("%1 n'est pas un fichier Access. Rien n'a été changé.").arg(source));
        return PutList([&](const QString& built, QString& done) {
            ConversionReport report;
            if (!ConvertAccessFile(source, built, report)) {
                const bool unreadable = report.outcome == ConversionOutcome::NotAccess
                    || report.outcome == ConversionOutcome::Damaged
                    || report.outcome == ConversionOutcome::PasswordProtected
                    || report.outcome == ConversionOutcome::NoWords || report.outcome == ConversionOutcome::TooManyWords
                    || report.outcome == ConversionOutcome::NoWordTable
                    || report.outcome == ConversionOutcome::MissingColumn;
                return Fail(unreadable ? ExitBadAccessFile : ExitCannotWrite,
                            Lines(ConversionProblem(report)) + QStringLiteral("\nRien n'a été changé."));
            }
            done = QStringLiteral("Liste de %1 remplacée par les mots de %2.\n").arg(location.shown, source)
                + Lines(ConversionSummary(report));
            return int(ExitDone);
        });
    }

    int Restore()
    {
        return PutWords(BuiltInStarterList(), QStringLiteral("Liste de départ remise dans %1 (%2 mots)."));
    }

    int Replace(const QString& source)
    {
        // Read as bytes, so that a text that is not UTF-8 is refused rather
        // than stored with replacement characters.
        QByteArray bytes;
        if (source == QLatin1String("-")) {
            if (in.device())
                bytes = in.device()->readAll();
            else if (in.string())
                bytes = in.string()->toUtf8();
        } else if (QString error; !ReadTextBytes(source, bytes, &error)) {
            return Fail(ExitBadList, error + QStringLiteral(". Rien n'a été changé."));
        }
        const QString named = source == QLatin1String("-") ? QStringLiteral("l'entrée standard") : source;
        QStringList lines;
        if (int bad = 0; !Utf8Lines(bytes, lines, &bad))
            return Fail(ExitBadList,
                        QStringLiteral("%1, ligne %2 : ce n'est pas du texte en UTF-8. Rien n'a été changé.")
                            .arg(named)
                            .arg(bad));
        std::vector<ListedWord> words;
        QSet<QString> seen;
        int lineNumber = 0;
        int repeated = 0;
        for (const QString& line : std::as_const(lines)) {
            ++lineNumber;
            ListedWord word;
            const ListLine kind = ParseListLine(line, word);
            if (kind == ListLine::Blank)
                continue;
            if (kind == ListLine::Word)
                word.word = NormaliseWord(SingleLineText(word.word));
            if (kind == ListLine::Malformed || word.word.isEmpty())
                return Fail(ExitBadList,
                            QStringLiteral("%1, ligne %2 : attendu un type (1 nom, 2 adjectif, 3 "
                                           "verbe), une tabulation, puis un mot. Rien n'a été changé.")
                                .arg(named)
                                .arg(lineNumber));
            const QString key = QString::number(word.type) + QLatin1Char('\t') + word.word;
            if (seen.contains(key)) {
                ++repeated;
                continue;
            }
            seen.insert(key);
            words.push_back(word);
        }
        if (words.empty())
            return Fail(ExitBadList, QStringLiteral("%1 : aucun mot. Rien n'a été changé.").arg(named));
        if (repeated > 0)
            out << QStringLiteral("%1 mot(s) en double, gardé(s) une seule fois.\n").arg(repeated);
        return PutWords(words, QStringLiteral("Liste de %1 remplacée (%2 mots)."));
    }

    int Export(const QString& target)
    {
        // A text written over a word file, this one, a kept copy or an
        // Access list, would take its words away.
        const ADODB::FileKind targetKind = ADODB::ProbeFile(target);
        if (targetKind == ADODB::FileKind::SQLite || targetKind == ADODB::FileKind::Access)
            return Fail(ExitCannotWrite,
                        QStringLiteral("%1 est un fichier de mots, pas un fichier texte : il n'a pas "
                                       "été remplacé. Choisissez un autre nom.")
                            .arg(target));
        const QString reason = EnsureWordFile(location);
        if (!reason.isEmpty())
            return Fail(ExitNoWordFile, location.shown + QStringLiteral(" : ") + reason);
        WordFileLock::ExclusiveClaim claim;
        bool missing = false;
        if (const int refused = Claim(claim, false, missing); refused != ExitDone)
            return refused;
        if (ADODB::ProbeFile(location.path) != ADODB::FileKind::SQLite)
            return Fail(ExitBadWordFile,
                        QStringLiteral("%1 n'est pas un fichier de mots de Tamberlune.").arg(location.shown));

        QString lines = QStringLiteral("# Mots de Tamberlune : type (1 nom, 2 adjectif, 3 verbe), tabulation, mot\n");
        int count = 0;
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        // Opened for writing where it can be, so that a change left half
        // done by a killed program is rolled back first, as the program
        // would; else only read.
        const bool writable =
            Platform::MayWrite(location.path) && Platform::FolderWritable(QFileInfo(location.path).path());
        bool ok = sqlite3_open_v2(location.path.toUtf8().constData(), &db,
                                  writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr)
                == SQLITE_OK
            && sqlite3_prepare_v2(db, "SELECT IDType, Mot FROM tblMots ORDER BY ID", -1, &stmt, nullptr) == SQLITE_OK;
        int rc = SQLITE_DONE;
        while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const QString word = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                                   sqlite3_column_bytes(stmt, 1));
            if (word.contains(QLatin1Char('\t')) || word.contains(QLatin1Char('\n'))
                || word.contains(QLatin1Char('\r')))
                err << kTool
                    << QStringLiteral(" : le mot « %1 » contient une tabulation ou un saut de ligne ; il est "
                                      "écrit tel quel.\n")
                           .arg(word);
            lines += QString::number(sqlite3_column_int(stmt, 0)) + QLatin1Char('\t') + word + QLatin1Char('\n');
            ++count;
        }
        ok = ok && rc == SQLITE_DONE;
        const QString engineError = ADODB::EngineReason(db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        claim.Release();
        if (!ok)
            return Fail(ExitBadWordFile,
                        QStringLiteral("impossible de lire la liste de %1 : %2.").arg(location.shown, engineError));

        if (target == QLatin1String("-")) {
            out << lines;
            out.flush();
            return ExitDone;
        }
        QString error;
        switch (WriteTextFile(target, lines.toUtf8(), &error)) {
        case TextWrite::Done:
            break;
        case TextWrite::ReadOnly:
            return Fail(ExitCannotWrite,
                        QStringLiteral("le fichier %1 est en lecture seule : il n'a pas été remplacé.").arg(target));
        case TextWrite::Failed:
            return Fail(ExitCannotWrite, error + QLatin1Char('.'));
        }
        out << QStringLiteral("%1 mots écrits dans %2.\n").arg(count).arg(target);
        out.flush();
        return ExitDone;
    }
};

}  // namespace

std::vector<ListedWord> BuiltInStarterList()
{
    Q_INIT_RESOURCE(mots);
    std::vector<ListedWord> words;
    ReadWordList(QStringLiteral(":/tamberlune-mots/starter_words.txt"), words, nullptr);
    return words;
}

QString NextBackupName(const QString& path)
{
    for (int n = 1;; ++n) {
        const QString name = path + QStringLiteral(".sauvegarde-%1").arg(n);
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

int RunWordListTool(const QStringList& arguments, const WordFileLocation& location, QTextStream& in, QTextStream& out,
                    QTextStream& err)
{
    Tool tool{location, in, out, err};
    const QString command = arguments.value(0);
    const qsizetype count = arguments.size();
    if (command == QLatin1String("--aide") || command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << Usage();
        out.flush();
        return ExitDone;
    }
    if (command == QLatin1String("--version")) {
        out << QStringLiteral("tamberlune-mots 1.00\nLicence GPL-3.0 ou ultérieure : logiciel libre, sans aucune "
                              "garantie.\n");
        out.flush();
        return ExitDone;
    }
    if (command == QLatin1String("chemin") && count == 1) {
        out << location.shown << '\n';
        out.flush();
        return ExitDone;
    }
    if (command == QLatin1String("restaurer") && count == 1)
        return tool.Restore();
    if (command == QLatin1String("remplacer") && count == 2)
        return tool.Replace(arguments[1]);
    if (command == QLatin1String("exporter") && count == 2)
        return tool.Export(arguments[1]);
    if (command == QLatin1String("convertir") && count == 2)
        return tool.Convert(arguments[1]);
    tool.Fail(ExitUsage,
              command.isEmpty()
                  ? QStringLiteral("une commande est attendue.")
                  : QStringLiteral("commande ou arguments inconnus : %1.").arg(arguments.join(QLatin1Char(' '))));
    err << Usage();
    err.flush();
    return ExitUsage;
}
