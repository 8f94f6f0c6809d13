#pragma once

#include "restorepoint.h"

#include <QByteArray>

#include <memory>

// A RestorePoint on the local file system. Saves replace a file by renaming a new one over
// it, so a second name (a hard link, hidden, beside the file) keeps the old file whole at
// no cost; restoring renames it back, which is atomic. The second name goes when the point
// does. A path whose folder takes no hard links keeps nothing.
class LocalRestorePoint : public RestorePoint
{
public:
    explicit LocalRestorePoint(const QString &path);
    ~LocalRestorePoint() override;
    LocalRestorePoint(const LocalRestorePoint &) = delete;
    LocalRestorePoint &operator=(const LocalRestorePoint &) = delete;

    bool restore() override;

private:
    QByteArray m_file; // the file the path names, links followed
    QByteArray m_kept; // its second name; empty when there was no file or no link
    bool m_existed = false;
    bool m_usable = false;
};

std::unique_ptr<RestorePoint> KeepFile(const QString &path);
