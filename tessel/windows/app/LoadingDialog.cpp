/*
 * Keeps a window whose load failed from staying open: exec returns Rejected without showing it,
 * and a plain show closes it on the next event-loop turn.
 */
#include "windows/app/LoadingDialog.h"

#include <QTimer>

int LoadingDialog::exec() {
    if (m_loadFailed)
        return QDialog::Rejected;
    return QDialog::exec();
}

void LoadingDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_loadFailed)
        QTimer::singleShot(0, this, [this] { QDialog::done(QDialog::Rejected); });
}

void LoadingDialog::failLoad(TesselContext& context, const QString& text, const QString& caption,
                             DialogService::Icon icon) {
    m_loadFailed = true;
    context.dialogs().message(this, text, caption, icon);
}
