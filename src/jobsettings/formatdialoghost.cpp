/*
 * Creates and loads the dialog on first demand, and hides the main window before showing it.
 */
#include "formatdialoghost.h"

FormatDialogHost::FormatDialogHost(const FormatDialogTwin &twin, FormatDialogServices services,
                                   QWidget *mainWindow)
    : m_twin(twin)
    , m_services(services)
    , m_mainWindow(mainWindow)
{
}

FormatDialogHost::~FormatDialogHost()
{
    // QPointer's data() is null once the dialog has been destroyed, and deleting null does
    // nothing.
    delete m_dialog.data();
}

FormatDialog &FormatDialogHost::dialog()
{
    if (!m_dialog) {
        m_dialog = new FormatDialog(m_twin, m_services, m_mainWindow);
        m_dialog->Form_Load();
    }
    return *m_dialog;
}

void FormatDialogHost::open()
{
    if (m_mainWindow)
        m_mainWindow->hide();
    FormatDialog &shown = dialog();
    shown.show();
    shown.raise();
    shown.activateWindow();
}
