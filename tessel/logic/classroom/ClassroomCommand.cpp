/*
 * Implements the tessel-classroom command line. runCommand checks the command name, parses its
 * options against a per-command table, and dispatches to one handler per command. setup and reset
 * work through an administrator session named by --server and print join codes. join stores a join
 * code as a PostgreSQL service and password entry. upload, status and report connect through a
 * stored service. Each handler writes results to out and messages to err, and returns the exit
 * code: 0 on success, 1 on failure, 2 on misuse.
 */
#include "logic/classroom/ClassroomCommand.h"

#include "logic/classroom/ClassList.h"
#include "logic/classroom/ClassReport.h"
#include "logic/classroom/ClassroomSetup.h"
#include "logic/classroom/ClassroomSync.h"
#include "logic/classroom/ConnectionSettings.h"
#include "logic/classroom/Outbox.h"
#include "logic/classroom/PgSession.h"
#include "logic/classroom/Uploader.h"

#include "platform/DataFolders.h"
#include "platform/UserFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <unistd.h>

namespace Classroom {

// Printed to out for an explicit help request. Printed to err, with exit code 2, when the command
// is missing or unknown.
QString usage() {
    return QStringLiteral(
        "用法：tessel-classroom 命令 [选项]\n"
        "\n"
        "老师（在能管理数据库服务器的账号下）：\n"
        "  setup --server 连接串 --class-list 名单.csv [--learner-host 主机] [--learner-port "
        "端口]\n"
        "        [--ca-cert]\n"
        "      在连接串指定的数据库里建立班级：成绩表、权限、老师账号、每个学生一个账号，\n"
        "      并打印每人的接入码（含密码，只显示这一次）。再次运行只添加名单里的新名字。\n"
        "      --ca-cert 表示学生会拿到服务器的 CA 证书，接入码将要求校验服务器证书。\n"
        "  reset --server 连接串 姓名...\n"
        "      给这些学生（或“老师”）换新密码，并打印新的接入码。\n"
        "\n"
        "老师或学生（在自己的账号下）：\n"
        "  join [--teacher] [--ca 证书文件]\n"
        "      从标准输入读入接入码，写进 ~/.pg_service.conf 和 ~/.pgpass（只有本人可读）。\n"
        "      --teacher 用于老师的接入码。\n"
        "\n"
        "学生：\n"
        "  upload [--all] [--data-folder 目录]\n"
        "      把本机还没送出的成绩送到班级服务器（tessel 平时会自动送）。\n"
        "      --all 把本机记下的成绩全部重送一遍（服务器上不会重复）。\n"
        "  status [--data-folder 目录]\n"
        "      显示接入的服务器、等待送出的成绩条数，并试着连接。\n"
        "\n"
        "老师：\n"
        "  report [--csv]\n"
        "      打印班级成绩表（每个学生每项练习一行：最近一次、最好成绩、趋势）。\n"
        "  window\n"
        "      打开“班级成绩”窗口。\n"
        "\n"
        "连接串是 PostgreSQL 的写法，例如 \"host=/var/run/postgresql dbname=class3\" 或\n"
        "\"host=192.168.1.10 dbname=class3 user=postgres\"；密码请放在 ~/.pgpass 里。\n"
        "report、window、upload 和 status 也接受 --service 名称，使用别的服务名。\n");
}

namespace {

// The result of one parse. A repeated valued option keeps its last value, because the hash insert
// replaces the earlier one. error holds the first problem, and parsing stops there.
struct Options {
    QHash<QString, QString> values;
    QSet<QString> flags;
    QStringList positional;
    QString error;

