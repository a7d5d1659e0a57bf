#include "ConversionTexts.h"

#include "Commands.h"
#include "FrenchText.h"
#include "WordCharacters.h"

#include <QDir>
#include <QFileInfo>

using FrenchText::Count;
using FrenchText::WholeName;

namespace {

const QString kBreak = QStringLiteral("\r\n");

// A name or path as the user reads it: on one line, breaking only at '/'.
QString FileName(const QString& path) { return WholeName(QFileInfo(path).fileName()); }
QString Path(const QString& path) { return WholeName(path); }

// Guillemets with no-break spaces, so that a line never breaks inside them.
QString Quoted(const QString& text) { return QStringLiteral("«\u00A0") + text + QStringLiteral("\u00A0»"); }

// The Access file as the texts name it: by its name alone when it is
// converted where it lies, as the question before it names it; else by its
// whole path.
QString AccessName(const ConversionReport& report)
{
    // The two tests are joined before the choice is made: equal paths or a kept name each mean a
    // conversion in place. A failure may come before keptPath is filled in, which is why the paths
    // are compared as well.
    return report.accessPath == report.targetPath || !report.keptPath.isEmpty() ? FileName(report.accessPath)
                                                                                : Path(report.accessPath);
}

constexpr int kTablesNamed = 5;

// Names at most kTablesNamed tables and counts the rest, so that a large database does not flood
// the message. With seven tables, five are named and the other two are counted; with five, all are
// named and nothing is added.
QString TableList(const QStringList& tables)
{
    if (tables.isEmpty())
        return QStringLiteral("Il ne contient aucune table.");
    QStringList named;
    for (const QString& table : tables.mid(0, kTablesNamed))
        named << Quoted(table);
    // Singular or plural follows the full number of tables, not the number named.
    QString text = (tables.size() == 1 ? QStringLiteral("Table trouvée : ") : QStringLiteral("Tables trouvées : "))
        + named.join(QStringLiteral(", "));
    if (tables.size() > kTablesNamed)
        text += QStringLiteral(" et ")
            + Count(tables.size() - kTablesNamed, QStringLiteral("autre"), QStringLiteral("autres"));
    return text + QLatin1Char('.');
}

}  // namespace

// The same file name appears twice on purpose: the new file takes over the name of the Access
// file, which moves to `keptPath`. That name must therefore be chosen before the question is
// asked.
QString ConversionQuestion(const QString& dbPath, const QString& keptPath)
{
    return FrenchText::Punctuated(
        QStringLiteral("Le fichier ") + FileName(dbPath)
        + QStringLiteral(" est une liste de mots faite avec Microsoft Access.") + kBreak + kBreak
        + QStringLiteral("Tamberlune peut copier ses mots dans un nouveau fichier ") + FileName(dbPath)
        + QStringLiteral(" à son propre format. Le fichier Access restera intact, à côté, sous le nom ")
        + Quoted(FileName(keptPath)) + QLatin1Char('.') + kBreak + kBreak
        + QStringLiteral("Copier les mots maintenant ?"));
}

// Here the Access file keeps its name and place and the words go to another file, so both are
// given by their whole paths: the names alone might not tell them apart.
QString OwnListQuestion(const QString& accessPath, const QString& wordFile)
{
    return FrenchText::Punctuated(
        QStringLiteral("Votre liste de mots ") + Path(accessPath)
        + QStringLiteral(" a été faite avec Microsoft Access.") + kBreak + kBreak
        + QStringLiteral("Tamberlune peut copier ses mots dans votre propre fichier de mots, ") + Path(wordFile)
        + QStringLiteral(", à son format. Le fichier Access restera intact, à sa place.") + kBreak + kBreak
        + QStringLiteral("Copier les mots maintenant ?"));
}

QString PasswordRequest(const ConversionReport& report)
{
    return FrenchText::Punctuated(QStringLiteral("Le fichier Access ") + AccessName(report)
                                  + QStringLiteral(" est protégé par un mot de passe.") + kBreak + kBreak
                                  + QStringLiteral("Tapez celui que Microsoft Access demande pour l'ouvrir : "
                                                   "Tamberlune ne s'en sert que pour lire la liste, et ne le garde "
                                                   "pas."));
}

QString PasswordRequestTitle() { return QStringLiteral("Mot de passe requis"); }

