// webassist: the web editors (HTML, JSP, JavaScript) on a one-project workspace offscreen, the
// file's folder being the project's source folder; what a user would see at a place:
//   webassist --type TEXT FILE:LINE:COL [--save]   the characters typed one by one, idle
//       steps run; a line feed is the Return key, pressed through the view's key handling;
//       --save saves the document to FILE afterwards, as the program's Save does;
//   webassist --complete FILE:LINE:COL       the member list command (Alt+/) there;
//       both print the list then shown, one display text per line (a two-column item as
//       TEXT<TAB>TYPE), then "list=tags|attributes|event|js|java|none items=N", and a shown
//       tip as "tip=TEXT";
//   webassist --tip FILE:LINE:COL [--call]   "tip=TEXT" of the hover (or parameter) tip;
//   webassist --definition FILE:LINE:COL     "PATH:LINE:COL" of the name go to definition
//       selects, or "none".
// A JSP page's Java blocks see the JDK's classes (JAVA_HOME's, or the javac on the PATH).
// Lines and columns count from 1.

#include "analysis/IncTokenStreamImpl.h"
#include "tools/ToolPrompts.h"
#include "analysis/SourceFileSet.h"
#include "assist/NavigationHost.h"
#include "assist/ScriptSourceObjects.h"
#include "editors/CJavaBaseView.h"
#include "editors/LanguageDocuments.h"
#include "tools/JavaEditorRig.h"
#include "tools/ModelToolExit.h"
#include "tools/WebEditorWindow.h"
#include "resources/ResourceIds.h"
#include "webmodel/JsTypeLibrary.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QThread>

#include <chrono>
#include <iostream>

namespace {

const char* const usageText = "usage: webassist --type TEXT FILE:LINE:COL [--save]\n"
                              "       webassist --complete FILE:LINE:COL\n"
                              "       webassist --tip FILE:LINE:COL [--call]\n"
                              "       webassist --definition FILE:LINE:COL\n";

// The rig that also makes script sources and records where go to definition opens a file.
class WebRig : public JavaEditorRig, public NavigationHost
{
public:
    explicit WebRig(const QString& folder)
        : JavaEditorRig(folder, folder, [](AdmFile& file, ProjectSourceObject::Kind kind) { return makeWebSourceObject(file, kind); })
    {
    }
    NavigationHost* navigationHost() const override { return const_cast<WebRig*>(this); }
    void addNavigationPoint(int) override {}
    bool openSourceAt(const QString& path, int line, int column) override
    {
        opened = QStringLiteral("%1:%2:%3").arg(path).arg(line).arg(column);
        return true;
    }
    bool openReadOnlyText(const QString&, const QString&, int, int) override { return false; }
    QString jdkHome() const override { return QString(); }

    QString opened;
};

int templateOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("js"))
        return 306;
    if (suffix == QLatin1String("jsp"))
        return 305;
    return 304;
}

// Idle steps until no task of the view runs and no made list waits to be shown, for at most
// two minutes of real time (a loaded machine takes longer, not more steps).
void settle(WebRig& rig, CJavaBaseView& view)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < std::chrono::milliseconds(std::chrono::minutes(2)).count()) {
        rig.advance(100);
        view.OnIdle();
        MessageLayer::serveSendQueue();
        QCoreApplication::processEvents();
        // A list made since the idle step is shown by the next one.
        if (view.threadsMonitor().liveCount() == 0 && view.requests().listState != EditorAutoCodeCompletion::RequestReady)
            return;
        QThread::msleep(2);
    }
    std::cerr << "the editor did not settle\n";
}

const char* listKindName(EditorAutoCodeCompletion::ListKind kind)
{
    using Kind = EditorAutoCodeCompletion::ListKind;
    switch (kind) {
    case Kind::Java: return "java";
    case Kind::JavaScript: return "js";
    case Kind::Tags: return "tags";
    case Kind::Attributes: return "attributes";
    case Kind::EventScript: return "event";
    case Kind::None: break;
    }
    return "none";
}

void printShown(CJavaBaseView& view)
{
    int items = 0;
    const char* kind = "none";
    if (view.SendMessage(QsciScintillaBase::SCI_AUTOCACTIVE)) {
        kind = listKindName(view.engine().listKind());
        const char separator = view.engine().getTypeSeparator();
        for (const QByteArray& line : QByteArray::fromStdString(view.engine().getListText()).split('\n')) {
            // A picture number after the type separator is not part of what is shown.
            const qsizetype picture = line.lastIndexOf(separator);
            std::cout << (picture >= 0 ? line.left(picture) : line).toStdString() << '\n';
            ++items;
        }
    }
    std::cout << "list=" << kind << " items=" << items << '\n';
    if (view.SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE))
        std::cout << "tip=" << view.shownTipText().toStdString() << '\n';
}

