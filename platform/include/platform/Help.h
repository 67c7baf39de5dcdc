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

class DialogService;

// Shows the book's contents page in a help window owned by `owner` (reused
// when it is already open; without an owner the window deletes itself when
// closed). A missing or empty book gives "帮助文件不存在或已损坏！" with the
// caption instead. Returns whether the book was shown.
bool openHelpBook(DialogService& dialogs, QWidget* owner, const QString& bookFolder,
                  const QString& caption);
