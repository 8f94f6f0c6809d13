#pragma once

#include "documentlist.h"

#include <QCursor>
#include <QPersistentModelIndex>
#include <QString>
#include <QTreeWidget>

#include <functional>
#include <optional>

// The Document list as the main window shows it (ListView1): one column of path texts,
// numbered from 1, equal entries allowed. The Delete key and a double-click remove the
// selected entry, and dragging an entry moves it step by step by swapping texts. Removal
// is refused while the main window shows the busy pointer.
class DocumentListView : public QTreeWidget, public DocumentList
{
    Q_OBJECT

public:
    explicit DocumentListView(QWidget *parent = nullptr);

    // Appends one entry at the end, without any check.
    void append(const QString &entry) override;
    int count() const override;
    // The entry at a 1-based position.
    QString entryText(int position) const override;
    QStringList entries() const;

    // Whether the main window shows the busy pointer; removal does nothing while it does.
    void setBusyTest(std::function<bool()> isBusy) { m_isBusy = std::move(isBusy); }
    // The main window's hover rule, applied to every move over the list.
    void setHoverRule(std::function<void()> hoverRule) { m_hoverRule = std::move(hoverRule); }
    // The pointer shown while an entry is dragged; without one the pointer stays as it is.
    void setDragCursor(std::optional<QCursor> cursor) { m_dragCursor = std::move(cursor); }

    // Removes the selected entry unless the window is busy.
    void ListView1_KeyDown(int key);
    void ListView1_DblClick();
    void ListView1_MouseDown();
    void ListView1_ItemClick(QTreeWidgetItem *item);
    // position in viewport coordinates.
    void ListView1_MouseMove(QPoint position, bool buttonHeld);
    void ListView1_MouseUp();

    bool isMouseDown() const { return m_mouseDown; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void removeSelected();
    void scrollNear(QTreeWidgetItem *under, QPoint position);

    std::function<bool()> m_isBusy;
    std::function<void()> m_hoverRule;
    std::optional<QCursor> m_dragCursor;
    bool m_mouseDown = false;
    // The entry being moved; it becomes invalid when the entry is removed or the list is
    // cleared, so a drag never reaches a deleted entry.
    QPersistentModelIndex m_moved;
};
