/*
 * Implements the Dialogs interface with Qt Widgets. Each call builds a modal Qt dialog parented to
 * m_parent, runs it, and maps its answer back to the program's own types: a MessageAnswer, paths
 * with native separators, or a classic colour number. Message and prompt texts pass through
 * withLineFeeds so that CR and CRLF both show as line breaks. Message boxes use plain text, so
 * markup-like text shows literally. Both file dialogs share nameFilters, which turns a classic
 * "description|pattern" filter into Qt name filters.
 */
#include "qtdialogs.h"

#include "classiccolor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// QLabel treats a lone CR as nothing; the messages rely on it being a line break.
QString withLineFeeds(QString text)
{
    // CRLF has to be replaced first: replacing lone CRs first would turn each CRLF into two line
    // feeds, which shows as an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

QtDialogs::QtDialogs(QWidget *parent)
    : m_parent(parent)
{
}

MessageAnswer QtDialogs::messageBox(const QString &text, MessageButtons buttons, MessageIcon icon,
                                    const QString &title)
{
    // Every icon other than Warning shows as no icon.
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    title, withLineFeeds(text), QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes is the default, so pressing Enter answers Yes.
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int answer = box.exec();
    // With an Ok box the value returned by exec is ignored, so closing the box still reports Ok.
    // With a YesNo box, any result other than Yes counts as No.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

bool QtDialogs::repeatedMessage(const QString &text, MessageIcon icon, const QString &title)
{
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    title, withLineFeeds(text), QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);
    // setCheckBox gives the checkbox to the box, which owns it. The checkbox is read after exec,
    // while the box on the stack still exists.
    auto *dontShow = new QCheckBox(QObject::tr("&Do not show this again during this run"));
    box.setCheckBox(dontShow);
    box.exec();
    return dontShow->isChecked();
}

QString QtDialogs::saveFileName(const QString &title, const QString &suggestedPath,
                                const QString &filter)
{
    // Qt expects the name filters as a single string, separated by ";;".
    return QFileDialog::getSaveFileName(m_parent, title, suggestedPath,
                                        nameFilters(filter).join(QLatin1String(";;")));
}

QString QtDialogs::inputBox(const QString &prompt, const QString &title,
                            const QString &defaultAnswer)
{
    bool accepted = false;
    const QString answer = QInputDialog::getText(m_parent, title, withLineFeeds(prompt),
                                                 QLineEdit::Normal, defaultAnswer, &accepted);
    // A cancelled dialog gives an empty string, the same as an accepted empty answer, so callers
    // cannot tell the two apart.
    return accepted ? answer : QString();
}

QStringList QtDialogs::nameFilters(const QString &classicFilter)
{
    // The parts come as description/pattern pairs, and an unpaired last part is dropped. For
    // example, "Documents (*.doc;*.docx)|*.doc;*.docx|All files (*.*)|*.*" becomes "Documents
    // (*.doc *.docx)" and "All files (*)".
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts.at(i + 1);
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parenthesised part of the description, so the
        // classic description, which shows them for the user, has to lose its own.
        QString description = parts.at(i);
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // The condition open > 0 keeps a description that is nothing but a parenthesised part,
        // which would otherwise be cut to an empty string.
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        filters.append(description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters;
}

QStringList QtDialogs::openFileNames(const OpenFileRequest &request)
{
    QFileDialog dialog(m_parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    const QStringList filters = nameFilters(request.filter);
    dialog.setNameFilters(filters);
    // The first pair of the classic filter is preselected, as the classic dialog does.
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    if (!request.initialFileName.isEmpty())
        dialog.selectFile(request.initialFileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList chosen;
    // Qt returns paths with '/' separators; callers get the platform's native form.
    for (const QString &path : dialog.selectedFiles())
        chosen.append(QDir::toNativeSeparators(path));
    return chosen;
}

QString QtDialogs::browseForFolder(const QString &prompt, const QString &initialFolder)
{
    const QString folder = QFileDialog::getExistingDirectory(m_parent, prompt, initialFolder,
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string, which stays empty after the conversion.
    return QDir::toNativeSeparators(folder);
}

std::optional<std::int32_t> QtDialogs::chooseColor(std::int32_t initial)
{
    const QColor chosen = QColorDialog::getColor(colorFromClassic(initial), m_parent);
    // A cancelled colour dialog returns an invalid colour, which becomes nullopt. The initial
    // colour is not returned in that case.
    if (!chosen.isValid())
        return std::nullopt;
    return classicFromColor(chosen);
}
