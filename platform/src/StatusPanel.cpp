/*
 * Gives a main window a new status bar with no size grip and one stretching label with 6-pixel
 * side margins, and returns that label so its text can be changed later.
 */
#include "platform/StatusPanel.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QString>

QLabel* addStatusPanel(QMainWindow& window, const QString& text) {
    auto* status = new QStatusBar(&window);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    auto* panel = new QLabel(status);
    panel->setObjectName(QStringLiteral("StatusBar1_1"));
    panel->setContentsMargins(6, 0, 6, 0);
    status->addWidget(panel, 1);
    panel->setText(text);
    window.setStatusBar(status);
    return panel;
}
