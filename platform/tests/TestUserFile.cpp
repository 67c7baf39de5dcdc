// Reading files the user chose: only regular files, never more than the
// reader's limit, and never a wait on a FIFO.
#include "platform/UserFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestUserFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QFile file(path(QStringLiteral("ten.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("0123456789");
        file.close();
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        // A FIFO with no writer. Opening it for reading would block, which is the wait the reader
        // must never make.
        QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
        QVERIFY(QFile::link(path(QStringLiteral("fifo")), path(QStringLiteral("link-to-fifo"))));
        // The link makes the device look like an ordinary path, so the reader must follow links
        // before judging the file type.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("link-to-zero"))));
    }

    void onlyRegularFilesWithinTheLimitAreRead_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("failure");
        using F = UserFile::Failure;
        QTest::newRow("regular") << path(QStringLiteral("ten.txt")) << qint64(10) << int(F::None);
        // The limit is inclusive: 10 bytes pass a limit of 10 and fail a limit of 9.
        QTest::newRow("one byte too many")
            << path(QStringLiteral("ten.txt")) << qint64(9) << int(F::TooLarge);
        QTest::newRow("missing") << path(QStringLiteral("none.txt")) << qint64(10)
                                 << int(F::Missing);
        // A path that goes through a regular file as if it were a folder counts as Missing, not as
        // a read error.
        QTest::newRow("under a file")
            << path(QStringLiteral("ten.txt/x")) << qint64(10) << int(F::Missing);
        QTest::newRow("folder") << path(QStringLiteral("folder")) << qint64(10) << int(F::Folder);
        // Each of these would hang or fill the memory if it were read.
        QTest::newRow("/dev/zero")
            << QStringLiteral("/dev/zero") << qint64(1 << 20) << int(F::NotRegular);
        QTest::newRow("fifo") << path(QStringLiteral("fifo")) << qint64(10) << int(F::NotRegular);
        QTest::newRow("link to a fifo")
            << path(QStringLiteral("link-to-fifo")) << qint64(10) << int(F::NotRegular);
        QTest::newRow("link to /dev/zero")
            << path(QStringLiteral("link-to-zero")) << qint64(10) << int(F::NotRegular);
    }

    void onlyRegularFilesWithinTheLimitAreRead() {
        QFETCH(QString, file);
        QFETCH(qint64, limit);
        QFETCH(int, failure);
        // Starts at ReadError, which no row expects, so the comparison fails if read never sets
        // the failure.
        UserFile::Failure got = UserFile::Failure::ReadError;
        QString why;
        const auto bytes = UserFile::read(file, limit, &got, &why);
        QCOMPARE(int(got), failure);
        QCOMPARE(bytes.has_value(), failure == int(UserFile::Failure::None));
        // The reason must equal failureText for whatever failure was reported, including None.
        QCOMPARE(why, UserFile::failureText(got, limit));
        if (bytes)
            QCOMPARE(*bytes, QByteArray("0123456789"));
    }

    void theLimitHoldsWhateverTheSizeClaims() {
        // Files under /proc claim to be empty and are not.
        const QString status = QStringLiteral("/proc/self/status");
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(status).constData(), &info), 0);
        // stat reports 0 bytes here, so a size check made before reading would let any limit pass.
        QCOMPARE(qint64(info.st_size), qint64(0));
        const auto whole = UserFile::read(status, 1 << 20);
        QVERIFY(whole && whole->contains("Pid:"));
        UserFile::Failure failure = UserFile::Failure::None;
        // With a limit of 16 bytes, reading must stop and report TooLarge even though the claimed
        // size was 0.
        QVERIFY(!UserFile::read(status, 16, &failure));
        QCOMPARE(failure, UserFile::Failure::TooLarge);
    }

    void theReasonsAreChinese() {
        QCOMPARE(UserFile::failureText(UserFile::Failure::NotRegular, 0),
                 QStringLiteral("这不是普通文件（而是设备、管道或套接字），不能读取。"));
        // A limit of exactly 16 × 1024 × 1024 is worded in megabytes, while 1000 is worded in
        // bytes.
        QCOMPARE(UserFile::failureText(UserFile::Failure::TooLarge, 16 * 1024 * 1024),
                 QStringLiteral("文件太大（超过 16 MB），不能读取。"));
        QCOMPARE(UserFile::failureText(UserFile::Failure::TooLarge, 1000),
                 QStringLiteral("文件太大（超过 1000 字节），不能读取。"));
    }
};

QTEST_GUILESS_MAIN(TestUserFile)
#include "TestUserFile.moc"
