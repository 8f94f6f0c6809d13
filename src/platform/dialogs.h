#pragma once

#include <QString>

// Modal questions and messages the logic shows the user. Kept behind an interface so the
// logic runs headless: tests record what would have been shown, the batch command writes
// it to stderr, the desktop program shows real message boxes.
enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Warning };
enum class MessageAnswer { Ok, Yes, No };

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Shows text under title and waits until the user has answered. Line breaks in text are
    // CR LF pairs or bare CRs and are shown as line breaks.
    virtual MessageAnswer messageBox(const QString &text, MessageButtons buttons, MessageIcon icon,
                                     const QString &title)
            = 0;
};
