/*
 * Message boxes that share the product name, cut to a length limit, as their title.
 */
#include "messages.h"

#include "dialogs.h"

QString TitleFromName(const QString &name, int maxLength)
{
    QString title = name;
    // Example with limit 10: "Alpha Beta Gamma" becomes "Alpha Beta". When there is no blank, or
    // only one at index 0, there is no word boundary left, so the text is cut hard.
    while (title.size() > maxLength) {
        const qsizetype lastBlank = title.lastIndexOf(QLatin1Char(' '));
        if (lastBlank <= 0)
            return title.left(maxLength); // one word longer than the limit
        title.truncate(lastBlank);
    }
    return title;
}

QString ApplicationTitle()
{
    return TitleFromName(QStringLiteral("Folioquill"));
}

void ShowMessage(Dialogs &dialogs, const QString &text)
{
    dialogs.messageBox(text, MessageButtons::Ok, MessageIcon::None, ApplicationTitle());
}

bool AskYesNo(Dialogs &dialogs, const QString &text)
{
    return dialogs.messageBox(text, MessageButtons::YesNo, MessageIcon::None, ApplicationTitle())
            == MessageAnswer::Yes;
}