    QString value(const QString& name) const { return values.value(name); }
    // Also true for a valued option given with an empty value, so "--learner-host=" counts as
    // given, with an empty text.
    bool has(const QString& name) const { return flags.contains(name) || values.contains(name); }
};

// Valued options accept "--name value" and "--name=value". Flags accept only a bare "--name";
// "--all=1" is refused as an unknown option. The word after a valued option is always taken as its
// value, even when it starts with "--". Anything not starting with "--" is positional.
Options parseOptions(const QStringList& args, const QStringList& valued, const QStringList& flags) {
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        if (!arg.startsWith(QStringLiteral("--"))) {
            o.positional << arg;
            continue;
        }
        QString value;
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const bool inlineValue = eq > 0;
        if (inlineValue) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
        }
        const QString name = arg.mid(2);
        if (flags.contains(name) && !inlineValue) {
            o.flags.insert(name);
        } else if (valued.contains(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) {
                    o.error = QStringLiteral("选项 %1 后面缺少内容。").arg(arg);
                    return o;
                }
                value = args[++i];
            }
            o.values.insert(name, value);
        } else {
            o.error = QStringLiteral("不认识的选项：%1").arg(arg);
            return o;
        }
    }
    return o;
}

// The connection the teacher's accounts and learners use: where the
// administrator's connection went unless told otherwise.
ConnectionSettings accountSettings(const PgSession& admin, const Options& o,
                                   const QString& database, const IssuedAccount& account) {
    // Any given --learner-host or --learner-port wins, even an empty one. The SSL mode is then
    // chosen from the final host and from whether --ca-cert was given.
    ConnectionSettings s;
    s.host = o.has(QStringLiteral("learner-host")) ? o.value(QStringLiteral("learner-host"))
                                                   : admin.host();
    s.port = o.has(QStringLiteral("learner-port")) ? o.value(QStringLiteral("learner-port"))
                                                   : admin.port();
    s.dbname = database;
    s.user = account.role;
    s.password = account.password;
    s.sslmode = chooseSslMode(s.host, o.has(QStringLiteral("ca-cert")));
    return s;
}

void printAccounts(QTextStream& out, const PgSession& admin, const Options& o,
                   const QString& database, const std::optional<IssuedAccount>& teacher,
                   const std::vector<IssuedAccount>& learners) {
    // The warning comes first, because the passwords are not shown again.
    out << QStringLiteral("下面的接入码里含有密码，只显示这一次：请马上分发或妥善保存。\n");
    if (teacher) {
        out << QStringLiteral("\n老师（账号 %1）：\n").arg(teacher->role);
        out << joinCode(accountSettings(admin, o, database, *teacher)) << '\n';
    }
    if (!learners.empty()) {
        out << QStringLiteral("\n学生（姓名、账号、接入码，以制表符分隔）：\n");
        for (const IssuedAccount& a : learners)
            out << a.name << '\t' << a.role << '\t'
                << joinCode(accountSettings(admin, o, database, a)) << '\n';
    }
    // The local-host hint appears only when the administrator's own host was reused and
    // isLocalHost accepts it. An empty host is shown as localhost.
    const QString host = o.has(QStringLiteral("learner-host"))
                             ? o.value(QStringLiteral("learner-host"))
                             : admin.host();
    if (!o.has(QStringLiteral("learner-host")) && isLocalHost(host))
        out << QStringLiteral("\n注意：接入码里的服务器地址是 %1，只有在服务器这台机器上才能用；"
                              "学生在别的机器上练习时，请加 --learner-host 服务器的名字或地址。\n")
                   .arg(host.isEmpty() ? QStringLiteral("localhost") : host);
    // The reminder names --ca only when --ca-cert was given, since join refuses a code that asks
    // for verification unless a CA file is supplied.
    out << QStringLiteral("\n每人在自己的账号下运行 tessel-classroom join%1，粘贴自己的接入码。\n")
               .arg(o.has(QStringLiteral("ca-cert")) ? QStringLiteral(" --ca 服务器的CA证书文件")
                                                     : QString());
}

// Returns nullptr after printing the reason, both when --server is missing and when the connection
// fails.
std::unique_ptr<PgSession> adminSession(const Options& o, QTextStream& err) {
    if (o.value(QStringLiteral("server")).isEmpty()) {
        err << QStringLiteral("请用 --server 给出管理员连接数据库的连接串，例如 "
                              "--server \"host=/var/run/postgresql dbname=class3\"。\n");
        return nullptr;
    }
    Problem problem;
    auto session = PgSession::open(o.value(QStringLiteral("server")), &problem);
    if (!session)
        err << problem.fullText() << '\n';
    return session;
}

