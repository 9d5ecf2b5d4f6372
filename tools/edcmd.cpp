// Runs editing commands on a file in an offscreen editor view and prints the resulting text:
//   edcmd [--template N] [--lexer N] [--tab N] [--spaces] FILE ID...
// --template N opens the file in the editor of that document template (304 HTML, 305 JSP,
// 306 JavaScript, ...) instead of the generic editor.
// Each ID is a command id of the view's command map (35004 Upper Case, 35014 Tab to Spaces,
// ...); with nothing selected the commands work on the whole text, and their questions take
// the first button. The file itself is not changed.

#include "editors/CGenericEditorDoc.h"
#include "foundation/RegularFile.h"
#include "editors/EditorHost.h"
#include "editors/LanguageDocuments.h"
#include "editors/VemtoView.h"
#include "tools/ToolPrompts.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {
int usage()
{
    std::fprintf(stderr, "usage: edcmd [--template N] [--lexer N] [--tab N] [--spaces] FILE ID...\n");
    return 2;
}

bool number(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int lexer = -1;
    int tab = -1;
    int templateId = 0;
    bool spaces = false;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--spaces"))
            spaces = true;
        else if (args.isEmpty()
                 || !number(args.takeFirst(), option == QLatin1String("--lexer") ? lexer : option == QLatin1String("--template") ? templateId : tab)
                 || (option != QLatin1String("--lexer") && option != QLatin1String("--tab") && option != QLatin1String("--template")))
            return usage();
    }
    if (args.size() < 2)
        return usage();
    ToolPrompts prompts;

    std::unique_ptr<CGenericEditorDoc> document(MakeEditorDocument(templateId, nullptr, EditorHost::quiet()));
    if (!document->OnOpenDocument(args.at(0))) {
        const QString reason = document->openError();
        std::fprintf(stderr, "edcmd: %s\n", qPrintable(reason.isEmpty() ? RegularFile::checkReadable(args.at(0)) : reason));
        return 1;
    }
    VemtoView* view = document->GetView();
    if (templateId) {
        if (!view->isInitialised())
            view->OnInitialUpdate();
        view->SendMessage(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    }
    if (lexer >= 0) {
        view->SendMessage(QsciScintillaBase::SCI_SETLEXER, lexer);
        view->SendMessage(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    }
    if (tab > 0)
        view->SendMessage(QsciScintillaBase::SCI_SETTABWIDTH, tab);
    if (spaces)
        view->SendMessage(QsciScintillaBase::SCI_SETUSETABS, 0);
    for (const QString& arg : args.mid(1)) {
        int id = 0;
        if (!number(arg, id))
            return usage();
        if (!view->OnCmdMsg(id)) {
            std::fprintf(stderr, "command %d is not one of the view's\n", id);
            return 1;
        }
    }
    const QByteArray text = view->GetText();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}
