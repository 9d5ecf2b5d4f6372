#include "platform/HeapSetup.h"
#include "project/EditorDefaultFace.h"
#include "shell/CTarnGuiApp.h"

#include <QApplication>
#include <QFontDatabase>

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
    // Editor styles that no setting names use the system's fixed font.
    SetDefaultEditorFace(QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toUtf8());
    CTarnGuiApp theApp;
    if (!theApp.InitInstance(QApplication::arguments().mid(1)))
        return finish(theApp, 0);
    const int code = QApplication::exec();
    return finish(theApp, code);
}
