#pragma once

#include <QString>

#include <functional>

class Dialogs;
class WordAutomation;

// Hands every font name of a word-processor instance created for this purpose, in the
// order it lists them, to addItem, then quits the instance. A failing step shows the Error
// report under Word1.GetFonts and the next step runs, so when no instance can be had
// nothing is added.
void GetFonts(WordAutomation &automation, Dialogs &dialogs,
              const std::function<void(const QString &)> &addItem);
