#pragma once

#include <QCursor>
#include <QHash>
#include <QObject>

#include <optional>

class QWidget;

// A window's mouse pointer as a number, the way handlers test it: 0 the default pointer,
// 11 the hourglass, 99 the window's own picture. The hourglass doubles as the program's
// busy indication.
class WindowPointer : public QObject
{
    Q_OBJECT

public:
    static constexpr int Default = 0;
    static constexpr int Hourglass = 11;
    static constexpr int Custom = 99;

    explicit WindowPointer(QWidget &window);

    int value() const { return m_value; }
    void setValue(int value);
    bool isBusy() const { return m_value == Hourglass; }

    // The picture shown for Custom; without one, Custom shows the default pointer.
    void setCustomCursor(const QCursor &cursor);
    bool hasCustomCursor() const { return m_hasCustomCursor; }

    // The hover rule: moving the mouse over widget's own surface (not over a child of it)
    // sets value, unless the pointer is the hourglass.
    void setOnHover(QWidget *widget, int value);

    // Loads a cursor picture through Qt's image readers; nothing when the file is missing or
    // unreadable. The hot spot is given in the picture's pixels.
    static std::optional<QCursor> loadCursor(const QString &path, QPoint hotSpot);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    int m_value = Default;
    QCursor m_customCursor;
    bool m_hasCustomCursor = false;
    QHash<QObject *, int> m_hoverValues;
};
