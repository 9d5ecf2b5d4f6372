#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendrail IDE for Java"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quendrail IDE for Java"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