// Meant for a conversion that succeeded: it reads the counts without looking at the outcome.
QString ConversionSummary(const ConversionReport& report)
{
    const WordSelection& words = report.words;
    QString text = QStringLiteral("Les mots de la liste Access ont été copiés :") + kBreak;
    // The three counts follow types 1, 2 and 3, so perType[0] is type 1. They are shown even when
    // zero, unlike the lines below, which appear only when there is something to tell.
    text += QStringLiteral("- ") + Count(words.perType[0], QStringLiteral("nom"), QStringLiteral("noms")) + kBreak;
    text += QStringLiteral("- ") + Count(words.perType[1], QStringLiteral("adjectif"), QStringLiteral("adjectifs"))
        + kBreak;
    text += QStringLiteral("- ") + Count(words.perType[2], QStringLiteral("verbe"), QStringLiteral("verbes")) + kBreak;
    if (words.otherType > 0)
        text += QStringLiteral("- ")
            + Count(words.otherType, QStringLiteral("mot d'un autre type, gardé mais jamais tiré"),
                    QStringLiteral("mots d'un autre type, gardés mais jamais tirés"))
            + kBreak;

    // The entries carry no full stop of their own: the join puts one between them and the last is
    // added after it. Two entries thus give two lines, each ending in a full stop.
    QStringList leftOut;
    if (words.withoutWord > 0)
        leftOut << Count(words.withoutWord, QStringLiteral("ligne vide laissée de côté (sans mot)"),
                         QStringLiteral("lignes vides laissées de côté (sans mot)"));
    if (words.withoutType > 0)
        leftOut << Count(words.withoutType, QStringLiteral("ligne sans type laissée de côté"),
                         QStringLiteral("lignes sans type laissées de côté"));
    if (words.duplicates > 0)
        leftOut << Count(words.duplicates, QStringLiteral("doublon laissé de côté (même mot, même type)"),
                         QStringLiteral("doublons laissés de côté (même mot, même type)"));
    text += kBreak;
    if (leftOut.isEmpty())
        text += QStringLiteral("Rien n'a été laissé de côté.");
    else
        text += leftOut.join(QStringLiteral(".") + kBreak) + QLatin1Char('.');
    // Cleaned and renumbered words were kept, so they stay out of `leftOut`: the text can say that
    // nothing was left out and still mention them.
    if (words.cleaned > 0)
        text += kBreak + CleanedWordsText(words.cleaned);
    // The upper limit is written from kHighestKey in both forms, so the sentence follows the
    // constant if it changes.
    if (words.renumbered > 0)
        text += kBreak
            + Count(words.renumbered,
                    QStringLiteral("mot a reçu un nouveau numéro : le sien manquait, était déjà pris, ou n'était "
                                   "pas un nombre entier de 1 à ")
                        + FrenchText::Number(kHighestKey) + QLatin1Char('.'),
                    QStringLiteral("mots ont reçu un nouveau numéro : le leur manquait, était déjà pris, ou n'était "
                                   "pas un nombre entier de 1 à ")
                        + FrenchText::Number(kHighestKey) + QLatin1Char('.'));
    if (!report.hadDisponible)
        text += kBreak + QStringLiteral("La liste n'avait pas de colonne Disponible : tous les mots sont disponibles.");
    // keptPath is filled only by a conversion in place; after a copy to another file it is empty
    // and this paragraph is dropped.
    if (!report.keptPath.isEmpty())
        text += kBreak + kBreak + QStringLiteral("Le fichier Access d'origine est gardé, intact, sous le nom ")
            + Quoted(FileName(report.keptPath)) + QLatin1Char('.');
    return FrenchText::Punctuated(text);
}

