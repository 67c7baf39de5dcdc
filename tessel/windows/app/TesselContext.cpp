/*
 * Holds the services the windows share and routes store notices for this program's data folder to
 * a non-waiting warning over whichever window is active.
 */
#include "windows/app/TesselContext.h"

#include "logic/results/StoreNotices.h"

#include <QApplication>
#include <QDialog>

TesselContext::TesselContext()
    : m_storeListener(std::make_unique<QObject>())
    , m_dialogs(std::make_unique<DialogService>())
    , m_sounds(std::make_unique<SoundPlayer>(QStringLiteral(":/tessel/sounds")))
    , m_modalRunner([](QDialog& window) { return window.exec(); }) {
    // The listener is the connection's context object, so destroying it with the context cuts off
    // the lambda that captures this.
    QObject::connect(
        &StoreNotices::instance(), &StoreNotices::notice, m_storeListener.get(),
        [this](const QString& folder, const QString& text) { showStoreNotice(folder, text); });
}

TesselContext::~TesselContext() = default;

void TesselContext::showStoreNotice(const QString& folder, const QString& text) {
    if (folder != appFolder)
        return;
    m_dialogs->notice(QApplication::activeWindow(), text, title(), DialogService::Icon::Warning);
}
