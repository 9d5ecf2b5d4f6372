#include "shell/CTarnGuiApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendrail IDE for Java"));
    CTarnGuiApp theApp;
    if (!theApp.InitInstance(QApplication::arguments().mid(1)))
        return theApp.ExitInstance(0);
    const int code = QApplication::exec();
    return theApp.ExitInstance(code);
}
