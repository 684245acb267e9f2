#pragma once
// Put ahead of every source of a test program by mirvale_add_test: QTEST_MAIN and
// QTEST_GUILESS_MAIN as Qt Test defines them, but run through UnexpectedWarnings, so that a
// warning no test expects fails the test in every program without a line of the program's own.
#include "UnexpectedWarnings.h"

#include <QtTest/qtest.h>

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN

#define MIRVALE_TEST_MAIN_WRAPPER(TestObject, ...)                                                                     \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        __VA_ARGS__                                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return UnexpectedWarnings::exec(&tc, argc, argv);                                                              \
    }

#define QTEST_MAIN(TestObject) MIRVALE_TEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define QTEST_GUILESS_MAIN(TestObject) MIRVALE_TEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
