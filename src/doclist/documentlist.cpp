/*
 * Linear scan over positions 1 to count, comparing each entry's text case-sensitively.
 */
#include "documentlist.h"

bool ListContains(const DocumentList &list, const QString &text)
{
    for (int position = 1; position <= list.count(); ++position) {
        if (list.entryText(position) == text)
            return true;
    }
    return false;
}
