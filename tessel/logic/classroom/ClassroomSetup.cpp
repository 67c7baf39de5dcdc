/*
 * Sets up a class in a PostgreSQL database through an administrator's session, and resets its
 * passwords. run works in one transaction: it executes the schema statements, then
 * addResultChecks, then reads or makes the class tag. From that tag it derives the group, teacher
 * and learner role names, creates whichever roles are missing, grants rights, and registers new
 * learners numbered after the highest list number. resetPasswords looks up each name's role and
 * gives it a new generated password, also in one transaction. Role and database names reach SQL
 * only through the server's format() via runFormatted, and refusalReason maps a server error text
 * back to the reason of the check it names.
 */
#include "logic/classroom/ClassroomSetup.h"

#include <QRandomGenerator>
#include <QSqlQuery>

#include <span>

namespace Classroom {

// Every statement in this file spells out this same schema name literally, so the two must stay
// equal.
QString Schema::name() {
    return QStringLiteral("tessel_classroom");
}

namespace ClassroomSetup {

// resetPasswords compares each requested name with this one, so a name equal to it always resets
// the teacher's password, never a learner's.
QString teacherName() {
    return QStringLiteral("老师");
}

namespace {

// Each character is drawn independently from the system generator; bounded(n) yields 0 to n-1, so
// every character of alphabet is equally likely. The alphabet must not be empty.
QString randomText(int length, QStringView alphabet) {
    QString text;
    text.reserve(length);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        text += alphabet.at(random->bounded(int(alphabet.size())));
    return text;
}

// Letters and digits that cannot be mistaken for one another on a slip.
constexpr QStringView passwordAlphabet =
    u"ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";

// Run in this order inside run's transaction. Each statement tolerates an existing object (IF NOT
// EXISTS, OR REPLACE, DROP IF EXISTS), so set-up can run again on an existing class. SET LOCAL
// lasts only until that transaction ends. The generated columns are null unless the text has the
// expected shape: correctness "95%" gives 95, while "abc" gives null. The lock comes last and
// conflicts with itself, so a second set-up waits there until the first commits.
const char* const schemaStatements[] = {
    // Re-running set-up drops policies that may not exist yet; no need to
    // hear about it.
    "SET LOCAL client_min_messages = warning",
    "CREATE SCHEMA IF NOT EXISTS tessel_classroom",
    "REVOKE ALL ON SCHEMA tessel_classroom FROM PUBLIC",
    "CREATE TABLE IF NOT EXISTS tessel_classroom.class_info ("
    " key text PRIMARY KEY,"
    " value text NOT NULL)",
    "CREATE TABLE IF NOT EXISTS tessel_classroom.learners ("
    " role_name text PRIMARY KEY,"
    " display_name text NOT NULL UNIQUE,"
    " list_no integer NOT NULL UNIQUE,"
    " created_at timestamptz NOT NULL DEFAULT now())",
    "CREATE TABLE IF NOT EXISTS tessel_classroom.results ("
    " result_id uuid PRIMARY KEY,"
    " learner text NOT NULL DEFAULT session_user,"
    " frm_name text NOT NULL CHECK (length(frm_name) BETWEEN 1 AND 100),"
    " start_time text NOT NULL CHECK (length(start_time) <= 40),"
    " user_time text NOT NULL CHECK (length(user_time) <= 20),"
    " correctness text NOT NULL CHECK (length(correctness) <= 20),"
    " type_speed text NOT NULL CHECK (length(type_speed) <= 20),"
    " validity text NOT NULL CHECK (length(validity) <= 20),"
    " stored_at timestamptz NOT NULL,"
    " received_at timestamptz NOT NULL DEFAULT now(),"
    " correctness_pct integer GENERATED ALWAYS AS (CASE WHEN correctness ~ '^[0-9]{1,6}%$'"
    "  THEN rtrim(correctness, '%')::integer END) STORED,"
    " type_speed_cpm integer GENERATED ALWAYS AS (CASE WHEN type_speed ~ '^[0-9]{1,9}$'"
    "  THEN type_speed::integer END) STORED,"
    " validity_cpm integer GENERATED ALWAYS AS (CASE WHEN validity ~ '^[0-9]{1,9}$'"
    "  THEN validity::integer END) STORED)",
    ("CREATE INDEX IF NOT EXISTS results_by_learner"
     " ON tessel_classroom.results (learner, frm_name, stored_at)"),
    "ALTER TABLE tessel_classroom.results ENABLE ROW LEVEL SECURITY",
    // The time a result arrived is the server's, whoever inserts it.
    "CREATE OR REPLACE FUNCTION tessel_classroom.stamp_received() RETURNS trigger"
    " LANGUAGE plpgsql AS $$ BEGIN NEW.received_at := now(); RETURN NEW; END $$",
    "DROP TRIGGER IF EXISTS results_received_at ON tessel_classroom.results",
    "CREATE TRIGGER results_received_at BEFORE INSERT ON tessel_classroom.results"
    " FOR EACH ROW EXECUTE FUNCTION tessel_classroom.stamp_received()",
    // Results the server refused, reported by the learner's program so that
    // the teacher sees them: what the result was and why it was refused.
    "CREATE TABLE IF NOT EXISTS tessel_classroom.refused_results ("
    " result_id uuid PRIMARY KEY,"
    " learner text NOT NULL DEFAULT session_user,"
    " frm_name text NOT NULL CHECK (length(frm_name) <= 100),"
    " reason text NOT NULL CHECK (length(reason) <= 200),"
    " stored_at text NOT NULL CHECK (length(stored_at) <= 40),"
    " refused_at timestamptz NOT NULL DEFAULT now())",
    "ALTER TABLE tessel_classroom.refused_results ENABLE ROW LEVEL SECURITY",
    "REVOKE ALL ON ALL TABLES IN SCHEMA tessel_classroom FROM PUBLIC",
    // Serialises two set-ups of one class.
    "LOCK TABLE tessel_classroom.learners IN EXCLUSIVE MODE",
};

// What a result must be to count: the server refuses a row that fails one of
// these, and the class table only ever sees rows that passed. A speed is
// characters a minute; no one types more than 1,000 in a minute, and the
// effective speed (the right ones) is never above the typing speed. The time
// a result was stored may be ahead of the server's clock by a few minutes
// (clocks differ); its start time, local time of the learner's machine, by a
// day at most (time zones).
struct ResultCheck {
    // The constraint's name; refusalReason looks for it in the server's error text.
    const char* name;
    // An SQL boolean over one results row. It is spliced into ALTER TABLE and DELETE statements,
    // so it must be a fixed text, never input.
    const char* condition;
    // Stored in refused_results.reason, whose column allows at most 200 characters.
    const char* reason; // for the learner and the teacher
};

// Each condition tests the text's shape before casting, so malformed text yields false instead of
// a cast error. For example, correctness "101%" matches the pattern but fails <= 100, and "abc"
// fails the pattern. user_time "12.5" passes, while "1441" fails. type_speed "900" with validity
// "950" fails because validity exceeds type_speed.
const ResultCheck resultChecks[] = {
    {"results_correctness_range",
     "CASE WHEN correctness ~ '^[0-9]{1,3}%$' THEN rtrim(correctness, '%')::integer <= 100"
     " ELSE false END",
     "正确率不在 0% 到 100% 之间"},
    {"results_speed_range",
     "CASE WHEN type_speed ~ '^[0-9]{1,4}$' AND validity ~ '^[0-9]{1,4}$'"
     " THEN type_speed::integer <= 1000 AND validity::integer <= type_speed::integer"
     " ELSE false END",
     "速度超出了打字能达到的范围（每分钟最多 1000 字，有效速度不超过打字速度）"},
    {"results_user_time_range",
     "CASE WHEN user_time ~ '^[0-9]{1,4}(\\.[0-9]{1,2})?$' THEN user_time::numeric <= 1440"
     " ELSE false END",
     "用时不在 0 到 1440 分钟之间"},
    {"results_start_time_past",
     "CASE WHEN start_time ~ '^[0-9]{4}[/-][0-9]{1,2}[/-][0-9]{1,2} +[0-9]{1,2}:[0-9]{2}:[0-9]{2}$'"
     " THEN to_timestamp(start_time, 'YYYY/MM/DD HH24:MI:SS') <= received_at + interval '1 day'"
     " ELSE false END",
     "开始时间的格式不对，或者在将来（本机的时钟可能不对）"},
    {"results_stored_at_past", "stored_at <= received_at + interval '10 minutes'",
     "保存时间在将来（本机的时钟可能不对）"},
};

// The reasons of the checks the table itself has always had.
const ResultCheck columnChecks[] = {
    {"results_frm_name_check", "", "练习名称是空的，或者超过 100 个字"},
    {"results_start_time_check", "", "开始时间太长"},
    {"results_user_time_check", "", "用时太长"},
    {"results_correctness_check", "", "正确率太长"},
    {"results_type_speed_check", "", "打字速度太长"},
    {"results_validity_check", "", "有效速度太长"},
};

// Adds the checks to a class made by an earlier version as well. A row that
// fails a check (one a learner forged before the checks existed) moves to
// refused_results with the check's reason, so that every row left passes.
bool addResultChecks(PgSession& s, Problem* problem) {
    // For each check, in order: drop any constraint of that name so a changed condition replaces
    // it; add it NOT VALID so new inserts are checked but existing rows are not yet; move failing
    // rows to refused_results; then VALIDATE. The validation now succeeds only because the move
    // ran first. A row failing two checks moves under the first check's reason. left() keeps
    // frm_name within refused_results' limit. ON CONFLICT drops a row whose id is already refused
    // without adding a second refusal. The first failing statement ends the loop, and rollback is
    // left to the caller's transaction.
    for (const ResultCheck& check : resultChecks) {
        const QString name = QString::fromLatin1(check.name);
        const QString condition = QString::fromLatin1(check.condition);
        if (!s.exec(QStringLiteral("ALTER TABLE tessel_classroom.results DROP CONSTRAINT IF "
                                   "EXISTS %1")
                        .arg(name),
                    {}, problem) ||
            !s.exec(QStringLiteral("ALTER TABLE tessel_classroom.results ADD CONSTRAINT %1 "
                                   "CHECK (%2) NOT VALID")
                        .arg(name, condition),
                    {}, problem) ||
            !s.exec(QStringLiteral("WITH moved AS (DELETE FROM tessel_classroom.results "
                                   "WHERE NOT (%1) RETURNING result_id, learner, frm_name, "
                                   "stored_at) INSERT INTO tessel_classroom.refused_results "
                                   "(result_id, learner, frm_name, reason, stored_at) SELECT "
                                   "result_id, learner, left(frm_name, 100), CAST(? AS text), "
                                   "CAST(stored_at AS text) FROM moved "
                                   "ON CONFLICT (result_id) DO NOTHING")
                        .arg(condition),
                    {QString::fromUtf8(check.reason)}, problem) ||
            !s.exec(QStringLiteral("ALTER TABLE tessel_classroom.results VALIDATE CONSTRAINT %1")
                        .arg(name),
                    {}, problem))
            return false;
    }
    return true;
}

// Statements with role or database names: the server quotes the names (format
// with %I, values with %L), the program never splices them.
struct Rights {
    const char* format;
    // grantRights reads the codes this way: 0 takes no names, 1 the group, 2 the group then the
    // teacher, -2 the teacher only, -1 the database then both roles, and -3 the database then the
    // group.
    int names; // how many of (group, teacher) the statement takes, in order
};

// Run in order. Each CREATE POLICY follows a DROP POLICY IF EXISTS, so a rerun replaces a policy
// rather than failing on it. Learners may insert only the listed columns, so learner comes from
// its session_user default and received_at from the trigger. The policies then compare learner
// with session_user, so a learner reads and adds only rows under its own login.
const Rights rightsStatements[] = {
    {"GRANT CONNECT ON DATABASE %I TO %I, %I", -1},
    // Every role may make temporary tables in a database unless told not to;
    // a learner has no use for them.
    {"REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC, %I", -3},
    {"GRANT USAGE ON SCHEMA tessel_classroom TO %I, %I", 2},
    {"GRANT SELECT ON tessel_classroom.results TO %I", 1},
    {"GRANT INSERT (result_id, frm_name, start_time, user_time, correctness, type_speed,"
     " validity, stored_at) ON tessel_classroom.results TO %I",
     1},
    {"GRANT SELECT ON tessel_classroom.results, tessel_classroom.learners TO %I", -2},
    {"DROP POLICY IF EXISTS learners_read_own ON tessel_classroom.results", 0},
    {"CREATE POLICY learners_read_own ON tessel_classroom.results FOR SELECT TO %I"
     " USING (learner = session_user)",
     1},
    {"DROP POLICY IF EXISTS learners_add_own ON tessel_classroom.results", 0},
    {"CREATE POLICY learners_add_own ON tessel_classroom.results FOR INSERT TO %I"
     " WITH CHECK (learner = session_user)",
     1},
    {"DROP POLICY IF EXISTS teacher_reads_all ON tessel_classroom.results", 0},
    {"CREATE POLICY teacher_reads_all ON tessel_classroom.results FOR SELECT TO %I"
     " USING (true)",
     -2},
    // Refusals: a learner reports and reads its own, the teacher reads all.
    {"GRANT SELECT, INSERT (result_id, frm_name, reason, stored_at)"
     " ON tessel_classroom.refused_results TO %I",
     1},
    {"GRANT SELECT ON tessel_classroom.refused_results TO %I", -2},
    {"DROP POLICY IF EXISTS learners_read_own ON tessel_classroom.refused_results", 0},
    {"CREATE POLICY learners_read_own ON tessel_classroom.refused_results FOR SELECT TO %I"
     " USING (learner = session_user)",
     1},
    {"DROP POLICY IF EXISTS learners_add_own ON tessel_classroom.refused_results", 0},
    {"CREATE POLICY learners_add_own ON tessel_classroom.refused_results FOR INSERT TO %I"
     " WITH CHECK (learner = session_user)",
     1},
    {"DROP POLICY IF EXISTS teacher_reads_all ON tessel_classroom.refused_results", 0},
    {"CREATE POLICY teacher_reads_all ON tessel_classroom.refused_results FOR SELECT TO %I"
     " USING (true)",
     -2},
};

// Asks the server to fill a format() template, then runs the statement.
bool runFormatted(PgSession& s, const QString& format, const QVariantList& arguments,
                  Problem* problem) {
    // Adds one text placeholder per argument. With two names the query is "SELECT format(CAST(? AS
    // text), CAST(? AS text), CAST(? AS text))", bound to the template and then the names.
    QString placeholders;
    for (qsizetype i = 0; i < arguments.size(); ++i)
        placeholders += QStringLiteral(", CAST(? AS text)");
    QSqlQuery q;
    if (!s.exec(q,
                QStringLiteral("SELECT format(CAST(? AS text)") + placeholders + QLatin1Char(')'),
                QVariantList{format} + arguments, problem) ||
        !q.next())
        return false;
    // The server's filled-in statement, with the names already quoted.
    const QString statement = q.value(0).toString();
    // Replaces the query with an empty one, which finishes its result before the session runs the
    // next statement.
    q = QSqlQuery();
    return s.exec(statement, {}, problem);
}

// Returns nullopt only when the query fails, with problem filled by exec. A query that returns no
// row gives a null QVariant, which classTag and resetPasswords treat as "not found".
std::optional<QVariant> scalar(PgSession& s, const QString& sql, const QVariantList& values,
                               Problem* problem) {
    QSqlQuery q;
    if (!s.exec(q, sql, values, problem))
        return std::nullopt;
    return q.next() ? q.value(0) : QVariant();
}

// Returns false on a failed query; *exists is written only on success.
bool roleExists(PgSession& s, const QString& role, Problem* problem, bool* exists) {
    const auto found = scalar(s, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"),
                              {role}, problem);
    if (!found)
        return false;
    *exists = found->toInt() > 0;
    return true;
}

// The class tag: read from the class, or made now (unused on this server).
std::optional<QString> classTag(PgSession& s, Problem* problem) {
    auto stored = scalar(s,
                         QStringLiteral("SELECT value FROM tessel_classroom.class_info "
                                        "WHERE key = 'class_tag'"),
                         {}, problem);
    if (!stored)
        return std::nullopt;
    if (!stored->isNull())
        return stored->toString();
    // A tag is one letter followed by four letters or digits. The candidate alphabets leave out l,
    // o, 0 and 1. Up to 20 candidates are tried. Roles belong to the whole server, not one
    // database, so a candidate is rejected if any role already starts with its prefix. The
    // backslashes stop LIKE from treating _ as a wildcard: tag "k7m2q" tests "tc\_k7m2q\_%". The
    // tag is stored in class_info, so later runs read it back instead.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString tag = randomText(1, u"abcdefghijkmnpqrstuvwxyz") +
                            randomText(4, u"abcdefghijkmnpqrstuvwxyz23456789");
        auto used = scalar(s, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname LIKE ?"),
                           {QStringLiteral("tc\\_") + tag + QStringLiteral("\\_%")}, problem);
        if (!used)
            return std::nullopt;
        if (used->toInt() > 0)
            continue;
        if (!s.exec(QStringLiteral("INSERT INTO tessel_classroom.class_info (key, value) "
                                   "VALUES ('class_tag', ?)"),
                    {tag}, problem))
            return std::nullopt;
        return tag;
    }
    if (problem)
        *problem = Problem{Failure::Other, failureMessage(Failure::Other),
                           QStringLiteral("no free class tag")};
    return std::nullopt;
}

QString groupRole(const QString& tag) {
    return QStringLiteral("tc_%1_learners").arg(tag);
}
QString teacherRole(const QString& tag) {
    return QStringLiteral("tc_%1_teacher").arg(tag);
}
// The list number is padded to at least three digits: list 7 gives "tc_k7m2q_s007", while 1234
// gives "tc_k7m2q_s1234".
QString learnerRole(const QString& tag, int listNo) {
    return QStringLiteral("tc_%1_s%2").arg(tag).arg(listNo, 3, 10, QLatin1Char('0'));
}

// Only the verifier from encryptPassword goes into the statement, not the plain password, and an
// empty verifier counts as failure. With no group the role stands alone (the teacher); with a
// group the new login becomes a member of it (a learner).
bool createLoginRole(PgSession& s, const QString& role, const QString& password,
                     const QString& group, Problem* problem) {
    const QString verifier = s.encryptPassword(role, password);
    if (verifier.isEmpty()) {
        if (problem)
            *problem = Problem{Failure::Other, failureMessage(Failure::Other),
                               QStringLiteral("password encryption failed")};
        return false;
    }
    if (group.isEmpty())
        return runFormatted(s,
                            QStringLiteral("CREATE ROLE %I LOGIN PASSWORD %L CONNECTION LIMIT 5"),
                            {role, verifier}, problem);
    return runFormatted(
        s, QStringLiteral("CREATE ROLE %I LOGIN PASSWORD %L CONNECTION LIMIT 5 IN ROLE %I"),
        {role, verifier, group}, problem);
}

// Codes -1 and -3 ask the server for the current database each time. Code 0 leaves names empty, so
// its statement is formatted with the template alone.
bool grantRights(PgSession& s, const QString& group, const QString& teacher, Problem* problem) {
    for (const Rights& r : rightsStatements) {
        QVariantList names;
        if (r.names == -1 || r.names == -3) { // the database, then both roles or the group
            auto database = scalar(s, QStringLiteral("SELECT current_database()"), {}, problem);
            if (!database)
                return false;
            names = r.names == -1 ? QVariantList{*database, group, teacher}
                                  : QVariantList{*database, group};
        } else if (r.names == -2) {
            names = {teacher};
        } else if (r.names == 1) {
            names = {group};
        } else if (r.names == 2) {
            names = {group, teacher};
        }
        if (!runFormatted(s, QString::fromLatin1(r.format), names, problem))
            return false;
    }
    return true;
}

// Rolls back when body returns false and also when commit fails. problem holds whatever the
// failing step wrote.
template <typename Body>
bool inTransaction(PgSession& s, Problem* problem, Body body) {
    if (!s.begin(problem))
        return false;
    if (!body() || !s.commit(problem)) {
        s.rollback();
        return false;
    }
    return true;
}

} // namespace

// Checks resultChecks first, then columnChecks, and returns the reason of the first name found
// anywhere in the server text. The columnChecks names follow PostgreSQL's default naming for
// column CHECK constraints (table_column_check). Any other text gets the general reason.
QString refusalReason(const QString& serverText) {
    for (const std::span<const ResultCheck> checks :
         {std::span<const ResultCheck>(resultChecks), std::span<const ResultCheck>(columnChecks)}) {
        for (const ResultCheck& check : checks) {
            if (serverText.contains(QLatin1String(check.name)))
                return QString::fromUtf8(check.reason);
        }
    }
    return QStringLiteral("班级服务器不接受这条成绩的内容");
}

// Twenty characters from the 57-character alphabet above.
QString generatePassword() {
    return randomText(20, passwordAlphabet);
}

// Everything runs in one transaction, so if any step fails, the roles, grants and learner rows
// made so far are rolled back together.
std::optional<SetupOutcome> run(PgSession& admin, const QStringList& names, Problem* problem) {
    SetupOutcome outcome;
    const bool done = inTransaction(admin, problem, [&] {
        for (const char* sql : schemaStatements)
            if (!admin.exec(QString::fromLatin1(sql), {}, problem))
                return false;
        if (!addResultChecks(admin, problem))
            return false;
        const auto tag = classTag(admin, problem);
        // The database name is returned so the caller can tell users which database to connect to.
        const auto database =
            scalar(admin, QStringLiteral("SELECT current_database()"), {}, problem);
        if (!tag || !database)
            return false;
        outcome.classTag = *tag;
        outcome.database = database->toString();
        outcome.teacherRole = teacherRole(*tag);
        const QString group = groupRole(*tag);

        bool exists = false;
        if (!roleExists(admin, group, problem, &exists))
            return false;
        // The group cannot log in; it only carries the learners' rights, and each learner joins
        // it.
        if (!exists &&
            !runFormatted(admin, QStringLiteral("CREATE ROLE %I NOLOGIN"), {group}, problem))
            return false;
        if (!roleExists(admin, outcome.teacherRole, problem, &exists))
            return false;
        // A teacher password is issued only when the teacher role is new, so a rerun leaves
        // outcome.teacher empty.
        if (!exists) {
            IssuedAccount teacher{teacherName(), outcome.teacherRole, generatePassword()};
            if (!createLoginRole(admin, teacher.role, teacher.password, QString(), problem))
                return false;
            outcome.teacher = teacher;
        }
        if (!grantRights(admin, group, outcome.teacherRole, problem))
            return false;

        auto last = scalar(admin,
                           QStringLiteral("SELECT coalesce(max(list_no), 0) "
                                          "FROM tessel_classroom.learners"),
                           {}, problem);
        if (!last)
            return false;
        // New learners continue after the highest list number: with 12 there, names A and B become
        // 13 and 14 (roles ending s013 and s014).
        int listNo = last->toInt();
        for (const QString& name : names) {
            // Lookups see rows inserted earlier in this transaction, so a name given twice is
            // registered once and then listed in alreadyThere.
            auto known = scalar(admin,
                                QStringLiteral("SELECT count(*) FROM tessel_classroom.learners "
                                               "WHERE display_name = ?"),
                                {name}, problem);
            if (!known)
                return false;
            if (known->toInt() > 0) {
                outcome.alreadyThere << name;
                continue;
            }
            // listNo is incremented before use, so the role name and the inserted row share the
            // new number.
            IssuedAccount learner{name, learnerRole(*tag, ++listNo), generatePassword()};
            if (!createLoginRole(admin, learner.role, learner.password, group, problem) ||
                !admin.exec(QStringLiteral("INSERT INTO tessel_classroom.learners "
                                           "(role_name, display_name, list_no) VALUES (?, ?, ?)"),
                            {learner.role, learner.name, listNo}, problem))
                return false;
            outcome.learners.push_back(learner);
        }
        return true;
    });
    if (!done)
        return std::nullopt;
    return outcome;
}

// Accounts come back in the order of names. The first unknown name ends the run and rolls back
// every password already changed in it.
std::optional<std::vector<IssuedAccount>> resetPasswords(PgSession& admin, const QStringList& names,
                                                         Problem* problem) {
    std::vector<IssuedAccount> issued;
    const bool done = inTransaction(admin, problem, [&] {
        for (const QString& name : names) {
            std::optional<QVariant> role;
            if (name == teacherName()) {
                // The teacher's role is rebuilt from the stored class tag. With no tag the result
                // is null, and the teacher is reported like any unknown name.
                role = scalar(admin,
                              QStringLiteral("SELECT 'tc_' || value || '_teacher' FROM "
                                             "tessel_classroom.class_info WHERE key = 'class_tag'"),
                              {}, problem);
            } else {
                role = scalar(admin,
                              QStringLiteral("SELECT role_name FROM tessel_classroom.learners "
                                             "WHERE display_name = ?"),
                              {name}, problem);
            }
            if (!role)
                return false;
            if (role->isNull()) {
                if (problem)
                    *problem =
                        Problem{Failure::Other, QStringLiteral("班级里没有这个名字：%1").arg(name),
                                QString()};
                return false;
            }
            IssuedAccount account{name, role->toString(), generatePassword()};
            // As in createLoginRole, only the verifier reaches the server, quoted by format()'s
            // %L.
            const QString verifier = admin.encryptPassword(account.role, account.password);
            if (verifier.isEmpty() ||
                !runFormatted(admin, QStringLiteral("ALTER ROLE %I PASSWORD %L"),
                              {account.role, verifier}, problem))
                return false;
            issued.push_back(account);
        }
        return true;
    });
    if (!done)
        return std::nullopt;
    return issued;
}

} // namespace ClassroomSetup

} // namespace Classroom
