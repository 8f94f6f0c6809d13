// Draws the program's own pointer pictures and icon. Run once after changing a drawing and
// commit what it writes into resources/ and, with the second folder, the icon at the desktop
// icon theme's usual sizes into packaging/icons/hicolor/:
//     drawresources resources packaging/icons/hicolor
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QImage canvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void outline(QPainter &painter, const QPainterPath &path, const QColor &fill)
{
    painter.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(path);
}

// A pointing hand; the tip of the index finger is the hot spot (6, 1).
QImage hand()
{
    QImage image = canvas(32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath finger;
    finger.addRoundedRect(QRectF(4.5, 1, 4, 14), 2, 2);
    QPainterPath palm;
    palm.moveTo(4.5, 12);
    palm.lineTo(4.5, 21);
    palm.cubicTo(4.5, 27, 8, 30, 13, 30);
    palm.lineTo(17, 30);
    palm.cubicTo(21, 30, 23, 27, 23, 22);
    palm.lineTo(23, 14);
    palm.cubicTo(23, 12, 19.5, 12, 19.5, 14);
    palm.cubicTo(19.5, 11, 15.8, 11, 15.8, 13.5);
    palm.cubicTo(15.8, 10.5, 12, 10.5, 12, 13);
    palm.lineTo(8.5, 13);
    palm.closeSubpath();
    QPainterPath thumb;
    thumb.moveTo(4.5, 17);
    thumb.cubicTo(2.5, 15, 0.5, 16, 1.5, 18.5);
    thumb.lineTo(5, 24);
    outline(painter, palm.united(finger), QColor(255, 255, 255));
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::white);
    painter.drawPath(thumb);
    painter.drawLine(QPointF(12, 13), QPointF(12, 17));
    painter.drawLine(QPointF(15.8, 13.5), QPointF(15.8, 17));
    painter.drawLine(QPointF(19.5, 14), QPointF(19.5, 17.5));
    return image;
}

// A document with arrows up and down: an entry being moved. Hot spot in the middle.
QImage drag()
{
    QImage image = canvas(32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    page.moveTo(9, 9);
    page.lineTo(19, 9);
    page.lineTo(23, 13);
    page.lineTo(23, 23);
    page.lineTo(9, 23);
    page.closeSubpath();
    outline(painter, page, QColor(250, 250, 250));
    painter.setPen(QPen(QColor(60, 90, 160), 1.0));
    for (int y = 14; y <= 20; y += 3)
        painter.drawLine(QPointF(11.5, y), QPointF(20.5, y));
    QPainterPath up;
    up.moveTo(16, 0.5);
    up.lineTo(21, 6);
    up.lineTo(11, 6);
    up.closeSubpath();
    QPainterPath down;
    down.moveTo(16, 31.5);
    down.lineTo(21, 26);
    down.lineTo(11, 26);
    down.closeSubpath();
    outline(painter, up, QColor(30, 30, 30));
    outline(painter, down, QColor(30, 30, 30));
    return image;
}

// The application icon: a page with a header band and a footer band, and a quill.
QImage icon(int size)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(QPen(QColor(40, 60, 90), 2.0));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(10, 4, 40, 56), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(32, 128, 140));
    painter.drawRect(QRectF(14, 9, 32, 7));
    painter.drawRect(QRectF(14, 48, 32, 7));
    painter.setBrush(QColor(190, 200, 210));
    for (int y = 21; y <= 41; y += 5)
        painter.drawRect(QRectF(14, y, 24, 2.2));
    QPainterPath quill;
    quill.moveTo(60, 2);
    quill.cubicTo(46, 8, 36, 22, 30, 40);
    quill.cubicTo(42, 30, 54, 18, 60, 2);
    painter.setBrush(QColor(200, 120, 40));
    painter.setPen(QPen(QColor(110, 60, 20), 1.2));
    painter.drawPath(quill);
    painter.drawLine(QPointF(31, 39), QPointF(27, 47));
    return image;
}

QByteArray icoBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image))
        std::fprintf(stderr, "ico: %s\n", qPrintable(writer.errorString()));
    return bytes;
}

// A cursor file is an icon file of type 2 whose directory entry carries the hot spot where
// an icon keeps its colour planes and bit count.
QByteArray curBytes(const QImage &image, int hotX, int hotY)
{
    QByteArray bytes = icoBytes(image);
    if (bytes.size() < 22)
        return bytes;
    bytes[2] = 2;
    bytes[10] = char(hotX);
    bytes[11] = 0;
    bytes[12] = char(hotY);
    bytes[13] = 0;
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: drawresources <resources folder> [<icon theme folder>]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool written = writeFile(folder + "/HAND-M.CUR", curBytes(hand(), 6, 1));
    written = writeFile(folder + "/drag.ico", icoBytes(drag())) && written;
    written = icon(64).save(folder + "/folioquill.png") && written;
    if (argc == 3) {
        const QDir theme(QString::fromLocal8Bit(argv[2]));
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString apps = QStringLiteral("%1x%1/apps").arg(size);
            written = theme.mkpath(apps)
                    && icon(size).save(theme.filePath(apps + "/folioquill.png")) && written;
        }
    }
    return written ? 0 : 1;
}
