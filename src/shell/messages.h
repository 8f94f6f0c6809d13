#pragma once

#include <QString>

class Dialogs;

// The product name cut to at most 40 characters by dropping whole words from its end;
// the title of every message that does not name its own.
QString ApplicationTitle();

// The title rule on its own: whole words are dropped from the end of name until at most
// maxLength characters are left.
QString TitleFromName(const QString &name, int maxLength = 40);

// A message with an OK button, no icon and the application title.
void ShowMessage(Dialogs &dialogs, const QString &text);

// A question with Yes and No buttons, no icon and the application title; true for Yes.
bool AskYesNo(Dialogs &dialogs, const QString &text);
