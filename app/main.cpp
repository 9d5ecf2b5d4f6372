#include "platform/HeapSetup.h"
#include "shell/CTarnGuiApp.h"

#include <QApplication>

namespace {

// The code model's loaders run on threads of their own: they are stopped and waited for
// before the process ends, so exit never races with a class-path load.
int finish(CTarnGuiApp& theApp, int code)
{
    const int result = theApp.ExitInstance(code);
    CTarnGuiApp::ShutdownCodeModel();
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    HeapSetup::applyBeforeStart(argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendrail IDE for Java"));
    CTarnGuiApp theApp;
    if (!theApp.InitInstance(QApplication::arguments().mid(1)))
        return finish(theApp, 0);
    const int code = QApplication::exec();
    return finish(theApp, code);
}