void explainAdminProblem(const Problem& problem, QTextStream& err) {
    err << problem.fullText() << '\n';
    if (problem.kind == Failure::Denied)
        err << QStringLiteral("建立班级需要能创建角色和模式的管理员账号（例如 postgres）。\n");
}

int setup(const Options& o, QTextStream& out, QTextStream& err) {
    // The class list is read and checked before any connection, so a bad list never reaches the
    // server.
    if (o.value(QStringLiteral("class-list")).isEmpty()) {
        err << QStringLiteral("请用 --class-list 给出班级名单（CSV 文件，第一列是姓名）。\n");
        return 2;
    }
    QString error;
    const auto names = ClassList::read(o.value(QStringLiteral("class-list")), &error);
    if (!names) {
        err << error << '\n';
        return 1;
    }
    auto admin = adminSession(o, err);
    if (!admin)
        return 1;
    Problem problem;
    const auto outcome = ClassroomSetup::run(*admin, *names, &problem);
    if (!outcome) {
        explainAdminProblem(problem, err);
        return 1;
    }
    out << QStringLiteral("班级已就绪：数据库 %1，班级代号 %2，老师账号 %3。\n")
               .arg(outcome->database, outcome->classTag, outcome->teacherRole);
    out << QStringLiteral("本次新建 %1 个学生账号").arg(outcome->learners.size());
    // On a rerun, only new accounts come back with passwords. Names already in the class are
    // listed as untouched.
    if (!outcome->alreadyThere.isEmpty())
        out << QStringLiteral("；已在班级里、未改动的名字：%1")
                   .arg(outcome->alreadyThere.join(QStringLiteral("、")));
    out << QStringLiteral("。\n");
    // Nothing is printed when the run created neither a teacher nor a learner account.
    if (outcome->teacher || !outcome->learners.empty())
        printAccounts(out, *admin, o, outcome->database, outcome->teacher, outcome->learners);
    return 0;
}

int reset(const Options& o, QTextStream& out, QTextStream& err) {
    if (o.positional.isEmpty()) {
        err << QStringLiteral("请给出要换密码的学生姓名（老师的账号写“老师”）。\n");
        return 2;
    }
    auto admin = adminSession(o, err);
    if (!admin)
        return 1;
    Problem problem;
    // An empty result means all names failed. Entries whose name equals teacherName are split out
    // below so they print under the teacher heading.
    const auto issued = ClassroomSetup::resetPasswords(*admin, o.positional, &problem);
    if (!issued) {
        explainAdminProblem(problem, err);
        return 1;
    }
    QSqlQuery q;
    QString database;
    // If this query gives no row, database stays empty and the join codes are printed with it.
    if (admin->exec(q, QStringLiteral("SELECT current_database()"), {}, &problem) && q.next())
        database = q.value(0).toString();
    // Releasing the query here, as elsewhere before a session is dropped or reused, stops it from
    // holding a result set tied to the session.
    q = QSqlQuery();
    std::optional<IssuedAccount> teacher;
    std::vector<IssuedAccount> learners;
    for (const IssuedAccount& a : *issued) {
        if (a.name == ClassroomSetup::teacherName())
            teacher = a;
        else
            learners.push_back(a);
    }
    out << QStringLiteral("已换新密码，旧的接入码不能再用。\n");
    printAccounts(out, *admin, o, database, teacher, learners);
    return 0;
}

