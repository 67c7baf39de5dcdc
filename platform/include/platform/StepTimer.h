#pragma once

#include <QTimer>

// A repeating timer as a state machine sees it: an interval, on or off. The
// window hands the logic QtStepTimers over its named QTimers; tests hand it
// ManualStepTimers and call the step functions themselves, so nothing waits
// for real time.
class StepTimer {
public:
    virtual ~StepTimer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Changing the interval never switches the timer on or off.
    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
};

// A StepTimer over a QTimer that someone else owns (usually a window's
// member named as its timer, e.g. "Timer1").
class QtStepTimer final : public StepTimer {
public:
    explicit QtStepTimer(QTimer& timer)
        : m_timer(timer) {}
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setInterval(int milliseconds) override { m_timer.setInterval(milliseconds); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer& m_timer;
};

// Test hook: a timer that never fires by itself.
class ManualStepTimer final : public StepTimer {
public:
    explicit ManualStepTimer(int milliseconds = 0)
        : m_interval(milliseconds) {}
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void setInterval(int milliseconds) override { m_interval = milliseconds; }
    int interval() const override { return m_interval; }

private:
    int m_interval;
    bool m_active = false;
};
