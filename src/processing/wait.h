#pragma once

#include <functional>

// Seconds since midnight, single precision, as the classic timer gives them.
float TimeOfDay();

// Seconds from start to now on a clock that wraps at midnight.
float ElapsedSince(float start, float now);

// Lets the caller's event loop run (processEvents) until the given seconds have passed on
// timeOfDay, also when midnight falls in between.
void Wait(float seconds, const std::function<void()> &processEvents,
          const std::function<float()> &timeOfDay = TimeOfDay);
