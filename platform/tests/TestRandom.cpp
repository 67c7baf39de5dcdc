/*
 * Checks the platform random sources. Equal seeds must repeat the same sequence, with every value
 * in [0, 1). A script must give back its values in order while counting what remains. Drawing past
 * the end of a script must abort the process.
 */
#include "platform/Random.h"

#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

class TestRandom : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seededSourcesRepeatTheirSequence() {
        SeededRandom a(42);
        SeededRandom b(42);
        for (int i = 0; i < 100; ++i) {
            const double r = a.next();
            QCOMPARE(b.next(), r);
            QVERIFY(r >= 0.0 && r < 1.0);
        }
    }

    void aScriptGivesItsValuesInTurn() {
        ScriptedRandom script({0.25, 0.0, 0.999});
        QCOMPARE(script.remaining(), size_t(3));
        QCOMPARE(script.next(), 0.25);
        QCOMPARE(script.next(), 0.0);
        QCOMPARE(script.next(), 0.999);
        QCOMPARE(script.remaining(), size_t(0));
    }

    void aScriptThatRunsDryEndsTheTest() {
        // In a child process: the fatal message ends it at once, where a
        // repeated value could have kept a draw looping.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The default handler is restored so the fatal message goes to stderr and aborts,
            // whatever handler Qt Test installed.
            qInstallMessageHandler(nullptr);
            // stderr is sent to /dev/null so the expected fatal message stays out of the test log.
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDERR_FILENO);
            ScriptedRandom script({0.5});
            script.next();
            script.next();
            // This line is reached only if the second next() did not abort. The child then exits
            // normally, and the WIFSIGNALED check fails.
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGABRT);
    }
};

QTEST_GUILESS_MAIN(TestRandom)
#include "TestRandom.moc"
