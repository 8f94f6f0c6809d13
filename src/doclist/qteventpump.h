#pragma once

#include "intakeservices.h"

#include <QElapsedTimer>

#include <chrono>

// Hands pending events to Qt's event loop, at most once per interval: the walk asks once
// per folder, far more often than a window needs to repaint or take a click.
class QtEventPump : public EventPump
{
public:
    explicit QtEventPump(std::chrono::milliseconds interval = std::chrono::milliseconds(10));

    void processPendingMessages() override;

private:
    std::chrono::milliseconds m_interval;
    QElapsedTimer m_sinceLastRun;
};
