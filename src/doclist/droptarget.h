#pragma once

#include "documentlist.h"
#include "dropintake.h"

#include <QObject>

// Turns the drag events of the widget it filters (the list view's viewport) into the drop
// intake: data without a file list gets the no-drop pointer, a drop of files and folders
// is appended. The drop is reported back as a copy, so a source never deletes its files.
class DocumentListDropTarget : public QObject
{
    Q_OBJECT

public:
    DocumentListDropTarget(DropIntake &intake, DocumentList &list, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DropIntake &m_intake;
    DocumentList &m_list;
};
