// Opens a Java file in the Java editor (offscreen) inside a one-project workspace whose
// source folder is the file's folder, lets the background parse, checks and marking settle,
// and prints the editor's error marks:
//   errmarks [--jdk HOME] FILE
// one "LINE:COL-ENDCOL MESSAGE" line per mark (1-based), then "marks=N".
// Without --jdk the JDK is JAVA_HOME's, or the one of the javac on the PATH.

#include "tools/JavaEditorRig.h"
#include "tools/ModelToolExit.h"

#include "analysis/IncTokenStreamImpl.h"
#include "project/CGlobalSetting.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace {
int usage()
{
    std::fprintf(stderr, "usage: errmarks [--jdk HOME] FILE\n");
    return 2;
}

QString defaultJdk()
{
    const QString env = qEnvironmentVariable("JAVA_HOME");
    if (!env.isEmpty())
        return env;
    const QString javac = QStandardPaths::findExecutable(QStringLiteral("javac"));
    if (javac.isEmpty())
        return {};
    return QFileInfo(QFileInfo(javac).canonicalFilePath()).dir().absoluteFilePath(QStringLiteral(".."));
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString jdk;
    if (args.size() >= 2 && args.first() == QLatin1String("--jdk")) {
        jdk = args.at(1);
        args = args.mid(2);
    }
    if (args.size() != 1)
        return usage();
    if (jdk.isEmpty())
        jdk = defaultJdk();
    const QFileInfo file(args.first());
    if (!file.isFile()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.first()));
        return 1;
    }
    if (!JavaEditorRig::bootJdk(QDir::cleanPath(jdk))) {
        std::fprintf(stderr, "cannot load the JDK at %s\n", qPrintable(jdk));
        return 1;
    }
    CGlobalSetting::getInstance();
    IncTokenStreamImpl::setTraceSink({}); // the re-lex trace is for the parser's own tools
    const QString folder = file.absolutePath();
    int marks = 0;
    {
        JavaEditorRig rig(folder, folder);
        std::unique_ptr<CJavaEditorDoc> document = rig.openJava(file.absoluteFilePath());
        if (!document) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(file.filePath()));
            return 1;
        }
        CJavaEditorView* view = JavaEditorRig::view(*document);
        if (!rig.settle(*view))
            std::fprintf(stderr, "the editor did not settle\n");
        for (const auto& error : document->errorList()) {
            std::printf("%d:%d-%d %s\n", error->GetLine() + 1, error->GetColumn() + 1, error->GetEndColumn() + 1, error->getMessage().c_str());
            ++marks;
        }
        std::printf("marks=%d\n", marks);
        rig.close(document);
    }
    finishModelTool(0);
}
