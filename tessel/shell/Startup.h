#pragma once

#include "platform/InputMethod.h"

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TesselContext;

// The start-up sequence that runs while the splash window is up: unpack the
// pictures, look for the input method, open the two databases, pick the window
// set. Every outside dependency can be replaced, so tests run each failure path.
class Startup {
public:
    struct Options {
        QString installedDataFolder; // read-only seed of the data folder
        QString userDataFolder;      // becomes AppFolder
        QString resourceRoot = QStringLiteral(":/tessel");
        Fcitx5Catalog catalog;
        QString lockFile; // single-instance lock
    };

    enum class Outcome {
        MainWindowShown,
        AnotherInstanceRunning, // ended silently
        Failed,                 // a message was shown; the program ends
    };

    // Builds and shows the main window of the chosen window set.
    using MainWindowFactory = std::function<QWidget*(TesselContext&)>;

    Startup(TesselContext& context, Options options);
    ~Startup();

    static Options standardOptions();

    // Load of the splash: false when another copy is running.
    bool claimSingleInstance();

    // The splash timer's first tick: the rest of the sequence.
    Outcome run(const MainWindowFactory& showMainWindow);

    // Writes resource `type`/`id`.`ext` to AppFolder + name; false on any error.
    bool ExtractResourceFile(int id, const QString& type, const QString& fileName);

    // Deletes the unpacked pictures ("*.gif", and with jpg also "*.jpg").
    static void deleteUnpackedPictures(const QString& appFolder, bool jpgToo);

    // Texts of the start-up messages.
    static QString diskFullMessage();
    static QString incompleteDataMessage();
    static QString imeMissingMessage();
    static QString startupCaption();

private:
    bool unpackPictures();
    void DetectInputMethod();

    TesselContext& m_context;
    Options m_options;
    std::unique_ptr<QLockFile> m_lock;
};
