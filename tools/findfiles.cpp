// Find in Files from the command line: the text search engine over a folder (with its
// sub-folders) or one file, printing exactly what the Search pane shows.
//   findfiles [--case] [--word] [--regex] [--masks M] [--tab N] TEXT PATH

#include "editors/search/SearchEditors.h"
#include "editors/search/SearchTxtUtil.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "tools/ToolPrompts.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

namespace {
// Fills SearchOptions from the command line, lets SearchTxtUtil search with a PanOutputSearch
// attached as its output pane, and writes that pane's plain text to standard output as UTF-8. The
// pane and the options must be set before findInFiles runs. The exit code is 0 after a search,
// whatever it found, 1 for a missing path and 2 for bad usage.
int usage()
{
    std::fprintf(stderr, "usage: findfiles [--case] [--word] [--regex] [--masks M] [--tab N] TEXT PATH\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    // Lets the program run without a display. Qt reads the variable when the application object is
    // built, so it is set before; a value already present is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    SearchOptions options;
    options.scope = 8;
    options.includeSubfolders = 1;
    // Options end at the first argument without two dashes, so they have to precede TEXT.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString flag = args.takeFirst();
        if (flag == QLatin1String("--case")) {
            options.matchCase = 1;
        } else if (flag == QLatin1String("--word")) {
            options.wholeWord = 1;
        } else if (flag == QLatin1String("--regex")) {
            options.regularExpression = 1;
        } else if (flag == QLatin1String("--masks") && !args.isEmpty()) {
            // A flag without its value fails this condition and ends in the usage message.
            options.fileMasks = args.takeFirst();
        } else if (flag == QLatin1String("--tab") && !args.isEmpty()) {
            bool ok = false;
            options.tabWidth = args.takeFirst().toInt(&ok);
            if (!ok || options.tabWidth <= 0)
                return usage();
        } else {
            return usage();
        }
    }
    if (args.size() != 2 || args.at(0).isEmpty())
        return usage();
    options.findText = args.at(0);
    options.folder = args.at(1);
    const QFileInfo target(options.folder);
    if (!target.exists()) {
        std::fprintf(stderr, "no such file or folder: %s\n", qPrintable(options.folder));
        return 1;
    }

    ToolPrompts prompts;
    SearchEditors noEditors;
    SearchTxtUtil engine(noEditors);
    PanOutputSearch pane;
    engine.setOutputPane(&pane);
    engine.setOptions(options);
    if (target.isDir())
        engine.addFolder(options.folder, true);
    else
        engine.addFile(options.folder);
    engine.findInFiles();
    const QByteArray text = pane.searchEdit()->toPlainText().toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}
