#pragma once

#include <QStringList>
#include <QTextStream>

namespace Classroom {

// The command tessel-classroom, apart from its window: set-up and password
// reset for the teacher (with an administrator's connection), joining for a
// learner or the teacher, upload and status for a learner, and the class
// report. `arguments` excludes the program name; returns the exit status.
// "window" is handled by the program itself (it needs a display).
int runCommand(const QStringList& arguments, QTextStream& in, QTextStream& out, QTextStream& err);

// The usage text.
QString usage();

} // namespace Classroom
