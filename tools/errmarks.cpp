// Opens a Java file in the Java editor (offscreen) inside a one-project workspace whose
// source folder is the file's folder, lets the background parse, checks and marking settle,
// and prints the editor's error marks:
//   errmarks [--jdk HOME] [--src DIR] FILE...
// one "LINE:COL-ENDCOL MESSAGE" line per mark (1-based), then "marks=N".
// Without --jdk the JDK is JAVA_HOME's, or the one of the javac on the PATH. --src names the
// source folder (a package tree's root); several files are opened one after the other in the
// same workspace, their lines led by "PATH:", each ended by "PATH marks=N", and the run by
// "files=N marked=N marks=N".

#include "tools/JavaEditorRig.h"
#include "tools/ToolPrompts.h"
#include "tools/ModelToolExit.h"

#include "analysis/SourceFileSet.h"
#include "foundation/RegularFile.h"

#include "analysis/IncTokenStreamImpl.h"
#include "project/CGlobalSetting.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {
int usage()
{
    std::fprintf(stderr, "usage: errmarks [--jdk HOME] [--src DIR] FILE...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Questions are printed and answered, never waited on; output goes out line by line.
    ToolPrompts toolPrompts;
    QStringList args = app.arguments().mid(1);
    QString jdk;
    QString sourceFolder;
    while (args.size() >= 2 && (args.first() == QLatin1String("--jdk") || args.first() == QLatin1String("--src"))) {
        (args.first() == QLatin1String("--jdk") ? jdk : sourceFolder) = args.at(1);
        args = args.mid(2);
    }
    if (args.isEmpty())
        return usage();
    if (jdk.isEmpty())
        jdk = SourceFileSet::defaultJdkHome();
    for (const QString& name : args) {
        if (const QString refusal = RegularFile::checkReadable(name); !refusal.isEmpty()) {
            std::fprintf(stderr, "errmarks: %s\n", qPrintable(refusal));
            return 1;
        }
    }
    if (!JavaEditorRig::bootJdk(QDir::cleanPath(jdk))) {
        std::fprintf(stderr, "cannot load the JDK at %s\n", qPrintable(jdk));
        return 1;
    }
    CGlobalSetting::getInstance();
    IncTokenStreamImpl::setTraceSink({}); // the re-lex trace is for the parser's own tools
    const QString folder = sourceFolder.isEmpty() ? QFileInfo(args.first()).absolutePath() : QDir(sourceFolder).absolutePath();
    const bool several = args.size() > 1;
    int total = 0;
    int marked = 0;
    {
        JavaEditorRig rig(folder, folder);
        for (const QString& name : args) {
            const QFileInfo file(name);
            const QByteArray lead = several ? (file.filePath() + QLatin1Char(':')).toLocal8Bit() : QByteArray();
            std::unique_ptr<CJavaEditorDoc> document = rig.openJava(file.absoluteFilePath());
            if (!document) {
                std::fprintf(stderr, "cannot open %s\n", qPrintable(file.filePath()));
                return 1;
            }
            CJavaEditorView* view = JavaEditorRig::view(*document);
            if (!rig.settle(*view))
                std::fprintf(stderr, "%s: the editor did not settle\n", qPrintable(file.filePath()));
            int marks = 0;
            for (const auto& error : document->errorList()) {
                std::printf("%s%d:%d-%d %s\n", lead.constData(), error->GetLine() + 1, error->GetColumn() + 1, error->GetEndColumn() + 1,
                            error->getMessage().c_str());
                ++marks;
            }
            if (several)
                std::printf("%s marks=%d\n", qPrintable(file.filePath()), marks);
            else
                std::printf("marks=%d\n", marks);
            std::fflush(stdout);
            total += marks;
            marked += marks > 0 ? 1 : 0;
            rig.close(document);
        }
    }
    if (several)
        std::printf("files=%d marked=%d marks=%d\n", int(args.size()), marked, total);
    finishModelTool(0);
}
