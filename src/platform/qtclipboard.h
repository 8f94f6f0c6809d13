#pragma once

#include "clipboard.h"

// The desktop clipboard through QGuiApplication::clipboard(). Needs a running
// QGuiApplication.
class QtClipboard : public Clipboard
{
public:
    void setData(const std::vector<Entry> &entries) override;
    std::optional<std::string> data(const std::string &mimeType) const override;
    bool hasFormat(const std::string &mimeType) const override;
};
