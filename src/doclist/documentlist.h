#pragma once

#include <QString>

// The Document list as the intakes and the batch run use it: an ordered list of path
// texts, numbered from 1, that allows equal entries. The main window's list view
// implements it.
class DocumentList
{
public:
    virtual ~DocumentList() = default;
    // Appends one entry at the end, without any check.
    virtual void append(const QString &entry) = 0;
    virtual int count() const = 0;
    // The entry at a 1-based position.
    virtual QString entryText(int position) const = 0;
};

// True when some entry equals the text exactly, case included.
bool ListContains(const DocumentList &list, const QString &text);
