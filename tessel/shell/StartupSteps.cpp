/*
 * Carries out the window-free start-up steps on the shared state. prepareDataFolder sets
 * appFolder, and ExtractResourceFile, openDatabases and abandon all build their paths from it, so
 * it must run before them. Every path, the catalog and the framework check come from the options,
 * so tests can redirect each one.
 */
#include "StartupSteps.h"

#include "TesselState.h"

#include "platform/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

StartupSteps::StartupSteps(TesselState& state, Options options)
    : m_state(state)
    , m_options(std::move(options)) {}

StartupSteps::~StartupSteps() = default;

StartupSteps::Options StartupSteps::standardOptions() {
    Options options;
    options.installedDataFolder = DataFolders::installedDataFolder(QStringLiteral("tessel"));
    options.userDataFolder = DataFolders::userDataFolder(QStringLiteral("tessel"));
    // When the platform reports no runtime folder, the lock file goes into the temporary folder
    // instead.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    options.lockFile = runtime + QStringLiteral("/tessel.lock");
    return options;
}

QString StartupSteps::diskFullMessage() {
    return QStringLiteral("请检查硬盘是否写保护，或硬盘空间已满");
}

QString StartupSteps::incompleteDataMessage() {
    return QStringLiteral("数据不完整，请重新安装本软件");
}

QString StartupSteps::imeMissingMessage() {
    return QStringLiteral("本计算机未安装Tessel输入法对应版本，\r\n本软件大部分功能无法正常使用！");
}

QString StartupSteps::frameworkNotRunningMessage() {
    return QStringLiteral(
        "Tessel输入法已经安装，但fcitx5输入法框架没有运行，练习时打的数字不会变成汉字。\r\n"
        "请在终端中运行 fcitx5 -d 启动它；要让它随桌面自动启动，请运行 im-config -n fcitx5，"
        "然后注销并重新登录。");
}

QString StartupSteps::startupCaption() {
    return QStringLiteral("Tessel输入法2006教学系统");
}

bool StartupSteps::claimSingleInstance() {
    m_lock = std::make_unique<QLockFile>(m_options.lockFile);
    // A lock left by a crashed copy is taken over at once.
    m_lock->setStaleLockTime(0);
    // A timeout of 0 makes tryLock return at once instead of waiting for the other copy to let go.
    return m_lock->tryLock(0);
}

bool StartupSteps::ExtractResourceFile(int id, const QString& type, const QString& fileName) {
    // The type serves as both folder and extension: with resourceRoot ":/tessel", type "gif" and
    // id 101, the first arg gives ":/tessel/gif/%3.gif" and the second gives
    // ":/tessel/gif/101.gif".
    QFile resource(QStringLiteral("%1/%2/%3.%2").arg(m_options.resourceRoot, type).arg(id));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = resource.readAll();
    QFile out(m_state.appFolder + fileName);
    // Truncate makes sure an older, longer file is fully replaced.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write or a failed flush counts as a failure, just like a failed open.
    return out.write(bytes) == bytes.size() && out.flush();
}

bool StartupSteps::unpackPictures() {
    // Ids 101–108 are unpacked as GIF and 109–157 as JPG. The first file that fails stops the
    // loop, and the files already written stay on disk.
    for (int id = 101; id <= 108; ++id) {
        if (!ExtractResourceFile(id, QStringLiteral("gif"), QStringLiteral("%1.gif").arg(id)))
            return false;
    }
    for (int id = 109; id <= 157; ++id) {
        if (!ExtractResourceFile(id, QStringLiteral("jpg"), QStringLiteral("%1.jpg").arg(id)))
            return false;
    }
    return true;
}

bool StartupSteps::prepareDataFolder() {
    // The random source is replaced before anything else, so it is fresh even when the folder step
    // then fails.
    m_state.setRandom(std::make_unique<SeededRandom>());
    m_state.appFolder = DataFolders::withTrailingSlash(m_options.userDataFolder);
    // The data folder is the user's copy of the installed data; a folder that
    // cannot be written fails like the unpacking that follows.
    return DataFolders::seed(m_options.installedDataFolder, m_state.appFolder) && unpackPictures();
}

InputMethodLayer::Detection StartupSteps::detectInputMethod() {
    return m_state.inputMethod.detect(m_options.catalog);
}

bool StartupSteps::frameworkRunning() const {
    // Without a check function the framework counts as running, so no notice is shown.
    return !m_options.frameworkRunning || m_options.frameworkRunning();
}

bool StartupSteps::openDatabases() {
    auto codeBook = Database::open(m_state.appFolder + QStringLiteral("qxdb.dat"));
    // The results database is opened only when the code book opened; otherwise results is set to
    // nullopt directly.
    auto results = codeBook ? Database::open(m_state.appFolder + QStringLiteral("resultDB.dat"))
                            : std::nullopt;
    if (!codeBook || !results)
        return false;
    // The state is changed only after both opened, so a failure leaves the state's databases as
    // they were.
    m_state.codeBookDb = std::move(*codeBook);
    m_state.resultDb = std::move(*results);
    return true;
}

void StartupSteps::abandon() {
    m_state.codeBookDb.close();
    m_state.resultDb.close();
    // Passing false removes only the GIF files; the JPG files stay in the folder.
    deleteUnpackedPictures(m_state.appFolder, false);
}

void StartupSteps::deleteUnpackedPictures(const QString& appFolder, bool jpgToo) {
    QDir dir(appFolder);
    QStringList patterns{QStringLiteral("*.gif")};
    if (jpgToo)
        patterns << QStringLiteral("*.jpg");
    // QDir::Files limits the match to plain files, so folders named like the patterns are left
    // alone.
    const QStringList files = dir.entryList(patterns, QDir::Files);
    for (const QString& file : files)
        dir.remove(file);
}
