#pragma once

#include "platform/Database.h"
#include "platform/InputMethod.h"

#include <QDate>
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
        QString lockFile; // single-instance lock, in a folder only this user can write
        std::function<QDate()> today = [] { return QDate::currentDate(); };
    };

    // The database that could not be opened, and why.
    struct DatabaseProblem {
        QString fileName; // "qxdb.dat" or "resultDB.dat"
        QString path;     // the user's copy in AppFolder
        Database::Failure failure = Database::Failure::None;
        explicit operator bool() const { return failure != Database::Failure::None; }
    };

    // What restoring the installed copy of a damaged file did.
    struct Restored {
        bool done = false;
        QString keptAs;      // the damaged file, renamed
        int rowsCopied = -1; // results read from the damaged file; -1 for the code book
        QString error;       // why it could not be done
    };

    StartupSteps(TesselState& state, Options options);
    ~StartupSteps();

    static Options standardOptions();

    // False when another copy is running. When no folder only this user can
    // write is at hand, the program runs without the lock rather than let
    // another user's file stop it.
    bool claimSingleInstance();
    // Where the lock goes: $XDG_RUNTIME_DIR when it is private to the user,
    // else the data folder.
    static QString lockFileFor(const QString& userDataFolder);

    // Reseeds the random source, sets AppFolder, seeds the data folder from
    // the installed one and unpacks the pictures; false when something could
    // not be written.
    bool prepareDataFolder();
    // Looks for the Tessel input method.
    InputMethodLayer::Detection detectInputMethod();
    // Whether fcitx5 is running, so that the input method can type.
    bool frameworkRunning() const;
    // Opens "qxdb.dat" and "resultDB.dat" into the state, reading every page
    // (a damaged file is found now, not in the middle of an exercise). On a
    // problem neither is kept open and the first failing file is returned.
    DatabaseProblem openDatabases();

    // Whether the installed data folder holds a sound copy of the file.
    bool canRestore(const QString& fileName) const;
    // The name the damaged file will be kept under when it is restored today.
    QString keptName(const QString& fileName) const;
    // Replaces the user's damaged copy by the installed one: the damaged file
    // is kept (renamed with the date), never deleted, and for "resultDB.dat"
    // the rows that can still be read are copied into the fresh file.
    Restored restoreInstalledCopy(const QString& fileName);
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
    static QString inUseMessage(const DatabaseProblem& problem);
    static QString damagedQuestion(const DatabaseProblem& problem, const QString& keptName);
    static QString damagedBeyondRepairMessage(const DatabaseProblem& problem);
    static QString restoredMessage(const DatabaseProblem& problem, const Restored& restored);
    static QString notRestoredMessage(const DatabaseProblem& problem, const Restored& restored);
    static QString cannotOpenMessage(const DatabaseProblem& problem);
    static QString imeMissingMessage();
    static QString frameworkNotRunningMessage();
    static QString startupCaption();

private:
    bool unpackPictures();

    TesselState& m_state;
    Options m_options;
    std::unique_ptr<QLockFile> m_lock;
};
