#include "ProgramLook.h"

#include "ProgramStyle.h"
#include "WindowFont.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QtEndian>

namespace {

// The pictures the window icon carries (gui/CMakeLists.txt): the sizes a
// window shows, no larger, as bare pixels.
constexpr int kIconSizes[] = {TAMBERLUNE_WINDOW_ICON_SIZES};

// The picture of one size: 32-bit ARGB words, little-endian, row by row; a
// null image when the program lacks it.
QImage IconPicture(int size)
{
    const QResource resource(QStringLiteral(":/tamberlune/icon-%1.argb").arg(size));
    const QByteArray bytes = resource.uncompressedData();
    if (bytes.size() != static_cast<qsizetype>(size) * size * 4)
        return QImage();
    QImage image(size, size, QImage::Format_ARGB32);
    const char* in = bytes.constData();
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x, in += 4)
            row[x] = qFromLittleEndian<quint32>(in);
    }
    return image;
}

}  // namespace

void InstallProgramLook()
{
    Q_INIT_RESOURCE(tamberlune);
    InstallProgramStyle();
    QIcon icon;
    for (const int size : kIconSizes) {
        const QImage picture = IconPicture(size);
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    QApplication::setWindowIcon(icon);
    KeepWindowFontEverywhere();
}
