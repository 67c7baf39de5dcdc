#pragma once

#include "platform/InputMethod.h"

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

class TesselState;

// The steps of the start-up sequence that need no window: the single-instance
// lock, the data folder with the unpacked pictures, the input-method check,
// the two databases. Startup runs them behind the splash window and turns
// their failures into messages. Every outside dependency can be replaced, so
// tests run each failure path.
class StartupSteps {
public:
    struct Options {
        QString installedDataFolder; // read-only seed of the data folder
        QString userDataFolder;      // becomes AppFolder
        QString resourceRoot = QStringLiteral(":/tessel");
        Fcitx5Catalog catalog;
        // Whether the input-method framework is running (fcitx5 on the bus).
        std::function<bool()> frameworkRunning = fcitx5Running;
        QString lockFile; // single-instance lock
    };

    StartupSteps(TesselState& state, Options options);
    ~StartupSteps();

    static Options standardOptions();

    // False when another copy is running.
    bool claimSingleInstance();

    // Reseeds the random source, sets AppFolder, seeds the data folder from
    // the installed one and unpacks the pictures; false when something could
    // not be written.
    bool prepareDataFolder();
    // Looks for the Tessel input method.
    InputMethodLayer::Detection detectInputMethod();
    // Whether fcitx5 is running, so that the input method can type.
    bool frameworkRunning() const;
    // Opens "qxdb.dat" and "resultDB.dat" into the state; false (and neither
    // kept open) when one is missing or damaged.
    bool openDatabases();
    // After a failure past the pictures: the databases closed, the GIF files
    // deleted.
    void abandon();

    // Writes resource `type`/`id`.`ext` to AppFolder + name; false on any error.
    bool ExtractResourceFile(int id, const QString& type, const QString& fileName);

    // Deletes the unpacked pictures ("*.gif", and with jpg also "*.jpg").
    static void deleteUnpackedPictures(const QString& appFolder, bool jpgToo);

    // Texts of the start-up messages.
    static QString diskFullMessage();
    static QString incompleteDataMessage();
    static QString imeMissingMessage();
    static QString frameworkNotRunningMessage();
    static QString startupCaption();

private:
    bool unpackPictures();

    TesselState& m_state;
    Options m_options;
    std::unique_ptr<QLockFile> m_lock;
};
