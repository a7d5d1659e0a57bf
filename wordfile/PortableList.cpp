/*
 * Decides whether the list beside a portable copy is passed over for the user's own file, and
 * words the notice about it. A text file in the user's folder remembers the lists already dealt
 * with; it is opened for writing before a notice is returned, so failing to open it means silence.
 */
#include "PortableList.h"

#include "FileProbe.h"
#include "Files.h"
#include "FrenchText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The lists beside portable copies that the user was told of, one path a
// line, in the user's own folder.
QString ToldFile(const WordFileLocation& location)
{
    return QFileInfo(location.path).path() + QStringLiteral("/listes-portables-vues.txt");
}

}  // namespace

bool PortableListLeftAside(const WordFileLocation& location)
{
    if (!location.perUser || !location.former.isEmpty() || location.ownList.isEmpty() || location.path.isEmpty())
        return false;
    const ADODB::FileKind kind = ADODB::ProbeFile(location.ownList);
    return kind == ADODB::FileKind::SQLite || kind == ADODB::FileKind::Access;
}

QString PortableListNotice(const WordFileLocation& location, bool ownFileWasThere)
{
    if (!PortableListLeftAside(location))
        return QString();
    // The cleaned path is what is compared and stored: /media/cd/x/../BD.mdb and /media/cd/BD.mdb
    // count as one list.
    const QString list = QDir::cleanPath(location.ownList);
    QFile told(ToldFile(location));
    if (told.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(told.readAll()).split(QLatin1Char('\n'));
        if (lines.contains(list))
            return QString();
        // An open QFile refuses a second open, so reading ends here before the append below.
        told.close();
    }
    if (!QDir().mkpath(QFileInfo(location.path).path()) || !told.open(QIODevice::Append))
        return QString();  // never said every time: said only once it can be noted
    told.write((list + QLatin1Char('\n')).toUtf8());
    told.close();
    if (!ownFileWasThere)
        return QString();
    // Punctuated sees only the template; both paths go in afterwards, in one arg call, so a %2
    // inside the first path stays as it is.
    return FrenchText::Punctuated(
               QStringLiteral("Le dossier de ce programme ne peut pas être écrit : la liste de mots ouverte est la "
                              "vôtre, %1, qui était déjà sur cet ordinateur, et non celle qui est à côté du "
                              "programme, %2, qui n'est que lue. Pour travailler sur celle-ci, fermez le programme, "
                              "mettez la vôtre de côté, puis copiez celle-ci à sa place. Ce message ne s'affiche "
                              "qu'une fois pour cette liste."))
        .arg(location.shown, QDir::toNativeSeparators(list));
}
