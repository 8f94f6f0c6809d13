/*
 * Keeps a file's current content recoverable across a save by giving it a second, hidden hard-link
 * name beside it when constructed. restore() renames that name back over whatever the save left,
 * or removes the new file when none existed before, and works at most once. The destructor removes
 * the second name when restore() did not use it.
 */
#include "localrestorepoint.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a save to path replaces: links in the path followed, a missing file as named.
QByteArray fileNamedBy(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    char resolved[PATH_MAX];
    // realpath() fails for a file that is not there yet, so the name is kept as given.
    if (::realpath(name.constData(), resolved))
        return QByteArray(resolved);
    return name;
}

QByteArray secondNameBeside(const QByteArray &file)
{
    const int slash = file.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : file.left(slash + 1);
    const QByteArray name = slash < 0 ? file : file.mid(slash + 1);
    // "/docs/a.docx" becomes "/docs/.a.docx.~keep" followed by a random base-36 number; the
    // leading dot hides it.
    return folder + '.' + name + ".~keep"
            + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

} // namespace

LocalRestorePoint::LocalRestorePoint(const QString &path)
    : m_file(fileNamedBy(path))
{
    struct stat info
    {
    };
    if (::lstat(m_file.constData(), &info) != 0) {
        m_existed = false;
        // Only a missing file is usable, as restoring it means deleting the saved one; any other
        // lstat() failure keeps nothing.
        m_usable = errno == ENOENT;
        return;
    }
    m_existed = true;
    if (!S_ISREG(info.st_mode))
        return;
    // link() fails with EEXIST only on a clash of random names, so up to four names are tried; any
    // other error gives up.
    for (int attempt = 0; attempt < 4 && !m_usable; ++attempt) {
        m_kept = secondNameBeside(m_file);
        if (::link(m_file.constData(), m_kept.constData()) == 0)
            m_usable = true;
        else if (errno != EEXIST)
            break;
    }
    if (!m_usable)
        m_kept.clear();
}

LocalRestorePoint::~LocalRestorePoint()
{
    if (!m_kept.isEmpty())
        ::unlink(m_kept.constData());
}

bool LocalRestorePoint::restore()
{
    if (!m_usable)
        return false;
    // Cleared first, so a second call returns false whatever the first did.
    m_usable = false;
    if (!m_existed)
        return ::unlink(m_file.constData()) == 0 || errno == ENOENT;
    // rename() replaces the saved file in one step; on failure m_kept stays and the destructor
    // removes it.
    if (::rename(m_kept.constData(), m_file.constData()) != 0)
        return false;
    m_kept.clear();
    return true;
}

std::unique_ptr<RestorePoint> KeepFile(const QString &path)
{
    return std::make_unique<LocalRestorePoint>(path);
}
