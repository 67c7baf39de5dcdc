/*
 * Runs the start-up steps that need no window against a shared TesselState: the single-instance
 * lock, the data folder with its unpacked pictures, the input-method check, and the two databases.
 * Failures come back as booleans or as DatabaseProblem and Restored values, and the static message
 * functions turn these into the texts the start-up windows show. openDatabases, keptName and
 * restoreInstalledCopy build their paths from appFolder, which prepareDataFolder sets, so that
 * step comes first. abandon closes the databases and removes the GIF files after a later failure.
 */
#include "logic/app/StartupSteps.h"

#include "logic/app/TesselState.h"
#include "logic/results/ResultStore.h"

#include "platform/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

StartupSteps::StartupSteps(TesselState& state, Options options)
    : m_state(state)
    , m_options(std::move(options)) {}

StartupSteps::~StartupSteps() = default;

// Both folders are looked up under the name "tessel", and the lock path comes from lockFileFor.
// The resource root, catalog, framework check and date keep their defaults.
StartupSteps::Options StartupSteps::standardOptions() {
    Options options;
    options.installedDataFolder = DataFolders::installedDataFolder(QStringLiteral("tessel"));
    options.userDataFolder = DataFolders::userDataFolder(QStringLiteral("tessel"));
    options.lockFile = lockFileFor(options.userDataFolder);
    return options;
}

QString StartupSteps::lockFileFor(const QString& userDataFolder) {
    // A lock in a folder that others can write could be taken by another
    // user, and the program would end as if it were already running. The
    // runtime folder serves when it is the user's own; without it (no
    // XDG_RUNTIME_DIR, or a shared temporary folder in its place) the data
    // folder does.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An empty or relative value falls through to the data folder, as does a folder that others
    // can write.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) &&
        DataFolders::isPrivateFolder(runtime)) {
        return DataFolders::withTrailingSlash(runtime) + QStringLiteral("tessel.lock");
    }
    return DataFolders::withTrailingSlash(userDataFolder) + QStringLiteral("tessel.lock");
}

QString StartupSteps::diskFullMessage() {
    return QStringLiteral("请检查硬盘是否写保护，或硬盘空间已满");
}

QString StartupSteps::incompleteDataMessage() {
    return QStringLiteral("数据不完整，请重新安装本软件");
}

QString StartupSteps::inUseMessage(const DatabaseProblem& problem) {
    return Database::failureText(Database::Failure::InUse, problem.path) +
           QStringLiteral("，暂时无法打开。\r\n请关闭使用它的程序或稍等片刻，然后按“重试”；"
                          "按“取消”退出本软件。");
}

QString StartupSteps::damagedQuestion(const DatabaseProblem& problem, const QString& keptName) {
    // Only the results file gets the promise that readable scores are copied, just as
    // restoreInstalledCopy copies rows only for "resultDB.dat".
    const bool results = problem.fileName == QLatin1String("resultDB.dat");
    return Database::failureText(Database::Failure::Damaged, problem.path) +
           QStringLiteral("，无法使用。\r\n按“是”换上本软件附带的原始文件：损坏的文件改名为“%1”"
                          "留在同一文件夹中")
               .arg(keptName) +
           (results ? QStringLiteral("，其中还能读出的成绩会复制到新文件里。")
                    : QStringLiteral("（在它里面做过的修改不会带到新文件里）。")) +
           QStringLiteral("\r\n按“否”退出本软件，文件保持原样。");
}

QString StartupSteps::damagedBeyondRepairMessage(const DatabaseProblem& problem) {
    return Database::failureText(Database::Failure::Damaged, problem.path) +
           QStringLiteral("，本软件附带的原始文件也无法使用。\r\n") + incompleteDataMessage();
}

QString StartupSteps::restoredMessage(const DatabaseProblem& problem, const Restored& restored) {
    QString text = QStringLiteral("已换上原始的“%1”。损坏的文件保存为“%2”。")
                       .arg(problem.fileName, QFileInfo(restored.keptAs).fileName());
    // rowsCopied is -1 for the code book, so neither sentence is added. For the results file, 0
    // also covers a copy that returned no value.
    if (restored.rowsCopied > 0)
        text +=
            QStringLiteral("\r\n从中找回 %1 条成绩，已复制到新文件里。").arg(restored.rowsCopied);
    else if (restored.rowsCopied == 0)
        text += QStringLiteral("\r\n其中的成绩已无法读出。");
    return text;
}

QString StartupSteps::notRestoredMessage(const DatabaseProblem& problem, const Restored& restored) {
    return QStringLiteral("未能换上原始文件：%1。\r\n“%2”保持原样。")
        .arg(restored.error, QDir::toNativeSeparators(problem.path));
}

QString StartupSteps::cannotOpenMessage(const DatabaseProblem& problem) {
    return Database::failureText(problem.failure, problem.path) +
           QStringLiteral("，无法打开。\r\n请检查这个文件的读写权限和硬盘。");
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
    // The lock's folder is first made private. If that fails, or others can still write to it, the
    // run goes on without a lock and true is returned.
    const QString folder = QFileInfo(m_options.lockFile).absolutePath();
    if (!DataFolders::makePrivateFolder(folder) || !DataFolders::isPrivateFolder(folder)) {
        qWarning("tessel：其他用户也能写入文件夹 %s，本次运行不使用单实例锁", qPrintable(folder));
        return true;
    }
    m_lock = std::make_unique<QLockFile>(m_options.lockFile);
    // A lock left by a crashed copy is taken over at once.
    m_lock->setStaleLockTime(0);
    // A timeout of 0 tries once and does not wait.
    if (m_lock->tryLock(0))
        return true;
    // Only LockFailedError means a live holder. Any other error drops the lock object and lets
    // this copy run.
    if (m_lock->error() == QLockFile::LockFailedError)
        return false; // another copy holds it
    qWarning("tessel：无法使用锁文件 %s，本次运行不使用单实例锁", qPrintable(m_options.lockFile));
    m_lock.reset();
    return true;
}

