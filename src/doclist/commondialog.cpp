/*
 * Builds the Open dialog's request from the shared properties, turns the chosen paths into the
 * classic result text and checks its length against MaxFileSize; the colour dialog only reads and
 * writes Color.
 */
#include "commondialog.h"

#include "failure.h"

CommonDialog::CommonDialog(Dialogs &dialogs, PathStyle style)
    : m_dialogs(dialogs)
    , m_style(style)
{
}

QString CommonDialog::resultText(const QStringList &paths, PathStyle style)
{
    if (paths.size() <= 1)
        return paths.value(0);
    // Several files always come from one folder: the folder once, then the bare names.
    const QChar separator = pathSeparator(style);
    const QString &first = paths.first();
    QString folder = first.left(first.lastIndexOf(separator));
    // Worked: "C:\a.doc" and "C:\b.doc" give the folder "C:", which gets its separator back as
    // "C:\"; "/x" on POSIX gives the empty folder, which becomes "/".
    if (folder.isEmpty() || (style == PathStyle::Windows && folder.endsWith(QLatin1Char(':'))))
        folder += separator;
    QString text = folder;
    for (const QString &path : paths)
        text += QChar(u'\0') + FileNameOf(path, style);
    return text;
}

void CommonDialog::ShowOpen()
{
    OpenFileRequest request;
    request.title = DialogTitle;
    request.filter = Filter;
    request.initialFileName = FileName;
    request.multiSelect = (Flags & AllowMultiSelect) != 0;
    const QStringList chosen = m_dialogs.openFileNames(request);
    const QString text = request.multiSelect ? resultText(chosen, m_style) : chosen.value(0);
    // FileName is emptied before the throw, so the caller never sees an earlier selection.
    if (text.size() > MaxFileSize) {
        FileName.clear();
        throw RuntimeFailure(BufferTooSmall,
                             "The buffer of the file dialog is too small for the chosen names");
    }
    FileName = text;
}

void CommonDialog::ShowColor()
{
    if (const auto chosen = m_dialogs.chooseColor(Color))
        Color = *chosen;
}
