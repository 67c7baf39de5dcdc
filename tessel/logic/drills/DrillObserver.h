#pragma once

#include <QString>

// Watches a drill run without taking part in it: the learner's progress
// record listens here. The model calls it as the run goes; nothing it does
// changes the run.
class DrillObserver {
public:
    virtual ~DrillObserver() = default;
    // Start pressed: the first target is on screen.
    virtual void runStarted(const QString& exercise) = 0;
    // One target judged (before a new page replaces it); lastOfPage when it
    // was the last slot of its page.
    virtual void judged(const QString& target, const QString& code, bool right,
                        bool lastOfPage) = 0;
    // Pause (true) and resume (false): paused time is not typing time.
    virtual void paused(bool on) = 0;
    // The run ended, or its window closed while it ran.
    virtual void runEnded() = 0;
};
