#include "ConversionTexts.h"

#include <QFileInfo>

namespace {

const QString kBreak = QStringLiteral("\r\n");

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

// "1 nom", "2 noms"; French puts 0 and 1 in the singular.
QString Count(qint64 n, const QString& singular, const QString& plural)
{
    return QString::number(n) + QLatin1Char(' ') + (n > 1 ? plural : singular);
}

// Guillemets with no-break spaces, so that a line never breaks inside them.
QString Quoted(const QString& text) { return QStringLiteral("«\u00A0") + text + QStringLiteral("\u00A0»"); }

constexpr int kTablesNamed = 5;

QString TableList(const QStringList& tables)
{
    if (tables.isEmpty())
        return QStringLiteral("Il ne contient aucune table.");
    QStringList named;
    for (const QString& table : tables.mid(0, kTablesNamed))
        named << Quoted(table);
    QString text = (tables.size() == 1 ? QStringLiteral("Table trouvée : ") : QStringLiteral("Tables trouvées : "))
        + named.join(QStringLiteral(", "));
    if (tables.size() > kTablesNamed)
        text += QStringLiteral(" et ")
            + Count(tables.size() - kTablesNamed, QStringLiteral("autre"), QStringLiteral("autres"));
    return text + QLatin1Char('.');
}

}  // namespace

QString ConversionQuestion(const QString& dbPath, const QString& keptPath)
{
    return QStringLiteral("Le fichier ") + FileName(dbPath)
        + QStringLiteral(" est une liste de mots faite avec Microsoft Access.") + kBreak + kBreak
        + QStringLiteral("Tamberlune peut copier ses mots dans un nouveau fichier ") + FileName(dbPath)
        + QStringLiteral(" à son propre format. Le fichier Access restera intact, à côté, sous le nom ")
        + Quoted(FileName(keptPath)) + QLatin1Char('.') + kBreak + kBreak
        + QStringLiteral("Copier les mots maintenant ?");
}

QString ConversionSummary(const ConversionReport& report)
{
    const WordSelection& words = report.words;
    QString text = QStringLiteral("Les mots de la liste Access ont été copiés :") + kBreak;
    text += QStringLiteral("- ") + Count(words.perType[0], QStringLiteral("nom"), QStringLiteral("noms")) + kBreak;
    text += QStringLiteral("- ") + Count(words.perType[1], QStringLiteral("adjectif"), QStringLiteral("adjectifs"))
        + kBreak;
    text += QStringLiteral("- ") + Count(words.perType[2], QStringLiteral("verbe"), QStringLiteral("verbes")) + kBreak;
    if (words.otherType > 0)
        text += QStringLiteral("- ")
            + Count(words.otherType, QStringLiteral("mot d'un autre type, gardé mais jamais tiré"),
                    QStringLiteral("mots d'un autre type, gardés mais jamais tirés"))
            + kBreak;

    QStringList leftOut;
    if (words.withoutWord > 0)
        leftOut << Count(words.withoutWord, QStringLiteral("ligne vide (sans mot)"),
                         QStringLiteral("lignes vides (sans mot)"));
    if (words.withoutType > 0)
        leftOut << Count(words.withoutType, QStringLiteral("ligne sans type"), QStringLiteral("lignes sans type"));
    if (words.duplicates > 0)
        leftOut << Count(words.duplicates, QStringLiteral("doublon (même mot, même type), copié une seule fois"),
                         QStringLiteral("doublons (même mot, même type), copiés une seule fois"));
    text += kBreak;
    if (leftOut.isEmpty())
        text += QStringLiteral("Rien n'a été laissé de côté.");
    else
        text += QStringLiteral("Laissé de côté : ") + leftOut.join(QStringLiteral(" ; ")) + QLatin1Char('.');
    if (words.renumbered > 0)
        text += kBreak
            + Count(words.renumbered, QStringLiteral("mot sans numéro propre a reçu un nouveau numéro."),
                    QStringLiteral("mots sans numéro propre ont reçu un nouveau numéro."));
    if (!report.hadDisponible)
        text += kBreak + QStringLiteral("La liste n'avait pas de colonne Disponible : tous les mots sont disponibles.");
    if (!report.keptPath.isEmpty())
        text += kBreak + kBreak + QStringLiteral("Le fichier Access d'origine est gardé, intact, sous le nom ")
            + Quoted(FileName(report.keptPath)) + QLatin1Char('.');
    return text;
}

QString ConversionProblem(const ConversionReport& report)
{
    const QString access = FileName(report.accessPath);
    QString text;
    switch (report.outcome) {
    case ConversionOutcome::Converted:
    case ConversionOutcome::AlreadyConverted:
        return QString();
    case ConversionOutcome::NotAccess:
        text = QStringLiteral("Le fichier ") + access + QStringLiteral(" n'est pas un fichier Access.");
        break;
    case ConversionOutcome::Unreadable:
        text = QStringLiteral("Le fichier Access ") + access
            + QStringLiteral(" ne peut pas être lu : il est protégé par un mot de passe, ou abîmé.");
        break;
    case ConversionOutcome::NoWordTable:
        text = QStringLiteral("Le fichier Access ") + access
            + QStringLiteral(
                   " ne contient pas de table «\u00A0tblMots\u00A0» : ce n'est pas une liste de mots de Tamberlune.")
            + kBreak + TableList(report.tables);
        break;
    case ConversionOutcome::MissingColumn:
        text = QStringLiteral("Dans le fichier Access ") + access
            + QStringLiteral(", la table «\u00A0tblMots\u00A0» n'a pas de colonne ") + Quoted(report.missingColumn)
            + QStringLiteral(" : ses mots ne peuvent pas être copiés.");
        break;
    case ConversionOutcome::TargetExists:
        text = QStringLiteral("Le fichier ") + FileName(report.targetPath)
            + QStringLiteral(" existe déjà : il n'a pas été remplacé.");
        break;
    case ConversionOutcome::FolderNotWritable:
        text = QStringLiteral("Tamberlune n'a pas le droit d'écrire dans le dossier ") + report.folder
            + QStringLiteral(" : la nouvelle liste ne peut pas y être créée.");
        break;
    case ConversionOutcome::DiskFull:
        text = QStringLiteral("Le disque est plein : la nouvelle liste ne peut pas être écrite dans le dossier ")
            + report.folder + QLatin1Char('.');
        break;
    case ConversionOutcome::WriteFailed:
        text = QStringLiteral("La nouvelle liste n'a pas pu être écrite dans le dossier ") + report.folder
            + QStringLiteral(" (") + report.detail + QStringLiteral(").");
        break;
    }
    return text;
}

QString ConversionFailure(const ConversionReport& report)
{
    if (report.Succeeded() || report.outcome == ConversionOutcome::AlreadyConverted)
        return QString();
    return ConversionProblem(report) + kBreak + kBreak + QStringLiteral("Le fichier Access n'a pas été modifié.");
}