// Copies the teacher's CA certificate to ~/.postgresql/, where it stays
// readable by its owner.
std::optional<QString> installCaCertificate(const QString& from, const QString& service,
                                            QString* error) {
    // The copy is named after the service, so the teacher and learner services can each hold their
    // own certificate. An earlier copy is overwritten.
    const QString folder = QDir::homePath() + QStringLiteral("/.postgresql");
    const QString to = folder + QLatin1Char('/') + service + QStringLiteral("-ca.crt");
    // A certificate file is a few kilobytes.
    QString why;
    const auto read = UserFile::read(from, 1024 * 1024, nullptr, &why);
    if (!read) {
        *error = QStringLiteral("无法读取证书文件 %1：%2").arg(from, why);
        return std::nullopt;
    }
    const QByteArray& pem = *read;
    // Only the presence of a PEM certificate marker is checked. The bytes are written unchanged.
    if (!pem.contains("-----BEGIN CERTIFICATE-----")) {
        *error = QStringLiteral("%1 不是 PEM 格式的证书文件。").arg(from);
        return std::nullopt;
    }
    // If mkpath fails, that failure shows up as the open error below.
    QDir().mkpath(folder);
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        target.write(pem) != pem.size()) {
        *error = QStringLiteral("无法写入 %1：%2").arg(to, target.errorString());
        return std::nullopt;
    }
    // The absolute path is stored as sslrootcert, so the setting does not depend on the working
    // directory.
    return QFileInfo(to).absoluteFilePath();
}

int join(const Options& o, QTextStream& in, QTextStream& out, QTextStream& err) {
    const QString service = o.has(QStringLiteral("teacher")) ? teacherService() : learnerService();
    // The prompt goes to err and only when stdin is a terminal, so a piped code runs silently.
    // Only the first line is read.
    if (isatty(STDIN_FILENO)) {
        err << QStringLiteral("请粘贴接入码，然后按回车：\n");
        err.flush();
    }
    const QString line = in.readLine();
    QString error;
    auto settings = parseJoinCode(line, &error);
    if (!settings) {
        err << error << '\n';
        return 1;
    }
    const QString ca = o.value(QStringLiteral("ca"));
    if (!ca.isEmpty()) {
        const auto installed = installCaCertificate(ca, service, &error);
        if (!installed) {
            err << error << '\n';
            return 1;
        }
        // With a CA file, certificate checking is forced: a verify-ca mode from the code is kept
        // and any other mode becomes verify-full. Without a CA file, a code that asks for
        // verification is refused before anything is written.
        settings->sslrootcert = *installed;
        if (settings->sslmode != QStringLiteral("verify-ca"))
            settings->sslmode = QStringLiteral("verify-full");
    } else if (settings->sslmode.startsWith(QStringLiteral("verify"))) {
        err << QStringLiteral(
            "这个接入码要求校验服务器证书：请用 --ca 给出老师发的 CA 证书文件。\n");
        return 1;
    }
    // The service entry is written before the password. If writePassword fails, the service entry
    // already written stays.
    if (!writeService(service, *settings, &error) || !writePassword(*settings, &error)) {
        err << error << '\n';
        return 1;
    }
    out << QStringLiteral("接入设置已保存：服务 %1（%2），密码在 %3（只有本人可读）。\n")
               .arg(service, serviceFilePath(), passFilePath());
    Problem problem;
    // The test connection comes after saving, so the settings stay even when it fails. The exit
    // code is 1 in that case.
    auto session = PgSession::open(serviceConninfo(service), &problem);
    QSqlQuery q;
    if (session && session->exec(q, QStringLiteral("SELECT session_user"), {}, &problem) &&
        q.next()) {
        out << QStringLiteral("已连上班级服务器，账号 %1。\n").arg(q.value(0).toString());
        return 0;
    }
    q = QSqlQuery();
    err << QStringLiteral("现在还连不上班级服务器：") << problem.fullText() << '\n'
        << QStringLiteral("设置已保存，服务器能用时成绩会自动送去。\n");
    return 1;
}

QString dataFolder(const Options& o) {
    const QString given = o.value(QStringLiteral("data-folder"));
    // A given folder gets a trailing slash. Without one, the user's tessel data folder is used.
    return given.isEmpty() ? DataFolders::userDataFolder(QStringLiteral("tessel"))
                           : DataFolders::withTrailingSlash(given);
}

