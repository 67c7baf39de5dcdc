#pragma once

#include "logic/app/TesselState.h"
#include "logic/catalogue/WindowRegistry.h"

#include "platform/DialogService.h"
#include "platform/Sounds.h"

#include <functional>
#include <memory>

class QDialog;
class QObject;
class TesselContext;

// Builds an exercise or tool window for a window set (true: the small set).
using WindowFactory = std::function<std::unique_ptr<QDialog>(TesselContext&, bool smallSet)>;
using TesselWindows = WindowRegistry<WindowFactory>;

// What tessel's windows receive in their constructor: the program state and
// the services that need widgets — message boxes and dialogs, sounds, the
// modal runner — and the table of the windows the main menu can open. One
// instance lives for the whole run.
class TesselContext : public TesselState {
public:
    TesselContext();
    ~TesselContext();

    DialogService& dialogs() { return *m_dialogs; }
    SoundPlayer& sounds() { return *m_sounds; }
    TesselWindows& windows() { return m_windows; }

    // Shows a window modally (exercise, result and history windows). Tests
    // replace the runner so that nothing blocks.
    int runModal(QDialog& window) { return m_modalRunner(window); }
    void setModalRunner(std::function<int(QDialog&)> runner) { m_modalRunner = std::move(runner); }

    // Test hooks: replace a service.
    void setDialogs(std::unique_ptr<DialogService> dialogs) { m_dialogs = std::move(dialogs); }
    void setSounds(std::unique_ptr<SoundPlayer> sounds) { m_sounds = std::move(sounds); }

private:
    // Tells the learner what the stores of this data folder could not do at
    // once (StoreNotices), over the window in front, without waiting.
    void showStoreNotice(const QString& appFolder, const QString& text);

    std::unique_ptr<QObject> m_storeListener; // the connections' lifetime
    std::unique_ptr<DialogService> m_dialogs;
    std::unique_ptr<SoundPlayer> m_sounds;
    std::function<int(QDialog&)> m_modalRunner;
    TesselWindows m_windows;
};
