#pragma once

#include "formatdialog.h"
#include "textformat.h"

#include <QPointer>

// Loads a format dialog when it is first needed and keeps it until it is closed. Batch
// runs read the Text format through here: reading a dialog that is not loaded loads it
// hidden (which starts and quits one word-processor instance for the font list), and it
// stays loaded, so later reads and a later opening see the same boxes.
class FormatDialogHost : public TextFormatSource
{
public:
    FormatDialogHost(const FormatDialogTwin &twin, FormatDialogServices services,
                     QWidget *mainWindow);
    ~FormatDialogHost() override;

    FormatDialogHost(const FormatDialogHost &) = delete;
    FormatDialogHost &operator=(const FormatDialogHost &) = delete;

    // "Format Font..": hides the main window and shows the dialog, loading it first when it
    // is not loaded.
    void open();

    bool isLoaded() const { return !m_dialog.isNull(); }
    // The loaded dialog, loading it hidden when needed.
    FormatDialog &dialog();

    QString fontName() override { return dialog().fontName(); }
    QString fontSize() override { return dialog().fontSize(); }
    std::int32_t color() override { return dialog().color(); }
    QString style() override { return dialog().style(); }
    QString alignment() override { return dialog().alignment(); }

private:
    const FormatDialogTwin &m_twin;
    FormatDialogServices m_services;
    QWidget *m_mainWindow;
    QPointer<FormatDialog> m_dialog;
};
