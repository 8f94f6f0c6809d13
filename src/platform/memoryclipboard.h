#pragma once

#include "clipboard.h"

// A clipboard private to the process: for the headless batch command and for tests,
// where the desktop's clipboard must not be touched.
class MemoryClipboard : public Clipboard
{
public:
    void setData(const std::vector<Entry> &entries) override { m_entries = entries; }

    std::optional<std::string> data(const std::string &mimeType) const override
    {
        for (const auto &[type, bytes] : m_entries)
            if (type == mimeType)
                return bytes;
        return std::nullopt;
    }

    bool hasFormat(const std::string &mimeType) const override
    {
        return data(mimeType).has_value();
    }

private:
    std::vector<Entry> m_entries;
};