bool StartupSteps::ExtractResourceFile(int id, const QString& type, const QString& fileName) {
    // The path is root/type/id.type. For example, id 101 with type "gif" under the default root
    // gives ":/tessel/gif/101.gif".
    QFile resource(QStringLiteral("%1/%2/%3.%2").arg(m_options.resourceRoot, type).arg(id));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    // The whole resource is read before the target is opened, so a resource that cannot be opened
    // leaves the target file untouched.
    const QByteArray bytes = resource.readAll();
    QFile out(m_state.appFolder + fileName);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write or a failed flush counts as failure.
    return out.write(bytes) == bytes.size() && out.flush();
}

bool StartupSteps::unpackPictures() {
    // Ids 101 to 108 are GIFs and 109 to 157 are JPEGs, each written under its own id, so 157
    // becomes "157.jpg". The first failure stops the loop, and files already written stay.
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
    // An unset frameworkRunning counts as running.
    return !m_options.frameworkRunning || m_options.frameworkRunning();
}

namespace {

// The same checks serve both opening the user's copies and testing the installed copies in
// canRestore.
Database::OpenOptions startupChecks() {
    Database::OpenOptions options;
    // The learner looks at the splash; a lock held for longer is reported.
    options.busyTimeoutMs = Database::kInteractiveBusyTimeoutMs;
    options.checkEveryPage = true;
    return options;
}

} // namespace

StartupSteps::DatabaseProblem StartupSteps::openDatabases() {
    // Both databases open into locals and move into the state only when both succeed. A failure on
    // "resultDB.dat" therefore discards the code book already opened, and the state keeps whatever
    // it held before.
    std::optional<Database> opened[2];
    const QString names[2] = {QStringLiteral("qxdb.dat"), QStringLiteral("resultDB.dat")};
    for (int i = 0; i < 2; ++i) {
        // The problem starts with the name and path; open fills in failure, which alone decides
        // whether the problem tests true.
        DatabaseProblem problem{names[i], m_state.appFolder + names[i]};
        opened[i] = Database::open(problem.path, startupChecks(), &problem.failure);
        if (!opened[i])
            return problem;
    }
    m_state.codeBookDb = std::move(*opened[0]);
    m_state.resultDb = std::move(*opened[1]);
    // A default DatabaseProblem has Failure::None, so it tests false.
    return {};
}

bool StartupSteps::canRestore(const QString& fileName) const {
    Database::OpenOptions options = startupChecks();
    // Opened read-only, so the check never writes to the installed copy; the database is closed
    // again when the temporary goes out of scope.
    options.readOnly = true;
    return Database::open(QDir(m_options.installedDataFolder).filePath(fileName), options, nullptr)
        .has_value();
}

QString StartupSteps::keptName(const QString& fileName) const {
    // Uses the same damagedName and today() as restoreInstalledCopy, so the name shown in the
    // question matches the file made, as long as the date stays the same.
    return QFileInfo(Database::damagedName(m_state.appFolder + fileName, m_options.today()))
        .fileName();
}

StartupSteps::Restored StartupSteps::restoreInstalledCopy(const QString& fileName) {
    Restored restored;
    const QString path = m_state.appFolder + fileName;
    const QString kept = Database::damagedName(path, m_options.today());
    // On failure done stays false and error holds setAside's reason.
    if (!Database::setAside(path, kept, &restored.error))
        return restored;
    if (!DataFolders::copyInstalledFile(QDir(m_options.installedDataFolder).filePath(fileName),
                                        path, &restored.error)) {
        // Put the damaged file back: the learner is no worse off than before.
        QFile::remove(path);
        // No error pointer is passed here, so restored.error keeps the reason from the failed
        // copy.
        Database::setAside(kept, path);
        return restored;
    }
    restored.done = true;
    restored.keptAs = kept;
    if (fileName == QLatin1String("resultDB.dat"))
        restored.rowsCopied = ResultStore::copyReadableRows(kept, path).value_or(0);
    return restored;
}

void StartupSteps::abandon() {
    m_state.codeBookDb.close();
    m_state.resultDb.close();
    // jpgToo is false, so the JPEG files stay in the folder.
    deleteUnpackedPictures(m_state.appFolder, false);
}

void StartupSteps::deleteUnpackedPictures(const QString& appFolder, bool jpgToo) {
    QDir dir(appFolder);
    QStringList patterns{QStringLiteral("*.gif")};
    if (jpgToo)
        patterns << QStringLiteral("*.jpg");
    // QDir::Files lists only files, so folders that match a pattern are left alone. remove takes
    // names relative to appFolder.
    const QStringList files = dir.entryList(patterns, QDir::Files);
    for (const QString& file : files)
        dir.remove(file);
}
