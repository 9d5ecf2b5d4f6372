// Test programs share this main: GoogleTest inside a Qt application object, so that
// code using the event loop, timers or the cross-thread message layer runs as in the IDE.
#include "CrashReport.h"

#include <gtest/gtest.h>

#ifdef QUENDRAIL_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// ThreadSanitizer cannot see Qt's own synchronisation (Debian's Qt is not built for it),
// so every cross-thread post would look like a race inside Qt; an event that the
// message layer allocates on a worker and Qt hands to the UI thread is one of those.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt6Core.so\nrace:MessageLayer::post\n";
}
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    installCrashReport(); // the sanitizers report crashes themselves
#endif
    return RUN_ALL_TESTS();
}
