/*
 * Runs one background thread that calls a callback once for each registered deadline that passes.
 * A Guard registers a deadline when built and removes it when destroyed, so a call that finishes
 * in time never fires the callback. The thread sleeps until the earliest deadline or until a guard
 * or the destructor signals a change.
 */
#include "watchdog.h"

#include <algorithm>

Watchdog::Watchdog(std::function<void()> onOverdue)
    : m_onOverdue(std::move(onOverdue))
    , m_thread([this] { run(); })
{
}

Watchdog::~Watchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex so the thread cannot check the flag and then miss the notify.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

Watchdog::Guard::Guard(Watchdog &watchdog, std::chrono::seconds limit)
    : m_watchdog(watchdog)
{
    {
        const std::lock_guard lock(watchdog.m_mutex);
        m_id = watchdog.m_nextId++;
        watchdog.m_deadlines[m_id] = std::chrono::steady_clock::now() + limit;
    }
    // Wakes the thread so it recomputes the earliest deadline when the new one is sooner.
    watchdog.m_changed.notify_all();
}

Watchdog::Guard::~Guard()
{
    const std::lock_guard lock(m_watchdog.m_mutex);
    m_watchdog.m_deadlines.erase(m_id);
}

void Watchdog::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_deadlines.empty()) {
            m_changed.wait(lock);
            continue;
        }
        // Linear scan; entries stay few because each is one call in progress.
        const auto earliest = std::min_element(
                m_deadlines.begin(), m_deadlines.end(),
                [](const auto &a, const auto &b) { return a.second < b.second; });
        if (std::chrono::steady_clock::now() < earliest->second) {
            // Wakes at the deadline or on a change, then checks everything again.
            m_changed.wait_until(lock, earliest->second);
            continue;
        }
        // Each overdue call fires once; the call itself ends when the suite is gone.
        m_deadlines.erase(earliest);
        // Unlocked while the callback runs, so guards can register or leave meanwhile without
        // deadlock.
        lock.unlock();
        m_onOverdue();
        lock.lock();
    }
}
