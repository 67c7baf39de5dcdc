#pragma once

#include "logic/classroom/PgSession.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Classroom {

// The class database, as the set-up leaves it:
//
//   schema tessel_classroom
//     class_info (key, value)            the class tag
//     learners   (role_name, display_name, list_no, created_at)
//     results    (result_id uuid primary key, learner (the login role, filled
//                 in by the server), the six texts of a local result row,
//                 stored_at, received_at (always the server's clock), and
//                 numbers the server derives); checks refuse rows whose
//                 figures or times cannot be true
//     refused_results (result_id, learner, frm_name, reason, stored_at,
//                 refused_at): results the server refused, reported by the
//                 learner's program
//
//   roles (cluster-wide, so their names carry the class tag)
//     tc_<tag>_learners   no login; every learner is a member
//     tc_<tag>_s001 ...   one login role per learner
//     tc_<tag>_teacher    the teacher's login role
//
// Rights, enforced by the server: a learner may insert result rows (only the
// listed columns; the learner column is always its own login name) and read
// its own rows, nothing else: no update, no delete, no other learner's rows,
// not the class list. The teacher reads every result and the class list and
// changes nothing. Row-level security compares with session_user, so a
// learner that switches to the group role sees and adds nothing.
namespace Schema {
QString name(); // "tessel_classroom"
} // namespace Schema

struct IssuedAccount {
    QString name;     // the learner's name, or "老师"
    QString role;     // login role
    QString password; // shown once, then forgotten
};

struct SetupOutcome {
    QString database;
    QString classTag;
    QString teacherRole;
    std::optional<IssuedAccount> teacher; // when the teacher's role was made now
    std::vector<IssuedAccount> learners;  // roles made now, in list order
    QStringList alreadyThere;             // names that were in the class before
};

namespace ClassroomSetup {

// Creates or completes the schema and its rights in the database `admin` is
// connected to, the teacher's role when missing, and a role for every name
// not yet in the class. One transaction: on failure nothing changes. The
// admin role needs the right to create roles and schemas (a superuser, or a
// CREATEROLE role that owns the database).
std::optional<SetupOutcome> run(PgSession& admin, const QStringList& names, Problem* problem);

// New passwords for the learners named; the name "老师" stands for the
// teacher. Unknown names fail the whole call.
std::optional<std::vector<IssuedAccount>> resetPasswords(PgSession& admin, const QStringList& names,
                                                         Problem* problem);

// Why the server refused a result, in Chinese, from the server's error text
// (which names the check the row failed).
QString refusalReason(const QString& serverText);

// 20 letters and digits from the system's secure random source.
QString generatePassword();

QString teacherName(); // "老师"

} // namespace ClassroomSetup

} // namespace Classroom
