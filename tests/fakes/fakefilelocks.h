#pragma once

#include "filelocks.h"

#include <QStringList>

#include <functional>

// What the fake locks of a run answer, and the record of what they were asked. Shared by
// every FakeFileLocks a run makes.
struct FakeLockScript
{
    // Whether another run holds the path at this try; nothing: every path is free.
    std::function<bool(const QString &path)> isHeld;
    // "lock <path>" for every try, "release" when a document's locks go.
    QStringList *log = nullptr;
    int tries = 0;
};

// Locks whose answers come from a script.
class FakeFileLocks : public FileLocks
{
public:
    explicit FakeFileLocks(FakeLockScript &script)
        : m_script(script)
    {
    }
    ~FakeFileLocks() override { releaseAll(); }

    FileLockResult tryLock(const QString &path) override
    {
        ++m_script.tries;
        if (m_script.log)
            m_script.log->append(QStringLiteral("lock ") + path);
        m_holding = true;
        return m_script.isHeld && m_script.isHeld(path) ? FileLockResult::Held
                                                        : FileLockResult::Locked;
    }

    void releaseAll() override
    {
        if (m_script.log && m_holding)
            m_script.log->append(QStringLiteral("release"));
        m_holding = false;
    }

private:
    FakeLockScript &m_script;
    bool m_holding = false;
};