QString serviceOption(const Options& o, const QString& fallback) {
    const QString given = o.value(QStringLiteral("service"));
    return given.isEmpty() ? fallback : given;
}

bool requireService(const QString& service, QTextStream& err) {
    if (hasService(service))
        return true;
    err << QStringLiteral("本账号还没有接入班级服务器（找不到服务 %1）。"
                          "请用老师发的接入码运行 tessel-classroom join。\n")
               .arg(service);
    return false;
}

int upload(const Options& o, QTextStream& out, QTextStream& err) {
    const QString service = serviceOption(o, learnerService());
    if (!requireService(service, err))
        return 1;
    const QString path = Outbox::fileName(dataFolder(o));
    // --all marks every recorded result as unsent. The outbox opened here is closed at the end of
    // this block, before uploadPending opens the same file by path.
    if (o.has(QStringLiteral("all"))) {
        QString error;
        auto outbox = Outbox::open(path, &error);
        if (!outbox || !outbox->markAllUnsent(&error)) {
            err << failureMessage(Failure::Outbox) << QStringLiteral("（详情：") << error
                << QStringLiteral("）\n");
            return 1;
        }
    }
    const UploadOutcome outcome = uploadPending(path, serviceConninfo(service));
    out << QStringLiteral("本次送出 %1 条成绩，还有 %2 条等待送出。\n")
               .arg(outcome.sent)
               .arg(outcome.waiting);
    // Refused results are printed even when the upload also failed. The exit code depends only on
    // outcome.problem.
    if (!outcome.refused.isEmpty())
        out << ClassroomSync::refusedText(outcome.refused) << '\n';
    if (outcome.problem) {
        err << outcome.problem.fullText() << '\n';
        return 1;
    }
    return 0;
}

int status(const Options& o, QTextStream& out, QTextStream& err) {
    const QString service = serviceOption(o, learnerService());
    if (!requireService(service, err))
        return 1;
    // Empty host, port and SSL mode are shown as libpq's defaults: the local machine, 5432 and
    // prefer.
    if (const auto s = readService(service))
        out << QStringLiteral("班级服务器：%1，端口 %2，数据库 %3，账号 %4，加密方式 %5\n")
                   .arg(s->host.isEmpty() ? QStringLiteral("本机") : s->host,
                        s->port.isEmpty() ? QStringLiteral("5432") : s->port, s->dbname, s->user,
                        s->sslmode.isEmpty() ? QStringLiteral("prefer") : s->sslmode);
    QString error;
    auto outbox = Outbox::open(Outbox::fileName(dataFolder(o)), &error);
    // If the outbox cannot be opened, the local counts are skipped silently and the connection
    // test still runs.
    if (outbox) {
        out << QStringLiteral("本机等待送出的成绩：%1 条\n").arg(outbox->pendingCount());
        const auto refused = outbox->refused(&error);
        if (refused && !refused->empty()) {
            out << QStringLiteral("被班级服务器拒收、只留在本机的成绩：%1 条\n")
                       .arg(refused->size());
            for (const RefusedRow& r : *refused)
                out << QStringLiteral("  %1  %2：%3\n")
                           .arg(r.row.startTime, r.row.frmName, r.reason);
        }
    }
    // The outbox is released before the connection test. The count below includes only the rows
    // this account can see on the server.
    outbox.reset();
    Problem problem;
    auto session = PgSession::open(serviceConninfo(service), &problem);
    QSqlQuery q;
    if (session &&
        session->exec(q, QStringLiteral("SELECT count(*) FROM tessel_classroom.results"), {},
                      &problem) &&
        q.next()) {
        out << QStringLiteral("已连上；服务器上有本账号的成绩 %1 条。\n").arg(q.value(0).toInt());
        return 0;
    }
    q = QSqlQuery();
    err << problem.fullText() << '\n';
    return 1;
}

