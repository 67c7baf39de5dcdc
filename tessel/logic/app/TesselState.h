#pragma once

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/InputMethod.h"
#include "platform/Random.h"

#include <QString>

#include <memory>

// The program-wide state of tessel: what the exercises share while the program
// runs (the exercise name, the data folder, the last scores, the code book),
// with the clock, the random source and the keyboard switches every exercise
// uses. It needs no widgets; the windows get it through TesselContext.
class TesselState {
public:
    TesselState();
    ~TesselState();
    TesselState(const TesselState&) = delete;
    TesselState& operator=(const TesselState&) = delete;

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
    Clock& clock() { return *m_clock; }
    RandomSource& random() { return *m_random; }

    void ActivateImeLayout() { inputMethod.activateImeLayout(); }
    void ActivateUsLayout() { inputMethod.activateUsLayout(); }

    // The program's title, used as the caption of its messages.
    static QString title();

    // Replace a source (start-up reseeds the random source; tests script both).
    void setClock(std::unique_ptr<Clock> clock) { m_clock = std::move(clock); }
    void setRandom(std::unique_ptr<RandomSource> random) { m_random = std::move(random); }

private:
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<RandomSource> m_random;
};
