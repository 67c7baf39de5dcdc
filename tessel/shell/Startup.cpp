#include "Startup.h"

#include "TesselContext.h"

#include "platform/DataFolders.h"
#include "platform/Screen.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWidget>

Startup::Startup(TesselContext& context, Options options)
    : m_context(context)
    , m_options(std::move(options)) {}

Startup::~Startup() = default;

Startup::Options Startup::standardOptions() {
    Options options;
    options.installedDataFolder = DataFolders::installedDataFolder(QStringLiteral("tessel"));
    options.userDataFolder = DataFolders::userDataFolder(QStringLiteral("tessel"));
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    options.lockFile = runtime + QStringLiteral("/tessel.lock");
    return options;
}

QString Startup::diskFullMessage() {
    return QStringLiteral("请检查硬盘是否写保护，或硬盘空间已满");
}

QString Startup::incompleteDataMessage() {
    return QStringLiteral("数据不完整，请重新安装本软件");
}

QString Startup::imeMissingMessage() {
    return QStringLiteral("本计算机未安装Tessel输入法对应版本，\r\n本软件大部分功能无法正常使用！");
}

QString Startup::startupCaption() {
    return QStringLiteral("Tessel输入法2006教学系统");
}

bool Startup::claimSingleInstance() {
    m_lock = std::make_unique<QLockFile>(m_options.lockFile);
    // A lock left by a crashed copy is taken over at once.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

bool Startup::ExtractResourceFile(int id, const QString& type, const QString& fileName) {
    QFile resource(QStringLiteral("%1/%2/%3.%2").arg(m_options.resourceRoot, type).arg(id));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = resource.readAll();
    QFile out(m_context.appFolder + fileName);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return out.write(bytes) == bytes.size() && out.flush();
}

bool Startup::unpackPictures() {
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

void Startup::DetectInputMethod() {
    const auto detection = m_context.inputMethod.detect(m_options.catalog);
    if (detection == InputMethodLayer::Detection::NotInstalled) {
        m_context.dialogs().message(nullptr, imeMissingMessage(), kTesselImeName,
                                    DialogService::Icon::Critical);
    }
}

void Startup::deleteUnpackedPictures(const QString& appFolder, bool jpgToo) {
    QDir dir(appFolder);
    QStringList patterns{QStringLiteral("*.gif")};
    if (jpgToo)
        patterns << QStringLiteral("*.jpg");
    const QStringList files = dir.entryList(patterns, QDir::Files);
    for (const QString& file : files)
        dir.remove(file);
}

Startup::Outcome Startup::run(const MainWindowFactory& showMainWindow) {
    m_context.setRandom(std::make_unique<SeededRandom>());
    m_context.appFolder = DataFolders::withTrailingSlash(m_options.userDataFolder);

    // The data folder is the user's copy of the installed data; a folder that
    // cannot be written fails like the unpacking that follows.
    if (!DataFolders::seed(m_options.installedDataFolder, m_context.appFolder) ||
        !unpackPictures()) {
        m_context.dialogs().message(nullptr, diskFullMessage(), startupCaption(),
                                    DialogService::Icon::Critical,
                                    QMessageBox::Ok | QMessageBox::Cancel);
        return Outcome::Failed;
    }

    DetectInputMethod();

    auto codeBook = Database::open(m_context.appFolder + QStringLiteral("qxdb.dat"));
    auto results = codeBook ? Database::open(m_context.appFolder + QStringLiteral("resultDB.dat"))
                            : std::nullopt;
    QWidget* mainWindow = nullptr;
    if (codeBook && results) {
        m_context.codeBookDb = std::move(*codeBook);
        m_context.resultDb = std::move(*results);
        m_context.smallWindowSet = Screen::isSmallScreen();
        mainWindow = showMainWindow(m_context);
    }
    if (!mainWindow) {
        m_context.codeBookDb.close();
        m_context.resultDb.close();
        m_context.dialogs().message(nullptr, incompleteDataMessage(), startupCaption(),
                                    DialogService::Icon::Warning);
        deleteUnpackedPictures(m_context.appFolder, false);
        return Outcome::Failed;
    }
    return Outcome::MainWindowShown;
}
