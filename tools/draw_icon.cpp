// Draws the program's icon: a speech bubble holding three coloured words on
// a blue tile. Writes a 32 x 32 and a 16 x 16 PNG and one .ico with both.
//
//   draw_icon <output folder>

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QImage Draw(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x9c));
    p.drawRoundedRect(QRectF(0.5 * s, 0.5 * s, 31 * s, 31 * s), 6 * s, 6 * s);

    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(4 * s, 5 * s, 24 * s, 17 * s), 5 * s, 5 * s);
    QPainterPath tail;
    tail.moveTo(9 * s, 20 * s);
    tail.lineTo(7 * s, 28 * s);
    tail.lineTo(15 * s, 21 * s);
    tail.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(bubble.united(tail));

    // Three words of a sentence: noun, adjective, verb.
    const QColor colours[] = {QColor(0xd9, 0x3b, 0x3b), QColor(0x2f, 0x9e, 0x44), QColor(0xf0, 0xa2, 0x02)};
    const double widths[] = {7, 5, 6};
    double x = 7;
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        p.drawRoundedRect(QRectF(x * s, 11.5 * s, widths[i] * s, 4 * s), 1.5 * s, 1.5 * s);
        x += widths[i] + 1;
    }
    return image;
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

QByteArray Ico(const QList<QImage>& images)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    QList<QByteArray> dibs;
    for (const QImage& image : images)
        dibs << Dib(image);
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (int i = 0; i < images.size(); ++i) {
        out << quint8(images[i].width()) << quint8(images[i].height()) << quint8(0) << quint8(0) << quint16(1)
            << quint16(32) << quint32(dibs[i].size()) << offset;
        offset += static_cast<quint32>(dibs[i].size());
    }
    for (const QByteArray& dib : dibs)
        out.writeRawData(dib.constData(), static_cast<int>(dib.size()));
    return bytes;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_icon <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QImage large = Draw(32);
    const QImage small = Draw(16);
    QFile ico(folder.filePath(QStringLiteral("tamberlune.ico")));
    const bool ok = large.save(folder.filePath(QStringLiteral("tamberlune-32.png")))
        && small.save(folder.filePath(QStringLiteral("tamberlune-16.png"))) && ico.open(QIODevice::WriteOnly)
        && ico.write(Ico({large, small})) > 0;
    return ok ? 0 : 1;
}
