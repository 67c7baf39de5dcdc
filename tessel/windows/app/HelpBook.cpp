/*
 * Locates the help book under the application folder, opens it through the platform help service,
 * and gives any window an F1 action that opens it, running an optional callback first.
 */
#include "windows/app/HelpBook.h"

#include "windows/app/TesselContext.h"

#include "platform/Help.h"

#include <QAction>
#include <QWidget>

namespace HelpBook {

QString folder(const TesselContext& context) {
    return context.appFolder + QStringLiteral("help/qxcaihelp2002");
}

bool open(TesselContext& context, QWidget* owner) {
    return openHelpBook(context.dialogs(), owner, folder(context), TesselContext::title());
}

void offerOnF1(TesselContext& context, QWidget& window, std::function<void()> beforeOpening) {
    auto* help = new QAction(&window);
    help->setObjectName(QStringLiteral("helpOnF1"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    // The action is a child of window and the connection is bound to window, so both go away with
    // it; context is held by reference and must outlive the window.
    QObject::connect(help, &QAction::triggered, &window,
                     [&context, &window, beforeOpening = std::move(beforeOpening)] {
                         if (beforeOpening)
                             beforeOpening();
                         open(context, &window);
                     });
    window.addAction(help);
}

} // namespace HelpBook
