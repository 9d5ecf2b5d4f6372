#include "platform/HeapSetup.h"
#include "project/EditorDefaultFace.h"
#include "shell/CTarnGuiApp.h"
#include "shell/CommandLineOptions.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>

#include <cstdio>

namespace {

// The code model's loaders run on threads of their own: they are stopped and waited for
// before the process ends, so exit never races with a class-path load.
int finish(CTarnGuiApp& theApp, int code)
{
    const int result = theApp.ExitInstance(code);
    CTarnGuiApp::ShutdownCodeModel();
    return result;
}

// "--help" and "--version" are answered on the standard output, before any window (and
// without a display).
bool answeredOption(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineOptions::Request request = CommandLineOptions::requestOf(arguments);
    if (request == CommandLineOptions::Request::Start)
        return false;
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    std::fputs(CommandLineOptions::answerOf(request, program).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (answeredOption(argc, argv))
        return 0;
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
