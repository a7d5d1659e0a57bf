// Draws the program's icon: a speech bubble holding three coloured words on
// a blue tile. Writes a PNG of each size of the desktop's icon theme
// (tamberlune-<size>.png), the same drawing as SVG (tamberlune.svg), and one
// .ico with every size from 256 down to 16 pixels, for Windows. The sizes
// named after the folder are also written as bare pixels
// (tamberlune-<size>.argb: each pixel a 32-bit ARGB word, little-endian, row
// by row from the top), which the window icon takes without decoding them.
//
//   draw_icon <output folder> [size]...

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

namespace {

// The drawing, on a grid of 32 by 32 units.
const QColor kTile(0x1f, 0x4e, 0x9c);
const QRectF kTileRect(0.5, 0.5, 31, 31);
constexpr double kTileRadius = 6;
const QRectF kBubble(4, 5, 24, 17);
constexpr double kBubbleRadius = 5;
const QPointF kTail[] = {{9, 20}, {7, 28}, {15, 21}};
// Three words of a sentence: noun, adjective, verb.
struct Word {
    QColor colour;
    QRectF rect;
};
const Word kWords[] = {{QColor(0xd9, 0x3b, 0x3b), QRectF(7, 11.5, 7, 4)},
                       {QColor(0x2f, 0x9e, 0x44), QRectF(15, 11.5, 5, 4)},
                       {QColor(0xf0, 0xa2, 0x02), QRectF(21, 11.5, 6, 4)}};
constexpr double kWordRadius = 1.5;

QImage Draw(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    p.setPen(Qt::NoPen);
    p.setBrush(kTile);
    p.drawRoundedRect(kTileRect, kTileRadius, kTileRadius);

    QPainterPath bubble;
    bubble.addRoundedRect(kBubble, kBubbleRadius, kBubbleRadius);
    QPainterPath tail;
    tail.moveTo(kTail[0]);
    tail.lineTo(kTail[1]);
    tail.lineTo(kTail[2]);
    tail.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(bubble.united(tail));

    for (const Word& word : kWords) {
        p.setBrush(word.colour);
        p.drawRoundedRect(word.rect, kWordRadius, kWordRadius);
    }
    return image;
}

QString Rect(const QRectF& r, double radius, const QColor& colour)
{
    return QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(radius)
        .arg(colour.name());
}

// The same drawing as a scalable picture.
QByteArray Svg()
{
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
                                 "viewBox=\"0 0 32 32\">\n");
    svg += Rect(kTileRect, kTileRadius, kTile);
    svg += Rect(kBubble, kBubbleRadius, Qt::white);
    svg += QStringLiteral("  <path d=\"M %1 %2 L %3 %4 L %5 %6 Z\" fill=\"#ffffff\"/>\n")
               .arg(kTail[0].x())
               .arg(kTail[0].y())
               .arg(kTail[1].x())
               .arg(kTail[1].y())
               .arg(kTail[2].x())
               .arg(kTail[2].y());
    for (const Word& word : kWords)
        svg += Rect(word.rect, kWordRadius, word.colour);
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

// One icon entry as a 32-bit device-independent bitmap with its mask.
QByteArray Dib(const QImage& image)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const int size = image.width();
    const int maskRow = ((size + 31) / 32) * 4;
    out << quint32(40) << qint32(size) << qint32(size * 2) << quint16(1) << quint16(32) << quint32(0)
        << quint32(size * size * 4 + maskRow * size) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const QRgb c = image.pixel(x, y);
            out << quint8(qBlue(c)) << quint8(qGreen(c)) << quint8(qRed(c)) << quint8(qAlpha(c));
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.writeRawData(row.constData(), static_cast<int>(row.size()));
    }
    return bytes;
}

// The image as PNG, which an .ico holds as it is for its largest sizes.
QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Windows takes each size from its own image. From 256 pixels on, an entry
// is kept as PNG (a bitmap would take 256 KiB), and its width and height
// are written as 0.
QByteArray Ico(const QList<QImage>& images)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    QList<QByteArray> dibs;
    for (const QImage& image : images)
        dibs << (image.width() >= 256 ? Png(image) : Dib(image));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (int i = 0; i < images.size(); ++i) {
        out << quint8(images[i].width() & 0xFF) << quint8(images[i].height() & 0xFF) << quint8(0) << quint8(0)
            << quint16(1) << quint16(32) << quint32(dibs[i].size()) << offset;
        offset += static_cast<quint32>(dibs[i].size());
    }
    for (const QByteArray& dib : dibs)
        out.writeRawData(dib.constData(), static_cast<int>(dib.size()));
    return bytes;
}

QByteArray BarePixels(const QImage& drawn)
{
    const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes(static_cast<qsizetype>(image.width()) * image.height() * 4, Qt::Uninitialized);
    char* out = bytes.data();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, out += 4)
            qToLittleEndian<quint32>(row[x], out);
    }
    return bytes;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_icon <output folder> [size]...\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        QFile bare(folder.filePath(QStringLiteral("tamberlune-%1.argb").arg(size)));
        ok = ok && size > 0 && bare.open(QIODevice::WriteOnly) && bare.write(BarePixels(Draw(size))) > 0;
    }
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        ok = Draw(size).save(folder.filePath(QStringLiteral("tamberlune-%1.png").arg(size))) && ok;
    QFile svg(folder.filePath(QStringLiteral("tamberlune.svg")));
    ok = ok && svg.open(QIODevice::WriteOnly) && svg.write(Svg()) > 0;
    QFile ico(folder.filePath(QStringLiteral("tamberlune.ico")));
    ok = ok && ico.open(QIODevice::WriteOnly)
        && ico.write(Ico({Draw(256), Draw(128), Draw(64), Draw(48), Draw(32), Draw(24), Draw(16)})) > 0;
    return ok ? 0 : 1;
}
