#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// Calls a function when a guarded call outlives its deadline. Several calls may be
// guarded at once (parallel workers); the first one overdue fires it.
class Watchdog
{
public:
    explicit Watchdog(std::function<void()> onOverdue);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    // Guards a call for as long as the returned object lives.
    class Guard
    {
    public:
        Guard(Watchdog &watchdog, std::chrono::seconds limit);
        ~Guard();
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;

    private:
        Watchdog &m_watchdog;
        long m_id;
    };

private:
    void run();

    std::function<void()> m_onOverdue;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<long, std::chrono::steady_clock::time_point> m_deadlines;
    long m_nextId = 0;
    bool m_stopping = false;
    std::thread m_thread;
};
