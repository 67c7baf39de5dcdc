#pragma once

#include "windows/app/Startup.h"

#include <QTimer>
#include <QWidget>

// The splash window: a fixed, borderless picture centred on the screen, whose
// timer runs the start-up sequence once, 200 ms after the window shows.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow(Startup& startup, Startup::MainWindowFactory showMainWindow,
                 QWidget* parent = nullptr);
    ~SplashWindow() override;

Q_SIGNALS:
    void finished(Startup::Outcome outcome);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void runStartup();

    Startup& m_startup;
    Startup::MainWindowFactory m_showMainWindow;
    QTimer* Timer1;
};
