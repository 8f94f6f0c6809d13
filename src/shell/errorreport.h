#pragma once

#include <QString>

class Dialogs;

// Where a reported failure happened: the project stamp, the module and the procedure.
struct ReportLocation
{
    const char *stamp;
    const char *module;
    const char *procedure;

    // "in <stamp>.<module>.<procedure> ", with the trailing blank.
    QString text() const;
};

// Every procedure that reports its failures, with its fixed location.
namespace ReportLocations {
inline constexpr const char *Stamp = "Pennoncel2021/08/31";
inline constexpr const char *FolderWalkStamp = "OmbrithTitle2021/08/31";

inline constexpr ReportLocation Form1_Form_Load{Stamp, "Form1", "Form_Load"};
inline constexpr ReportLocation Form1_PushButton1_Click{Stamp, "Form1", "PushButton1_Click"};
inline constexpr ReportLocation Form1_PushButton2_Click{Stamp, "Form1", "PushButton2_Click"};
inline constexpr ReportLocation Form1_PushButton3_Click{Stamp, "Form1", "PushButton3_Click"};
inline constexpr ReportLocation Form1_PushButton4_Click{Stamp, "Form1", "PushButton4_Click"};
inline constexpr ReportLocation Form1_PushButton5_Click{Stamp, "Form1", "PushButton5_Click"};
inline constexpr ReportLocation Form1_PushButton6_Click{Stamp, "Form1", "PushButton6_Click"};
inline constexpr ReportLocation Form1_PushButton7_Click{Stamp, "Form1", "PushButton7_Click"};
inline constexpr ReportLocation Form1_PushButton8_Click{Stamp, "Form1", "PushButton8_Click"};
inline constexpr ReportLocation Form1_PushButton9_Click{Stamp, "Form1", "PushButton9_Click"};
inline constexpr ReportLocation Form1_PushButton10_Click{Stamp, "Form1", "PushButton10_Click"};
inline constexpr ReportLocation Form1_PushButton11_Click{Stamp, "Form1", "PushButton11_Click"};
inline constexpr ReportLocation Word1_SetHeaderToClipboard{Stamp, "Word1", "SetHeaderToClipboard"};
inline constexpr ReportLocation Word1_SetFooterToClipboard{Stamp, "Word1", "SetFooterToClipboard"};
inline constexpr ReportLocation Word1_AddHeaderToFile{Stamp, "Word1", "AddHeaderToFile"};
inline constexpr ReportLocation Word1_ClearAndAddHeaderToFile{Stamp, "Word1",
                                                              "ClearAndAddHeaderToFile"};
inline constexpr ReportLocation Word1_ClearAndPasteHeaderToFile{Stamp, "Word1",
                                                                "ClearAndPasteHeaderToFile"};
inline constexpr ReportLocation Word1_AddFooterToFile{Stamp, "Word1", "AddFooterToFile"};
inline constexpr ReportLocation Word1_ClearAndAddFooterToFile{Stamp, "Word1",
                                                              "ClearAndAddFooterToFile"};
inline constexpr ReportLocation Word1_ClearAndPasteFooterToFile{Stamp, "Word1",
                                                                "ClearAndPasteFooterToFile"};
inline constexpr ReportLocation Word1_GetFonts{Stamp, "Word1", "GetFonts"};
inline constexpr ReportLocation AddFolder_GetSubDirectories2016{FolderWalkStamp, "AddFolder",
                                                                "GetSubDirectories2016"};
inline constexpr ReportLocation Form2_Form_Load{Stamp, "Form2", "Form_Load"};
inline constexpr ReportLocation Form2_Form_QueryUnload{Stamp, "Form2", "Form_QueryUnload"};
inline constexpr ReportLocation Form2_PushButton1_Click{Stamp, "Form2", "PushButton1_Click"};
inline constexpr ReportLocation Form2_PushButton4_Click{Stamp, "Form2", "PushButton4_Click"};
inline constexpr ReportLocation Form3_Form_Load{Stamp, "Form3", "Form_Load"};
inline constexpr ReportLocation Form3_Form_QueryUnload{Stamp, "Form3", "Form_QueryUnload"};
inline constexpr ReportLocation Form3_PushButton1_Click{Stamp, "Form3", "PushButton1_Click"};
inline constexpr ReportLocation Form3_PushButton5_Click{Stamp, "Form3", "PushButton5_Click"};
} // namespace ReportLocations

inline constexpr const char *ErrorReportTitle = "Application Error";

// The report's text: the description, CR LF, the location text, "at line " and the line,
// two bare CRs, and the sentence asking for a screenshot to the support address.
QString ErrorReportText(const QString &locationText, int line, const QString &description);

// Shows the report modally (OK only, warning icon, titled "Application Error") and returns
// when the user has closed it.
void ShowErrorReport(Dialogs &dialogs, const QString &locationText, int line,
                     const QString &description);
