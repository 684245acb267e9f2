#pragma once
// Runs a Qt Test object as QTest::qExec does, with every warning that the running test function
// did not expect (QTest::ignoreMessage) failing it, unless the short list of warnings that are not
// ours to mend names it. Warnings from worker threads count for the test function that runs.
#include <QObject>

namespace UnexpectedWarnings {

int exec(QObject *testObject, int argc, char **argv);

} // namespace UnexpectedWarnings
