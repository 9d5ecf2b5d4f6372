// Test programs share this main: GoogleTest inside a Qt application object, so that
// code using the event loop, timers or the cross-thread message layer runs as in the IDE.
#include "CrashReport.h"
#include "TestProcess.h"

#include <gtest/gtest.h>

#ifdef QUENDRAIL_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Children started by the code under test end at their first sanitizer report too.
    TestProcess::exportSanitizerOptions();
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    installCrashReport(); // the sanitizers report crashes themselves
#endif
    return RUN_ALL_TESTS();
}
