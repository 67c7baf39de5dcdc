#pragma once

#include <QMainWindow>
#include <QString>

class QTextBrowser;

// The program's own help window: an HTML help book (a folder with index.html
// and its linked pages) shown in a browser pane with back/forward.
class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Shows the book's default topic. False (and nothing shown) when the book
    // or its index page is missing.
    bool openBook(const QString& bookFolder);
    QString currentBook() const { return m_book; }

private:
    QTextBrowser* m_browser;
    QString m_book;
};

// Whether a help book can be shown.
bool helpBookExists(const QString& bookFolder);
