#pragma once

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/InputMethod.h"
#include "platform/Random.h"
#include "platform/Sounds.h"

#include <QString>

#include <functional>
#include <memory>

class QDialog;

// The program-wide state of tessel and the services its windows share. One
// instance lives for the whole run; windows receive it in their constructor.
class TesselContext {
public:
    TesselContext();
    ~TesselContext();

    // Name of the exercise being launched or running, e.g. "二字词组训练".
    QString exerciseName;
    // The per-user data folder, ending in "/".
    QString appFolder;
    // Results of the last finished exercise.
    float correctness = 0;
    float typingSpeed = 0;
    float effectiveSpeed = 0;
    // "qxdb.dat", used by every drill; "resultDB.dat", opened to prove it usable.
    Database codeBookDb;
    Database resultDb;
    // Last horizontal re-layout factor of a drill window.
    double layoutScaleX = 1.0;
    // Whether the small window set is in use (screens at most 800 pixels wide).
    bool smallWindowSet = false;

    InputMethodLayer inputMethod;
    DialogService& dialogs() { return *m_dialogs; }
    SoundPlayer& sounds() { return *m_sounds; }
    Clock& clock() { return *m_clock; }
    RandomSource& random() { return *m_random; }

    void ActivateImeLayout() { inputMethod.activateImeLayout(); }
    void ActivateUsLayout() { inputMethod.activateUsLayout(); }

    // Shows a window modally (exercise, result and history windows). Tests
    // replace the runner so that nothing blocks.
    int runModal(QDialog& window) { return m_modalRunner(window); }
    void setModalRunner(std::function<int(QDialog&)> runner) { m_modalRunner = std::move(runner); }

    // The program's title, used as the caption of its messages.
    static QString title();

    // Test hooks: replace a service.
    void setDialogs(std::unique_ptr<DialogService> dialogs) { m_dialogs = std::move(dialogs); }
    void setSounds(std::unique_ptr<SoundPlayer> sounds) { m_sounds = std::move(sounds); }
    void setClock(std::unique_ptr<Clock> clock) { m_clock = std::move(clock); }
    void setRandom(std::unique_ptr<RandomSource> random) { m_random = std::move(random); }

private:
    std::unique_ptr<DialogService> m_dialogs;
    std::unique_ptr<SoundPlayer> m_sounds;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<RandomSource> m_random;
    std::function<int(QDialog&)> m_modalRunner;
};
