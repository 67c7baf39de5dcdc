// The batch tool's import of a large text file into a code book, timed against
// reading the same file: for each size, a GBK file of that many new entries
// (two-character words, six-digit codes) is written, read back (readFile: the
// read and the decoding) and imported in append mode into the book Ci2 of a
// fresh copy of the given qxdb.dat. An import taking longer than the limit is
// given up (the figure then says so).
// Usage: bench_codebook_import QXDB.DAT [LINES...] [--limit SECONDS]
#include "logic/codebook/CodeBookTransfer.h"

#include "platform/Database.h"
#include "platform/GbkText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The n-th entry: a code of six digits and two characters from the common
// range, every pair of (text, code) different.
QString entryLine(int n) {
    const QChar first(char16_t(0x4E00 + n % 5000));
    const QChar second(char16_t(0x4E00 + (n / 5000) % 5000));
    return QStringLiteral("%1  %2%3").arg(100000 + n % 900000).arg(first).arg(second);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s QXDB.DAT [LINES...] [--limit SECONDS]\n", argv[0]);
        return 2;
    }
    std::vector<int> sizes;
    double limitSeconds = 600;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc)
            limitSeconds = std::atof(argv[++i]);
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {10000, 40000, 1100000};
    const QString table = QStringLiteral("Ci2");
    using namespace CodeBookTransfer;

    std::printf("%10s %10s %12s %12s %8s\n", "lines", "file MiB", "read ms", "import ms", "ratio");
    for (int lines : sizes) {
        QTemporaryDir dir;
        const QString book = dir.filePath(QStringLiteral("qxdb.dat"));
        if (!QFile::copy(QString::fromLocal8Bit(argv[1]), book)) {
            std::fprintf(stderr, "cannot copy %s\n", argv[1]);
            return 1;
        }
        const QString path = dir.filePath(QStringLiteral("import.txt"));
        {
            QByteArray bytes;
            for (int n = 0; n < lines; ++n)
                bytes += GbkText::encode(entryLine(n)).value() + "\r\n";
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return 1;
        }
        const double mib = double(QFile(path).size()) / (1024 * 1024);

        QElapsedTimer timer;
        timer.start();
        auto read = readFile(path);
        const double readMs = double(timer.nsecsElapsed()) / 1e6;
        if (!read || int(read->lines.size()) != lines) {
            std::fprintf(stderr, "the file did not read back\n");
            return 1;
        }

        auto db = Database::open(book);
        if (!db)
            return 1;
        // The import runs in a thread of its own so that a slow one can be
        // given up: the process ends when the limit has passed.
        QElapsedTimer importTimer;
        importTimer.start();
        std::atomic<bool> finished{false};
        QString error;
        std::thread watchdog([&] {
            while (!finished && importTimer.elapsed() < qint64(limitSeconds * 1000))
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!finished) {
                std::printf("%10d %10.1f %12.1f %12s %8s\n", lines, mib, readMs, "gave up", "-");
                std::printf("(the import of %d lines was still running after %.0f s)\n", lines,
                            limitSeconds);
                std::fflush(stdout);
                std::_Exit(0);
            }
        });
        auto done = importLines(*db, table, table, read->lines, ImportMode::Append, &error);
        const double importMs = double(importTimer.nsecsElapsed()) / 1e6;
        finished = true;
        watchdog.join();
        if (!done || done->imported != lines) {
            std::fprintf(stderr, "the import failed: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("%10d %10.1f %12.1f %12.1f %8.1f\n", lines, mib, readMs, importMs,
                    importMs / readMs);
        std::fflush(stdout);
    }
    return 0;
}
