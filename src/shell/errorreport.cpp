/*
 * Builds and shows the Error report, the warning box that names where a failure happened and at
 * which line.
 */
#include "errorreport.h"

#include "dialogs.h"
#include "maker.h"

QString ReportLocation::text() const
{
    // Example: {S, "Word1", "AddHeaderToFile"} gives "in S.Word1.AddHeaderToFile ". The trailing
    // blank lets "at line" follow directly.
    return QStringLiteral("in %1.%2.%3 ")
            .arg(QLatin1String(stamp), QLatin1String(module), QLatin1String(procedure));
}

QString ErrorReportText(const QString &locationText, int line, const QString &description)
{
    return description + QStringLiteral("\r\n") + locationText + QStringLiteral("at line ")
            + QString::number(line) + QStringLiteral("\r\r")
            + QStringLiteral("Please email screenshot of this message to ")
            + QLatin1String(Maker::SupportEmail);
}

void ShowErrorReport(Dialogs &dialogs, const QString &locationText, int line,
                     const QString &description)
{
    // Uses its own fixed title, not the application title that ShowMessage uses.
    dialogs.messageBox(ErrorReportText(locationText, line, description), MessageButtons::Ok,
                       MessageIcon::Warning, QLatin1String(ErrorReportTitle));
}
