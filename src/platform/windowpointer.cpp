/*
 * Keeps a window's pointer number and shows it as a Qt cursor. setValue maps Hourglass to the wait
 * cursor, maps Custom to the stored picture when there is one, and gives every other value the
 * window's default cursor. eventFilter enforces the hover rules added with setOnHover, but only
 * while the pointer is not busy.
 */
#include "windowpointer.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

// The window becomes the QObject parent, so this filter object is destroyed together with the
// window.
WindowPointer::WindowPointer(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
}

void WindowPointer::setValue(int value)
{
    m_value = value;
    if (value == Hourglass)
        m_window.setCursor(Qt::WaitCursor);
    else if (value == Custom && m_hasCustomCursor)
        m_window.setCursor(m_customCursor);
    else
        m_window.unsetCursor();
}

void WindowPointer::setCustomCursor(const QCursor &cursor)
{
    m_customCursor = cursor;
    m_hasCustomCursor = true;
    // The pointer is applied again, so a picture set while Custom is showing appears at once.
    if (m_value == Custom)
        setValue(Custom);
}

void WindowPointer::setOnHover(QWidget *widget, int value)
{
    // A widget registered again keeps only its newest value.
    m_hoverValues.insert(widget, value);
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

std::optional<QCursor> WindowPointer::loadCursor(const QString &path, QPoint hotSpot)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

bool WindowPointer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseMove)
        return QObject::eventFilter(watched, event);
    const auto found = m_hoverValues.constFind(watched);
    if (found == m_hoverValues.constEnd())
        return false;
    // A move over a child reaches its parents too; only the widget under the pointer counts,
    // so a control without a rule of its own leaves the pointer alone.
    auto *widget = static_cast<QWidget *>(watched);
    const auto *move = static_cast<QMouseEvent *>(event);
    // childAt takes coordinates local to the watched widget, which are the coordinates the move
    // event carries.
    if (widget->childAt(move->position().toPoint()) != nullptr)
        return false;
    if (!isBusy() && m_value != *found)
        setValue(*found);
    return false;
}
