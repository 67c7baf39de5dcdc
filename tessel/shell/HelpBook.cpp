#include "HelpBook.h"

#include "TesselContext.h"

#include "platform/Help.h"

#include <QWidget>

namespace HelpBook {

QString folder(const TesselContext& context) {
    return context.appFolder + QStringLiteral("help/qxcaihelp2002");
}

bool open(TesselContext& context, QWidget* owner) {
    const QString book = folder(context);
    if (!helpBookExists(book)) {
        context.dialogs().message(owner, QStringLiteral("帮助文件不存在或已损坏！"),
                                  TesselContext::title(), DialogService::Icon::Information);
        return false;
    }
    // A window of its own, but owned by the caller: it stays usable above a
    // modal exercise window and goes when its owner goes.
    HelpWindow* help =
        owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!help) {
        help = new HelpWindow(owner);
        help->setWindowFlag(Qt::Window);
        if (!owner)
            help->setAttribute(Qt::WA_DeleteOnClose);
    }
    return help->openBook(book);
}

} // namespace HelpBook
