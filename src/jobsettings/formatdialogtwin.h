#pragma once

#include "errorreport.h"

#include <QString>

// What tells the header format dialog (Form2) from its footer twin (Form3): the caption,
// the control names, the store keys and the procedure names its reports show.
struct FormatDialogTwin
{
    QString formName;
    QString caption;
    QString fontNameBox;
    QString fontSizeBox;
    QString swatch;
    QString colorButton;
    QString styleBox;
    QString alignmentBox;

    QString fontNameKey;
    QString fontSizeKey;
    QString colorKey;
    QString styleKey;
    QString alignmentKey;

    ReportLocation load;
    ReportLocation queryUnload;
    ReportLocation closeClick;
    ReportLocation colorClick;

    static const FormatDialogTwin &header(); // Form2
    static const FormatDialogTwin &footer(); // Form3
};
