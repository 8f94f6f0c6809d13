#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A real folder tree in a temporary folder, removed with everything in it at the end.
// Relative paths use "/"; parent folders are made as needed.
class TemporaryTree
{
public:
    TemporaryTree() = default;
    TemporaryTree(const TemporaryTree &) = delete;
    TemporaryTree &operator=(const TemporaryTree &) = delete;

    ~TemporaryTree()
    {
        // Give locked folders back their permissions so that they can be removed.
        for (const QString &locked : std::as_const(m_locked))
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.path() + u'/' + relative; }

    bool folder(const QString &relative) { return QDir().mkpath(path(relative)); }

    bool file(const QString &relative, QFile::Permissions permissions = defaultPermissions())
    {
        const QString full = path(relative);
        if (!QDir().mkpath(QFileInfo(full).path()))
            return false;
        QFile file(full);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("content");
        file.close();
        return file.setPermissions(permissions);
    }

    bool link(const QString &relative, const QString &target)
    {
        return QFile::link(target, path(relative));
    }

    bool lock(const QString &relative)
    {
        m_locked.append(path(relative));
        return QFile::setPermissions(path(relative), QFile::Permissions());
    }

    static QFile::Permissions defaultPermissions()
    {
        return QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    }

private:
    QTemporaryDir m_dir;
    QStringList m_locked;
};
