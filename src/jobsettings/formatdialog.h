#pragma once

#include "formatdialogtwin.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class CommonDialog;
class Dialogs;
class FontSizeValidator;
class QComboBox;
class QFrame;
class QPushButton;
class SettingsStore;
class WindowPointer;
class WordAutomation;

// What a format dialog uses from the rest of the program.
struct FormatDialogServices
{
    SettingsStore &settings;
    Dialogs &dialogs;
    WordAutomation &automation;
    // The main window's common dialog; its colour dialog serves both format dialogs.
    CommonDialog &commonDialog;
    QString programFolder;
};

// A format dialog (Form2 for the header, Form3 for the footer): one Text format in five
// boxes, each change stored at once. Its values are read straight from the boxes.
class FormatDialog : public QWidget
{
    Q_OBJECT

public:
    FormatDialog(const FormatDialogTwin &twin, FormatDialogServices services, QWidget *mainWindow);

    // Fills the lists (the font names from a word-processor instance of its own) and
    // restores the stored values. Failing steps show the Error report and the next runs.
    void Form_Load();

    QString fontName() const;
    // The last whole size the box showed: 1 to 1638 points, whole or half.
    QString fontSize() const;
    std::int32_t color() const { return m_color; }
    QString style() const;
    QString alignment() const;

    WindowPointer &pointer() { return *m_pointer; }

    // "Close": unloads the dialog.
    void PushButton1_Click();
    // "..." beside the swatch (PushButton4 in Form2, PushButton5 in Form3).
    void colorButton_Click();

protected:
    // Enter and Escape close the dialog.
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void restoreFontSize();
    void connectHandlers();
    void Form_QueryUnload();
    void storeText(const QString &key, const QString &text);
    void showColor(std::int32_t color);
    void setListText(QComboBox *box, const QString &text);

    const FormatDialogTwin &m_twin;
    FormatDialogServices m_services;
    QWidget *m_mainWindow;
    WindowPointer *m_pointer = nullptr;
    QComboBox *m_fontName = nullptr;
    QComboBox *m_fontSize = nullptr;
    FontSizeValidator *m_sizeValidator = nullptr;
    QFrame *m_swatch = nullptr;
    QPushButton *m_colorButton = nullptr;
    QComboBox *m_style = nullptr;
    QComboBox *m_alignment = nullptr;
    QPushButton *m_close = nullptr;
    std::int32_t m_color = 0;
};