int report(const Options& o, QTextStream& out, QTextStream& err) {
    const QString service = serviceOption(o, teacherService());
    if (!requireService(service, err))
        return 1;
    Problem problem;
    auto session = PgSession::open(serviceConninfo(service), &problem);
    const auto rows = session ? ClassReport::fetch(*session, &problem) : std::nullopt;
    // Refused results are fetched only after the table arrived, and both steps share one problem.
    // The session is closed before anything is printed.
    const auto refused = rows ? ClassReport::fetchRefused(*session, &problem) : std::nullopt;
    session.reset();
    if (!rows || !refused) {
        err << problem.fullText() << '\n';
        return 1;
    }
    if (o.has(QStringLiteral("csv"))) {
        // The text of the bytes loses their byte-order mark; the stream
        // writes it back as the three bytes a spreadsheet program looks for.
        out << QChar(QChar::ByteOrderMark) << QString::fromUtf8(ClassReport::csv(*rows));
    } else {
        // The refused results follow the terminal table. They are not part of the CSV output.
        out << ClassReport::text(*rows) << ClassReport::refusedText(*refused);
    }
    return 0;
}

} // namespace

int runCommand(const QStringList& arguments, QTextStream& in, QTextStream& out, QTextStream& err) {
    // With no arguments, usage goes to err with exit code 2. An explicit help request prints to
    // out with exit code 0.
    if (arguments.isEmpty() || arguments[0] == QStringLiteral("help") ||
        arguments[0] == QStringLiteral("--help") || arguments[0] == QStringLiteral("-h")) {
        (arguments.isEmpty() ? err : out) << usage();
        return arguments.isEmpty() ? 2 : 0;
    }
    const QString command = arguments[0];
    const QStringList rest = arguments.mid(1);
    struct Shape {
        QStringList valued;
        QStringList flags;
        bool positional;
    };
    // Lists the valued options and flags each command accepts, and whether it takes positional
    // arguments; only reset does, for the names. Commands not listed here are rejected before
    // dispatch, so the final fallback below can only be report.
    static const QHash<QString, Shape> shapes{
        {QStringLiteral("setup"),
         {{QStringLiteral("server"), QStringLiteral("class-list"), QStringLiteral("learner-host"),
           QStringLiteral("learner-port")},
          {QStringLiteral("ca-cert")},
          false}},
        {QStringLiteral("reset"),
         {{QStringLiteral("server"), QStringLiteral("learner-host"),
           QStringLiteral("learner-port")},
          {QStringLiteral("ca-cert")},
          true}},
        {QStringLiteral("join"), {{QStringLiteral("ca")}, {QStringLiteral("teacher")}, false}},
        {QStringLiteral("upload"),
         {{QStringLiteral("data-folder"), QStringLiteral("service")},
          {QStringLiteral("all")},
          false}},
        {QStringLiteral("status"),
         {{QStringLiteral("data-folder"), QStringLiteral("service")}, {}, false}},
        {QStringLiteral("report"), {{QStringLiteral("service")}, {QStringLiteral("csv")}, false}},
    };
    if (!shapes.contains(command)) {
        err << QStringLiteral("不认识的命令：%1\n\n").arg(command) << usage();
        return 2;
    }
    const Shape& shape = shapes[command];
    const Options o = parseOptions(rest, shape.valued, shape.flags);
    // A parse error takes precedence. Otherwise positional words given to a command that takes
    // none are reported as surplus arguments, all on one line.
    if (!o.error.isEmpty() || (!shape.positional && !o.positional.isEmpty())) {
        err << (o.error.isEmpty()
                    ? QStringLiteral("多余的参数：%1").arg(o.positional.join(QLatin1Char(' ')))
                    : o.error)
            << QStringLiteral("\n运行 tessel-classroom help 查看用法。\n");
        return 2;
    }
    if (command == QStringLiteral("setup"))
        return setup(o, out, err);
    if (command == QStringLiteral("reset"))
        return reset(o, out, err);
    if (command == QStringLiteral("join"))
        return join(o, in, out, err);
    if (command == QStringLiteral("upload"))
        return upload(o, out, err);
    if (command == QStringLiteral("status"))
        return status(o, out, err);
    return report(o, out, err);
}

} // namespace Classroom
