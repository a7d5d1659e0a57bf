/*
 * Holds the wording the user should read for the program's database errors, as one table of kind,
 * detail and text. An entry is told apart by kind and detail together, since Layout and
 * ReplacedWhileWriting each occur more than once with different details. KindRaisedBy gives a test
 * the kind of a raised error and, on request, its description, which can be held against these
 * entries. The texts are written out by hand rather than taken from the program's own strings, so
 * a change of wording there has to be made here as well.
 */
#include "ExpectedTexts.h"

#include "EngineErrors.h"

using ADODB::ErrorKind;

// Builds the table on the first call and hands out the same one afterwards, so callers share a
// single read-only vector. A lookup by kind alone is not enough: for Layout it would stop at the
// ID entry and miss those of IDType, Mot and Disponible. ErrorKind::None has no entry, since it
// stands for work that raised nothing.
const std::vector<ExpectedText>& ExpectedTexts()
{
    static const std::vector<ExpectedText> texts{
        {ErrorKind::Missing, {}, QStringLiteral("Le fichier de base de données est introuvable.")},
        {ErrorKind::Folder, {}, QStringLiteral("Ce chemin désigne un dossier, pas un fichier de base de données.")},
        {ErrorKind::NotAFile,
         {},
         QStringLiteral(
             "Ce chemin désigne un tube, une socket ou un périphérique, pas un fichier de base de données.")},
        {ErrorKind::Unreadable, {}, QStringLiteral("Accès refusé\u00A0: vous n'avez pas le droit de lire ce fichier.")},
        {ErrorKind::PathTooLong,
         {},
         QStringLiteral(
             "Le chemin du fichier de base de données est trop long pour le moteur de base de données\u00A0: "
             "placez le programme dans un dossier au chemin plus court.")},
        {ErrorKind::NotADatabase,
         {},
         QStringLiteral("Ce fichier n'est pas une base de données\u00A0: restaurez une copie, ou reprenez la liste de "
                        "départ avec tamberlune-mots restaurer.")},
        {ErrorKind::AccessFile,
         {},
         QStringLiteral("Ce fichier est une base de données Access (Jet), que ce programme ne sait pas ouvrir.")},
        {ErrorKind::ProviderNotFound, QStringLiteral("Microsoft.Jet.OLEDB.2.0"),
         QStringLiteral("Le fournisseur «\u00A0Microsoft.Jet.OLEDB.2.0\u00A0» est introuvable.")},
        {ErrorKind::Busy,
         {},
         QStringLiteral("La base de données est occupée par un autre programme\u202F; réessayez dans un instant.")},
        {ErrorKind::ReadOnly,
         {},
         QStringLiteral("La base de données est en lecture seule\u00A0: impossible d'y écrire.")},
        {ErrorKind::ReadOnlyFolder, QStringLiteral("/media/cle/Mots"),
         QStringLiteral("Impossible d'écrire dans le dossier «\u00A0/media/cle/Mots\u00A0»\u00A0: la base de données "
                        "ne peut pas y "
                        "être modifiée, car son journal ne peut pas y être créé.")},
        {ErrorKind::FileGone,
         {},
         QStringLiteral("Le fichier de base de données a disparu\u00A0: il a été supprimé, déplacé ou remplacé par "
                        "un fichier qui n'est pas une base de données pendant que le programme était ouvert. Une fois "
                        "le fichier remis à sa place, relancez le programme.")},
        {ErrorKind::ReplacedWhileWriting,
         {},
         QStringLiteral("La liste des mots a été remplacée pendant l'écriture (par une sauvegarde recopiée sur le "
                        "fichier, par exemple)\u00A0: la série, l'ajout ou le vidage en cours n'a pas été gardé, et "
                        "rien n'a été écrit dans la liste remise en place. Le programme la reprend telle quelle.")},
        {ErrorKind::ReplacedWhileWriting, ADODB::kDuringCommitWrites,
         QStringLiteral("La liste des mots a été remplacée pendant que le programme écrivait dans le fichier (par "
                        "une sauvegarde recopiée sur le fichier, par exemple)\u00A0: la copie mise en place à ce "
                        "moment-là est peut-être abîmée, et la série, l'ajout ou le vidage en cours n'y est "
                        "peut-être pas. Fermez le programme, recopiez la sauvegarde, puis relancez le programme.")},
        {ErrorKind::Damaged,
         {},
         QStringLiteral("La base de données est endommagée\u00A0: restaurez une copie, ou reprenez la liste de départ "
                        "avec tamberlune-mots restaurer.")},
        {ErrorKind::DiskFull,
         {},
         QStringLiteral("Le disque est plein\u00A0: impossible d'écrire dans la base de données.")},
        {ErrorKind::InputOutput, {}, QStringLiteral("Erreur de lecture ou d'écriture du fichier de base de données.")},
        {ErrorKind::OutOfMemory, {}, QStringLiteral("Mémoire insuffisante.")},
        {ErrorKind::TooBig, {}, QStringLiteral("Le texte est trop long pour la base de données.")},
        {ErrorKind::MissingTable, QStringLiteral("tblMots"),
         QStringLiteral("La table «\u00A0tblMots\u00A0» est absente de la base de données\u00A0: restaurez une copie, "
                        "ou reprenez la liste de départ avec tamberlune-mots restaurer.")},
        {ErrorKind::MissingColumn, QStringLiteral("Disponible"),
         QStringLiteral("La colonne «\u00A0Disponible\u00A0» est absente de la table\u00A0: restaurez une copie, ou "
                        "reprenez la liste de départ avec tamberlune-mots restaurer.")},
        {ErrorKind::Duplicate, {}, QStringLiteral("Ce mot est déjà enregistré avec ce type.")},
        {ErrorKind::Layout, QStringLiteral("ID"),
         QStringLiteral(
             "La colonne «\u00A0ID\u00A0» de la table tblMots doit être une clé entière que la base de données "
             "numérote elle-même (ID INTEGER PRIMARY KEY).")},
        {ErrorKind::Layout, QStringLiteral("IDType"),
         QStringLiteral(
             "La colonne «\u00A0IDType\u00A0» de la table tblMots doit contenir des nombres entiers (1, 2 ou 3).")},
        {ErrorKind::Layout, QStringLiteral("Mot"),
         QStringLiteral("La colonne «\u00A0Mot\u00A0» de la table tblMots doit contenir du texte.")},
        {ErrorKind::Layout, QStringLiteral("Disponible"),
         QStringLiteral(
             "La colonne «\u00A0Disponible\u00A0» de la table tblMots doit avoir une valeur par défaut\u00A0: le "
             "programme ne la donne pas quand il ajoute un mot.")},
        {ErrorKind::Engine, QStringLiteral("near \"x\": syntax error"),
         QStringLiteral("Le moteur de base de données a refusé l'instruction (near \"x\": syntax error).")},
    };
    // The static is const and lives until the program ends, so references to its entries stay
    // valid from one call to the next.
    return texts;
}
