// Opens a text file in an editor document (offscreen) and prints what the editor sees:
//   textfile FILE [--save OUT]
// prints "encoding=N NAME eol=N NAME lines=N readonly=0|1"; --save writes the text back
// through the document (its encoding, mark and line ends) to OUT.

#include "editors/CGenericEditorDoc.h"
#include "foundation/RegularFile.h"
#include "editors/EditorHost.h"
#include "editors/LineEnds.h"
#include "foundation/TextEncoding.h"
#include "editors/VemtoView.h"
#include "tools/ToolPrompts.h"

#include <QApplication>

#include <cstdio>

namespace {
int usage()
{
    std::fprintf(stderr, "usage: textfile FILE [--save OUT]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 && !(args.size() == 3 && args.at(1) == QLatin1String("--save")))
        return usage();
    ToolPrompts prompts;

    CGenericEditorDoc document(nullptr, EditorHost::quiet());
    if (!document.OnOpenDocument(args.at(0))) {
        const QString reason = document.openError();
        std::fprintf(stderr, "textfile: %s\n", qPrintable(reason.isEmpty() ? RegularFile::checkReadable(args.at(0)) : reason));
        return 1;
    }
    VemtoView* view = document.GetView();
    const int encoding = view->textEncoding();
    const int eol = int(view->SendMessage(QsciScintillaBase::SCI_GETEOLMODE));
    std::printf("encoding=%d %s eol=%d %s lines=%ld readonly=%d\n", encoding, qPrintable(TextEncodingName(encoding)), eol,
                qPrintable(LineEndName(eol)), view->SendMessage(QsciScintillaBase::SCI_GETLINECOUNT),
                view->SendMessage(QsciScintillaBase::SCI_GETREADONLY) ? 1 : 0);
    int result = 0;
    if (args.size() == 3) {
        QString error;
        if (!document.WriteTextTo(args.at(2), false, &error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(args.at(2)), qPrintable(error));
            result = 1;
        }
    }
    return result;
}
