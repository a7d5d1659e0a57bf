/*
 * Counts the words of each type with one query per type, formats the counts as captions, and
 * empties the whole list once the user has confirmed twice. The deletion is committed before the
 * caller's display is refreshed.
 */
#include "WordCounts.h"

#include "BD_Access97_Lib.h"
#include "Prompter.h"
#include "WordTable.h"
#include "WriteTransaction.h"

using BD_Access97_Lib::RunQuery;

namespace {

// Reads the current row by column name, so each count query must call its result "Compte".
qint32 Compte(const ADODB::Recordset& rs) { return rs.Fields().Item(QStringLiteral("Compte")).Value().toInt32(); }

QString CountText(std::optional<qint32> count) { return count ? QString::number(*count) : QStringLiteral("?"); }

}  // namespace

WordCounts CountWords()
{
    WordCounts counts;
    ADODB::Recordset rs = RunQuery(WordTable::CountType(Nom));
    counts.noms = Compte(rs);
    rs = RunQuery(WordTable::CountType(Adjectif));
    counts.adjectifs = Compte(rs);
    rs = RunQuery(WordTable::CountType(Verbe));
    counts.verbes = Compte(rs);
    rs.Close();
    return counts;
}

QString NounsCaption(std::optional<qint32> count) { return QStringLiteral("Noms  : ") + CountText(count); }
QString AdjectivesCaption(std::optional<qint32> count) { return QStringLiteral("Adjectifs  : ") + CountText(count); }
QString VerbsCaption(std::optional<qint32> count) { return QStringLiteral("Verbes  : ") + CountText(count); }

bool EmptyWordList(const std::function<void()>& showStats)
{
    // The second button, No, is the default, so pressing Enter does not delete anything.
    constexpr int kConfirm = vbYesNo + vbQuestion + vbDefaultButton2;
    // Any answer but Yes returns before the database is touched.
    if (MsgBox(QStringLiteral("Êtes-vous sûr de vouloir supprimer TOUS les mots de la base de données?"), kConfirm,
               QStringLiteral("Demande de confirmation"))
        != vbYes)
        return false;
    if (MsgBox(QStringLiteral("Êtes-vous VRAIMENT sûr?"), kConfirm, QStringLiteral("Confirmation")) != vbYes)
        return false;
    {
        // In the file before the list is shown empty.
        WriteTransaction transaction;
        RunQuery(WordTable::DeleteAll());
        transaction.Commit();
    }
    // Runs after the transaction's scope has closed. It must hold a callable: an empty
    // std::function would throw here, with the words already deleted.
    showStats();
    MsgBox(QStringLiteral("La base de données a été vidée."), vbInformation, QStringLiteral("Information"));
    return true;
}
