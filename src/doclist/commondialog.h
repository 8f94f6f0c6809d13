#pragma once

#include "dialogs.h"
#include "paths.h"

#include <QString>

#include <cstdint>

// The main window's common dialog: one object whose properties the file dialogs and the
// colour dialog share, as the classic control did. Properties keep their values between
// showings; the colour dialog changes nothing but Color.
class CommonDialog
{
public:
    // Flag bits of the Open dialog.
    enum Flag : int {
        ReadOnly = 0x1,
        AllowMultiSelect = 0x200,
        Explorer = 0x80000,
        LongNames = 0x200000,
    };

    // The failure number of a selection whose names do not fit into MaxFileSize.
    static constexpr long BufferTooSmall = 20476;

    explicit CommonDialog(Dialogs &dialogs, PathStyle style = nativePathStyle());

    QString FileName;
    int Flags = 0;
    QString DialogTitle;
    QString Filter;
    // Characters the Open dialog may return, names and separators included.
    int MaxFileSize = 260;
    std::int32_t Color = 0;

    // Shows the Open dialog. Afterwards FileName holds the empty text (cancelled), one full
    // path, or, for several files, the folder followed by each name after a NUL character.
    // Throws a failure numbered BufferTooSmall, leaving FileName empty, when that text
    // would be longer than MaxFileSize.
    void ShowOpen();

    // Shows the colour dialog on Color; a chosen colour replaces Color, Cancel keeps it.
    void ShowColor();

    // The Open dialog's result text for the chosen full paths, in their order. The folder
    // of a root keeps its separator ("C:\", "/"), other folders come without one.
    static QString resultText(const QStringList &paths, PathStyle style = nativePathStyle());

private:
    Dialogs &m_dialogs;
    PathStyle m_style;
};
