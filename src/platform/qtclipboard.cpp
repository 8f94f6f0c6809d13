/*
 * Maps the Clipboard interface onto the running Qt application's desktop clipboard, converting
 * between std::string and QByteArray bytes. Each call asks QGuiApplication for the clipboard anew,
 * so one must exist before any call.
 */
#include "qtclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard *systemClipboard()
{
    return QGuiApplication::clipboard();
}

} // namespace

void QtClipboard::setData(const std::vector<Entry> &entries)
{
    // Every representation goes onto one QMimeData, so a single setMimeData() replaces the whole
    // clipboard.
    auto *mime = new QMimeData;
    for (const auto &[type, bytes] : entries)
        mime->setData(QString::fromStdString(type),
                      QByteArray(bytes.data(), qsizetype(bytes.size())));
    systemClipboard()->setMimeData(mime); // the clipboard takes ownership
}

std::optional<std::string> QtClipboard::data(const std::string &mimeType) const
{
    const QMimeData *mime = systemClipboard()->mimeData();
    const QString type = QString::fromStdString(mimeType);
    // A clipboard without mime data reads as empty.
    if (!mime || !mime->hasFormat(type))
        return std::nullopt;
    const QByteArray bytes = mime->data(type);
    // The byte count is passed explicitly, so zero bytes inside the payload survive.
    return std::string(bytes.constData(), size_t(bytes.size()));
}

bool QtClipboard::hasFormat(const std::string &mimeType) const
{
    const QMimeData *mime = systemClipboard()->mimeData();
    return mime && mime->hasFormat(QString::fromStdString(mimeType));
}
