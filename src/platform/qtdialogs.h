#pragma once

#include "dialogs.h"

class QWidget;

// Dialogs shown with Qt Widgets; needs a running QApplication.
class QtDialogs : public Dialogs
{
public:
    // parent may be null; the boxes are then application-modal.
    explicit QtDialogs(QWidget *parent = nullptr);

    void setParent(QWidget *parent) { m_parent = parent; }

    MessageAnswer messageBox(const QString &text, MessageButtons buttons, MessageIcon icon,
                             const QString &title) override;
    bool repeatedMessage(const QString &text, MessageIcon icon, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultAnswer) override;
    QString saveFileName(const QString &title, const QString &suggestedPath,
                         const QString &filter) override;
    QStringList openFileNames(const OpenFileRequest &request) override;
    QString browseForFolder(const QString &prompt, const QString &initialFolder) override;
    std::optional<std::int32_t> chooseColor(std::int32_t initial) override;

    // The classic "description|pattern|..." filter as Qt name filters. "*.*" becomes "*",
    // so names without an extension are listed too.
    static QStringList nameFilters(const QString &classicFilter);

private:
    QWidget *m_parent;
};
