/*
 * Entry point of the class-server tool. With "window" as the first argument, it starts a GUI and
 * opens the teacher's results window for a service named by --service or for the default one. It
 * exits with 1 when the account lacks that service. Any other arguments go to the command runner,
 * together with the standard streams.
 */
#include "logic/classroom/ClassroomCommand.h"
#include "logic/classroom/ConnectionSettings.h"
#include "windows/classroom/ClassResultsWindow.h"

#include "platform/DialogService.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

// tessel-classroom: the class server's set-up, joining, upload and report on
// the command line; "window" opens the teacher's window.
int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "window") == 0) {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("tessel-classroom"));
        QString service = Classroom::teacherService();
        const QStringList args = QApplication::arguments();
        const qsizetype at = args.indexOf(QStringLiteral("--service"));
        // at > 0 skips the program name at index 0, and a --service with no following argument is
        // ignored, so the default service stays.
        if (at > 0 && at + 1 < args.size())
            service = args[at + 1];
        if (!Classroom::hasService(service)) {
            QTextStream(stderr) << QStringLiteral(
                                       "本账号还没有接入班级服务器（找不到服务 %1）。"
                                       "请用老师的接入码运行 tessel-classroom join --teacher。\n")
                                       .arg(service);
            return 1;
        }
        DialogService dialogs;
        ClassResultsWindow window(dialogs, Classroom::serviceConninfo(service));
        window.show();
        return QApplication::exec();
    }
    // Console commands use QCoreApplication, so they need no display; mid(1) drops the program
    // name.
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return Classroom::runCommand(QCoreApplication::arguments().mid(1), in, out, err);
}