// The Return key as the keyboard gives it: a press and a release sent to the view.
void pressReturn(CJavaBaseView& view)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&view, &release);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Questions are printed and answered, never waited on; output goes out line by line.
    ToolPrompts toolPrompts;
    IncTokenStreamImpl::setTraceSink({}); // the re-lex trace is for the parser's own tools
    QStringList args = app.arguments().mid(1);
    const bool call = args.removeAll(QStringLiteral("--call")) > 0;
    const bool save = args.removeAll(QStringLiteral("--save")) > 0;
    QString mode, text, place;
    if (args.size() == 3 && args[0] == QLatin1String("--type")) {
        mode = args[0];
        text = args[1];
        place = args[2];
    } else if (args.size() == 2 && (args[0] == QLatin1String("--complete") || args[0] == QLatin1String("--tip") || args[0] == QLatin1String("--definition"))) {
        mode = args[0];
        place = args[1];
    } else {
        std::cerr << usageText;
        return 2;
    }
    if (save && mode != QLatin1String("--type")) {
        std::cerr << usageText;
        return 2;
    }
    const QStringList parts = place.split(QLatin1Char(':'));
    bool lineOk = false, columnOk = false;
    const int line = parts.size() >= 3 ? parts[parts.size() - 2].toInt(&lineOk) : 0;
    const int column = parts.size() >= 3 ? parts.last().toInt(&columnOk) : 0;
    const QString path = QFileInfo(parts.mid(0, parts.size() - 2).join(QLatin1Char(':'))).absoluteFilePath();
    if (!lineOk || !columnOk || line < 1 || column < 1 || !QFileInfo(path).isFile()) {
        std::cerr << "webassist: not a FILE:LINE:COL place: " << place.toStdString() << '\n' << usageText;
        return 2;
    }
    loadBuiltinJsTypes();
    // The Java blocks of a page read the JDK's classes (JAVA_HOME's, or the javac on the PATH).
    if (templateOf(path) == 305 && !JavaEditorRig::bootJdk(QDir::cleanPath(SourceFileSet::defaultJdkHome())))
        std::cerr << "webassist: the JDK's classes did not load; Java lists stay empty\n";
    WebRig rig(QFileInfo(path).absolutePath());
    auto editor = std::make_unique<WebEditorWindow>(templateOf(path), rig, path);
    CJavaBaseView* view = editor->view();
    if (!view) {
        std::cerr << "webassist: cannot open " << path.toStdString() << '\n';
        finishModelTool(2);
    }
    const int position = int(view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, line - 1, column - 1));
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, position);
    settle(rig, *view);

    if (mode == QLatin1String("--type")) {
        for (const QChar ch : text) {
            if (ch == QLatin1Char('\n')) {
                pressReturn(*view);
            } else {
                const QByteArray bytes = QString(ch).toUtf8();
                view->SendMessage(QsciScintillaBase::SCI_REPLACESEL, 0, bytes.constData());
            }
            view->SendMessage(QsciScintillaBase::SCI_COLOURISE, 0, -1);
            settle(rig, *view);
        }
        printShown(*view);
        // Saved as the program saves the document: in its encoding, through the one file
        // writer, so that a failed write leaves the file whole.
        if (save && !editor->document().SaveDocument(false)) {
            std::cerr << "webassist: cannot write " << path.toStdString() << ": " << editor->document().lastSaveError().toStdString() << '\n';
            editor.reset();
            finishModelTool(1);
        }
    } else if (mode == QLatin1String("--complete")) {
        view->OnCmdMsg(JavaEditorIds::ID_SHOW_MEMBER_LIST);
        settle(rig, *view);
        printShown(*view);
    } else if (mode == QLatin1String("--tip")) {
        if (call) {
            view->OnCmdMsg(JavaEditorIds::ID_SHOW_PARAMETER_TIP);
        } else {
            // A rest of the mouse on a stale model brings it up to date; the next one shows.
            for (int rest = 0; rest < 2 && !view->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE); ++rest) {
                view->OnDwellStart(position);
                settle(rig, *view);
            }
        }
        settle(rig, *view);
        const bool shown = view->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE);
        std::cout << "tip=" << (shown ? view->shownTipText().toStdString() : std::string()) << '\n';
    } else {
        view->GotoDefinition(position);
        const long start = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART);
        const long end = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND);
        if (!rig.opened.isEmpty())
            std::cout << rig.opened.toStdString() << '\n';
        else if (end > start)
            std::cout << path.toStdString() << ':' << view->SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, start) + 1 << ':'
                      << view->SendMessage(QsciScintillaBase::SCI_GETCOLUMN, start) + 1 << '\n';
        else
            std::cout << "none\n";
    }
    editor.reset();
    finishModelTool(0);
}
