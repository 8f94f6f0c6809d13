#pragma once

#include "dialogs.h"

class QWidget;

// Dialogs shown with Qt Widgets; needs a running QApplication.
class QtDialogs : public Dialogs
{
public:
    // parent may be null; the boxes are then application-modal.
    explicit QtDialogs(QWidget *parent = nullptr);

    MessageAnswer messageBox(const QString &text, MessageButtons buttons, MessageIcon icon,
                             const QString &title) override;

private:
    QWidget *m_parent;
};
