#pragma once

class QLabel;
class QMainWindow;
class QString;

// Gives a main window its status bar "StatusBar1" (no size grip) with one
// panel "StatusBar1_1" across its whole width, showing `text`, and returns
// the panel (owned by the window) for the hints the window shows there.
QLabel* addStatusPanel(QMainWindow& window, const QString& text);
