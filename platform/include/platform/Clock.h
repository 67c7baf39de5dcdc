#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

// A monotonic millisecond clock. Input timing reads it; tests replace it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 milliseconds() const = 0;
};

class SteadyClock final : public Clock {
public:
    SteadyClock() { m_timer.start(); }
    qint64 milliseconds() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

// Test hook: a clock that moves only when told to.
class ManualClock final : public Clock {
public:
    qint64 milliseconds() const override { return m_now; }
    void advance(qint64 ms) { m_now += ms; }
    void set(qint64 ms) { m_now = ms; }

private:
    qint64 m_now = 0;
};
