/*
 * Filters drag events: enter and move only signal whether the data carries a file list, and a drop
 * hands those paths to the drop intake.
 */
#include "droptarget.h"

#include <QDropEvent>

namespace {

std::optional<QStringList> fileListOf(const QDropEvent &event)
{
    const QMimeData *data = event.mimeData();
    return data ? droppedFileList(*data) : std::nullopt;
}

} // namespace

DocumentListDropTarget::DocumentListDropTarget(DropIntake &intake, DocumentList &list,
                                               QObject *parent)
    : QObject(parent)
    , m_intake(intake)
    , m_list(list)
{
}

bool DocumentListDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (fileListOf(*drag)) {
            drag->acceptProposedAction();
        } else {
            drag->setDropAction(Qt::IgnoreAction);
            drag->ignore();
        }
        // Returning true consumes the event either way, so the watched widget's own drag handling
        // never runs.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const std::optional<QStringList> paths = fileListOf(*drop);
        if (!paths) {
            drop->ignore();
            return true;
        }
        // The action is set to copy before accepting, so the source is told its files were copied
        // and keeps them.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        m_intake.addDroppedPaths(m_list, *paths);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