QString ConversionProblem(const ConversionReport& report)
{
    const QString access = AccessName(report);
    const QString theFile = QStringLiteral("Le fichier Access ") + access;
    const QString folder = Path(report.folder);
    QString text;
    switch (report.outcome) {
    case ConversionOutcome::Converted:
    case ConversionOutcome::AlreadyConverted:
        return QString();
    case ConversionOutcome::NotAccess:
        text = QStringLiteral("Le fichier ") + access + QStringLiteral(" n'est pas un fichier Access.");
        break;
    case ConversionOutcome::Damaged:
        text = theFile + QStringLiteral(" est abîmé : ses mots ne peuvent pas être lus.");
        break;
    case ConversionOutcome::PasswordProtected:
        text = theFile + QStringLiteral(" est protégé par un mot de passe : ses mots ne peuvent être lus qu'avec lui.");
        break;
    case ConversionOutcome::WrongPassword:
        text = QStringLiteral("Le mot de passe donné n'est pas celui du fichier Access ") + access
            + QStringLiteral(" : sa liste n'a pas été lue.");
        break;
    case ConversionOutcome::Encrypted:
        text = theFile
            + QStringLiteral(" est codé (commande « Coder/décoder une base de données » de Microsoft Access) d'une "
                             "façon que Tamberlune ne sait pas lire. Décodez-le dans Microsoft Access, puis "
                             "recommencez.");
        break;
    case ConversionOutcome::NewerFormat:
        text = theFile
            + QStringLiteral(" vient d'une version d'Access plus récente (2007 ou après), dont Tamberlune ne sait "
                             "pas lire le format. Ouvrez-le dans Microsoft Access et enregistrez la liste au format "
                             "Access 2002–2003 (.mdb), puis recommencez.");
        break;
    case ConversionOutcome::NoWordTable:
        text = theFile
            + QStringLiteral(" ne contient pas de table « tblMots » : ce n'est pas une liste de mots de Tamberlune.")
            + kBreak + TableList(report.tables);
        break;
    case ConversionOutcome::MissingColumn:
        text = QStringLiteral("Dans le fichier Access ") + access
            + QStringLiteral(", la table « tblMots » n'a pas de colonne ") + Quoted(report.missingColumn)
            + QStringLiteral(" : ses mots ne peuvent pas être copiés.");
        break;
    case ConversionOutcome::UnusableColumn:
        text = QStringLiteral("Dans le fichier Access ") + access + QStringLiteral(", la colonne ")
            + Quoted(report.missingColumn) + QStringLiteral(" de la table « tblMots » est de type ")
            + Quoted(report.columnKind)
            + QStringLiteral(", qu'une liste de mots n'emploie pas : ses mots ne peuvent pas être copiés.");
        break;
    case ConversionOutcome::NoWords:
        text = theFile
            + QStringLiteral(" ne contient aucun mot à copier : sa table « tblMots » n'a ni nom, ni adjectif, ni "
                             "verbe (types 1, 2 et 3). Une liste sans mot ne servirait à rien.");
        break;
    case ConversionOutcome::TooManyWords:
        text = theFile + QStringLiteral(" contient plus de mots que Tamberlune ne peut en numéroter (")
            + FrenchText::Number(kHighestKey) + QStringLiteral(").");
        break;
    case ConversionOutcome::TargetExists:
        text = QStringLiteral("Le fichier ") + FileName(report.targetPath)
            + QStringLiteral(" existe déjà : il n'a pas été remplacé.");
        break;
    case ConversionOutcome::FolderNotWritable:
        text = QStringLiteral("Tamberlune n'a pas le droit d'écrire dans le dossier ") + folder
            + QStringLiteral(" : la nouvelle liste ne peut pas y être créée.");
        break;
    case ConversionOutcome::DiskFull:
        text = QStringLiteral("Le disque est plein : la nouvelle liste ne peut pas être écrite dans le dossier ")
            + folder + QLatin1Char('.');
        break;
    case ConversionOutcome::WriteFailed:
        text = QStringLiteral("La nouvelle liste n'a pas pu être écrite dans le dossier ") + folder
            + QStringLiteral(" (") + report.detail + QStringLiteral(").");
        break;
    }
    return FrenchText::Punctuated(text);
}

QString ConversionFailure(const ConversionReport& report)
{
    // Both outcomes give an empty reason; without this return, the closing sentence would stand
    // alone as if something had failed.
    if (report.Succeeded() || report.outcome == ConversionOutcome::AlreadyConverted)
        return QString();
    return ConversionProblem(report) + kBreak + kBreak + QStringLiteral("Le fichier Access n'a pas été modifié.");
}

QString ConversionDeclined(const QString& accessPath)
{
    // Path is given the whole command here, not just a file path, so that the command is treated
    // as one unbroken name. The file's path first goes through ShellArgument, since the user is to
    // type it in a shell.
    return FrenchText::Punctuated(
        QStringLiteral("La liste Access ") + Path(accessPath)
        + QStringLiteral(" n'a pas été convertie : rien n'a été changé. Tamberlune ne se sert que des listes à son "
                         "format, et s'arrête donc.")
        + kBreak + kBreak
        + QStringLiteral("Pour la convertir plus tard, relancez Tamberlune et répondez Oui ; ou bien, Tamberlune "
                         "fermé, tapez :")
        + kBreak + Path(QStringLiteral("tamberlune-mots convertir ") + ShellArgument(accessPath)));
}
