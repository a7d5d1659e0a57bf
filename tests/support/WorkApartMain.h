#pragma once
// The main function of a test whose code runs work apart (an Access file
// read): where work apart starts the program again (Windows), the test
// program is started again, and that run does the work and ends. Otherwise
// as QTEST_MAIN, with the application of class `App`.

#include "ChildWork.h"

#include <QTest>

#define TAMBERLUNE_WORK_APART_TEST_MAIN(TestObject, App)                                                               \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        if (int exitCode = 0; RunAskedChildWork(argc, argv, exitCode))                                                 \
            return exitCode;                                                                                           \
        App app(argc, argv);                                                                                           \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
