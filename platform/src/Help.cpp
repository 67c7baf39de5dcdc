/*
 * Shows the program's HTML help book, a folder whose index.html must be a readable, non-empty
 * file. The book appears in a HelpWindow built around a QTextBrowser with back, forward and
 * contents buttons. openHelpBook checks the book and reports a missing one through DialogService.
 * Otherwise it reuses or creates the window under the owner, and openBook loads the index and
 * brings the window forward.
 */
#include "platform/Help.h"

#include "platform/DialogService.h"
#include "platform/Screen.h"

#include <QAction>
#include <QFileInfo>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace {
QString indexPage(const QString& bookFolder) {
    return bookFolder + QStringLiteral("/index.html");
}
} // namespace

bool helpBookExists(const QString& bookFolder) {
    const QFileInfo index(indexPage(bookFolder));
    return index.isFile() && index.isReadable() && index.size() > 0;
}

HelpWindow::HelpWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(true);
    setCentralWidget(m_browser);
    auto* toolBar = addToolBar(tr("导航"));
    toolBar->setMovable(false);
    QAction* back = toolBar->addAction(tr("后退"), m_browser, &QTextBrowser::backward);
    QAction* forward = toolBar->addAction(tr("前进"), m_browser, &QTextBrowser::forward);
    toolBar->addAction(tr("目录"), m_browser, &QTextBrowser::home);
    // Back and forward start disabled, then follow the browser's backwardAvailable and
    // forwardAvailable signals.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The window title follows the title of each page loaded.
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_browser->documentTitle()); });
    resize(760, 560);
}

HelpWindow::~HelpWindow() = default;

bool HelpWindow::openBook(const QString& bookFolder) {
    if (!helpBookExists(bookFolder))
        return false;
    m_book = bookFolder;
    // With the book folder as search path, relative links and images in the pages resolve.
    m_browser->setSearchPaths({bookFolder});
    m_browser->setSource(QUrl::fromLocalFile(indexPage(bookFolder)));
    show();
    raise();
    activateWindow();
    return true;
}

bool openHelpBook(DialogService& dialogs, QWidget* owner, const QString& bookFolder,
                  const QString& caption) {
    if (!helpBookExists(bookFolder)) {
        dialogs.message(owner, QStringLiteral("帮助文件不存在或已损坏！"), caption,
                        DialogService::Icon::Information);
        return false;
    }
    // A window of its own, but owned by the caller: it stays usable above a
    // modal window and goes when its owner goes.
    HelpWindow* help =
        owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // Only a direct child of the owner is reused, so repeated calls show one window; without an
    // owner a new window is made each time and deletes itself when closed.
    if (!help) {
        help = new HelpWindow(owner);
        help->setWindowFlag(Qt::Window);
        if (owner)
            centreOver(*help, *owner);
        else
            help->setAttribute(Qt::WA_DeleteOnClose);
    }
    return help->openBook(bookFolder);
}
