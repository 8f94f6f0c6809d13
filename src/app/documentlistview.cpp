#include "documentlistview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

DocumentListView::DocumentListView(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ListView1"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Entries move by swapping texts under the pointer, never by a drag-and-drop transfer.
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The column fills the list at least, so a wider window shows more of a long path; the
    // divider can still be dragged further to the right.
    header()->setStretchLastSection(true);
    viewport()->setMouseTracking(true);
    QFont listFont(QStringLiteral("Arial"), 9);
    listFont.setBold(true);
    setFont(listFont);
    setToolTip(QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | "
                              "line to right and out of window to reveal full names."));
}

void DocumentListView::append(const QString &entry)
{
    auto *item = new QTreeWidgetItem(this);
    item->setText(0, entry);
}

int DocumentListView::count() const
{
    return topLevelItemCount();
}

QString DocumentListView::entryText(int position) const
{
    const QTreeWidgetItem *item = topLevelItem(position - 1);
    return item ? item->text(0) : QString();
}

QStringList DocumentListView::entries() const
{
    QStringList texts;
    for (int i = 1; i <= count(); ++i)
        texts.append(entryText(i));
    return texts;
}

void DocumentListView::removeSelected()
{
    if (m_isBusy && m_isBusy())
        return;
    const QList<QTreeWidgetItem *> selected = selectedItems();
    if (count() == 0 || selected.isEmpty())
        return;
    delete selected.first();
}

void DocumentListView::ListView1_KeyDown(int key)
{
    if (key == Qt::Key_Delete)
        removeSelected();
}

void DocumentListView::ListView1_DblClick()
{
    removeSelected();
}

void DocumentListView::ListView1_MouseDown()
{
    m_mouseDown = true;
}

void DocumentListView::ListView1_ItemClick(QTreeWidgetItem *item)
{
    if (m_dragCursor)
        viewport()->setCursor(*m_dragCursor);
    const QList<QTreeWidgetItem *> selected = selectedItems();
    m_moved = indexFromItem(selected.isEmpty() ? item : selected.first());
}

void DocumentListView::ListView1_MouseMove(QPoint position, bool buttonHeld)
{
    if (m_hoverRule)
        m_hoverRule();
    if (!m_mouseDown || !buttonHeld)
        return;
    QTreeWidgetItem *under = itemAt(position);
    QTreeWidgetItem *moved = m_moved.isValid() ? itemFromIndex(m_moved) : nullptr;
    if (!under || !moved || under->text(0) == moved->text(0))
        return;
    const QString movedText = moved->text(0);
    moved->setText(0, under->text(0));
    under->setText(0, movedText);
    setCurrentItem(under);
    m_moved = indexFromItem(under);
    scrollNear(under, position);
}

// Scrolls one entry on when the pointer is within about one row of the viewport's top or
// bottom edge, wherever the window sits on the screen.
void DocumentListView::scrollNear(QTreeWidgetItem *under, QPoint position)
{
    const int band = visualItemRect(under).height();
    const int index = indexOfTopLevelItem(under);
    if (position.y() < band && index > 0)
        scrollToItem(topLevelItem(index - 1));
    else if (position.y() >= viewport()->height() - band && index + 1 < count())
        scrollToItem(topLevelItem(index + 1));
}

void DocumentListView::ListView1_MouseUp()
{
    m_mouseDown = false;
    viewport()->setCursor(Qt::ArrowCursor);
}

void DocumentListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        ListView1_KeyDown(event->key());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void DocumentListView::mousePressEvent(QMouseEvent *event)
{
    ListView1_MouseDown();
    QTreeWidget::mousePressEvent(event);
    // The list's item click comes with the press, so a drag can start from it.
    if (QTreeWidgetItem *item = itemAt(event->position().toPoint()))
        ListView1_ItemClick(item);
}

void DocumentListView::mouseMoveEvent(QMouseEvent *event)
{
    // The view's own handling would extend the selection or start a transfer; a move only
    // swaps entries here.
    ListView1_MouseMove(event->position().toPoint(), event->buttons() != Qt::NoButton);
    event->accept();
}

void DocumentListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    ListView1_MouseUp();
}

void DocumentListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (itemAt(event->position().toPoint()))
        ListView1_DblClick();
}
