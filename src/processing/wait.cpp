/*
 * Waits by polling a seconds-since-midnight clock while running the caller's events.
 */
#include "wait.h"

#include <QTime>

namespace {
constexpr float SecondsPerDay = 86400.0f;
}

float TimeOfDay()
{
    return float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

float ElapsedSince(float start, float now)
{
    // Across midnight: start 86399 and now 1 give 1 + 86400 - 86399 = 2 seconds.
    return now < start ? now + SecondsPerDay - start : now - start;
}

void Wait(float seconds, const std::function<void()> &processEvents,
          const std::function<float()> &timeOfDay)
{
    const float start = timeOfDay();
    while (ElapsedSince(start, timeOfDay()) < seconds)
        processEvents();
}
