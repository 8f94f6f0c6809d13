/*
 * Holds the two fixed descriptions, header and footer, that a format dialog is built from; they
 * differ only in names, store keys and report locations.
 */
#include "formatdialogtwin.h"

#include "settingsstore.h"

const FormatDialogTwin &FormatDialogTwin::header()
{
    using namespace ReportLocations;
    // Built once, on the first call, and kept for the program's life, so a dialog or host holding
    // a reference to it never sees it go away. The values follow the struct's member order.
    static const FormatDialogTwin twin{
            QStringLiteral("Form2"),       QStringLiteral("Format Header Text"),
            QStringLiteral("Combo1"),      QStringLiteral("Combo2"),
            QStringLiteral("Picture1"),    QStringLiteral("PushButton4"),
            QStringLiteral("Combo5"),      QStringLiteral("Combo6"),
            SettingsKeys::HeaderFontStyle, SettingsKeys::HeaderFontSize,
            SettingsKeys::HeaderColor,     SettingsKeys::HeaderTypeStyle,
            SettingsKeys::HeaderAlignment, Form2_Form_Load,
            Form2_Form_QueryUnload,        Form2_PushButton1_Click,
            Form2_PushButton4_Click,
    };
    return twin;
}

const FormatDialogTwin &FormatDialogTwin::footer()
{
    using namespace ReportLocations;
    // Mirrors header with the footer's controls, keys and report locations; here the colour button
    // is PushButton5.
    static const FormatDialogTwin twin{
            QStringLiteral("Form3"),       QStringLiteral("Format Footer Text"),
            QStringLiteral("Combo3"),      QStringLiteral("Combo4"),
            QStringLiteral("Picture2"),    QStringLiteral("PushButton5"),
            QStringLiteral("Combo7"),      QStringLiteral("Combo8"),
            SettingsKeys::FooterFontStyle, SettingsKeys::FooterFontSize,
            SettingsKeys::FooterColor,     SettingsKeys::FooterTypeStyle,
            SettingsKeys::FooterAlignment, Form3_Form_Load,
            Form3_Form_QueryUnload,        Form3_PushButton1_Click,
            Form3_PushButton5_Click,
    };
    return twin;
}
