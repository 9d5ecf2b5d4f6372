// Rename and Change Method Signature in a web project reach its pages. A page's scriptlets,
// expressions and declarations are Java the reference search reads; its import directives and
// bean tags name classes, which a class rename changes too. Where a page's Java cannot be read
// (a lambda in a scriptlet) or is not read at all (a fragment the project does not parse), the
// refactoring is refused with the page and line, and nothing is written: the old tool changed
// the classes and left such pages with the old names, which the server then failed to compile.

#include "JavaProjectInFrame.h"
#include "OffscreenProgramTest.h"
#include "WebWorkspaceFile.h"

#include "foundation/FileUtils.h"
#include "project/AdmJspProject.h"
#include "project/AdmWorkspace.h"
#include "refactor/RefactorCommandIds.h"
#include "refactor/RefactorOperation.h"
#include "refactor/ui/DlgChangeMethodParam.h"
#include "refactor/ui/DlgRefactorRename.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "shell/CMainFrame.h"
#include "shell/DlgBGParsingProgress.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/ShellIds.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <vector>

namespace {

const QString kJdk = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

const QByteArray kGreeter = "package demo;\n\npublic class Greeter {\n    public static final String TITLE = \"Hello\";\n\n"
                            "    public String greet(String who) {\n        return TITLE + \", \" + who;\n    }\n}\n";

// One scenario: the pages to write, the name to click in Greeter.java, the command to run and the
// outcome. A row without refusedPage has to be applied and undone; a row with one has to be
// refused.
struct Row
{
    const char* title;
    std::vector<std::pair<const char*, const char*>> pages; // below the web root
    // Both count from 1, as an editor shows them; the test takes one off each before it asks
    // Scintilla for the position.
    int line, column;                                        // in Greeter.java, inside the name
    int command;
    // Typed into the rename dialog, or split into type, name and value for the signature dialog.
    // When null, a dialog that does come up is cancelled.
    const char* newName;
    // Applied: each page's text afterwards (pages left out keep theirs). Refused: the page and
    // the line the message names, and the message's start.
    std::vector<std::pair<const char*, const char*>> expected;
    // Non-null selects the refusal checks, and expected is then not looked at.
    const char* refusedPage = nullptr;
    int refusedLine = 0;
    const char* refusal = "Cannot rename: ";
};

const int Rename = RefactorCommandIds::ID_REFACTOR_RENAME;
const int Signature = RefactorCommandIds::ID_REFACTOR_CHANGE_SIGNATURE;

const Row Rows[] = {
    {"MethodInAScriptlet",
     {{"index.jsp", "<%@ page import=\"demo.Greeter\" %>\n<html><body>\n<% Greeter g = new Greeter(); %>\n<p><%= g.greet(\"page\") %></p>\n"
                    "<p>greet</p>\n</body></html>\n"}},
     6, 20, Rename, "hello",
     {{"index.jsp", "<%@ page import=\"demo.Greeter\" %>\n<html><body>\n<% Greeter g = new Greeter(); %>\n<p><%= g.hello(\"page\") %></p>\n"
                    "<p>greet</p>\n</body></html>\n"}}},
    {"ClassImportedByADirective",
     {{"index.jsp", "<%@ page contentType=\"text/html\" import=\"java.util.List, demo.Greeter\" %>\n<html><body>\n"
                    "<h1><%= Greeter.TITLE %></h1>\n</body></html>\n"}},
     3, 15, Rename, "Welcome",
     {{"index.jsp", "<%@ page contentType=\"text/html\" import=\"java.util.List, demo.Welcome\" %>\n<html><body>\n"
                    "<h1><%= Welcome.TITLE %></h1>\n</body></html>\n"}}},
    {"ClassInATagFile",
     {{"index.jsp", "<html><body>\n</body></html>\n"},
      {"WEB-INF/tags/hi.tag", "<%@ tag import=\"demo.Greeter\" %>\n<%= new Greeter().greet(\"tag\") %>\n"}},
     3, 15, Rename, "Welcome", {}, "WEB-INF/tags/hi.tag", 2},
    {"ClassOfABean",
     {{"index.jsp", "<%@ page import=\"demo.*\" %>\n<jsp:useBean id=\"g\" class=\"demo.Greeter\" />\n<p><%= g.greet(\"bean\") %></p>\n"}},
     3, 15, Rename, "Welcome",
     {{"index.jsp", "<%@ page import=\"demo.*\" %>\n<jsp:useBean id=\"g\" class=\"demo.Welcome\" />\n<p><%= g.greet(\"bean\") %></p>\n"}}},
    {"MethodInAScriptletWithALambda",
     {{"index.jsp", "<%@ page import=\"demo.Greeter\" %>\n<html><body>\n<% Runnable r = () -> out.print(new Greeter().greet(\"x\")); %>\n"
                    "</body></html>\n"}},
     6, 20, Rename, "hello", {}, "index.jsp", 3},
    {"MethodInAFragment",
     {{"index.jsp", "<%@ page import=\"demo.Greeter\" %>\n<%@ include file=\"part.jspf\" %>\n"},
      {"part.jspf", "<p>\n<%= new Greeter().greet(\"part\") %>\n</p>\n"}},
     6, 20, Rename, "hello", {}, "part.jspf", 2},
    // The signature's new name is a parameter added by the dialog: "TYPE NAME=VALUE".
    {"SignatureOfAMethodCalledInAPage",
     {{"index.jsp", "<%@ page import=\"demo.Greeter\" %>\n<% Greeter g = new Greeter(); %>\n<p><%= g.greet(\"page\") %></p>\n"}},
     6, 20, Signature, "int times=1",
     {{"index.jsp", "<%@ page import=\"demo.Greeter\" %>\n<% Greeter g = new Greeter(); %>\n<p><%= g.greet(\"page\", 1) %></p>\n"}}},
    {"SignatureOfAMethodInAScriptletWithALambda",
     {{"index.jsp", "<%@ page import=\"demo.Greeter\" %>\n<html><body>\n<% Runnable r = () -> out.print(new Greeter().greet(\"x\")); %>\n"
                    "</body></html>\n"}},
     6, 20, Signature, nullptr, {}, "index.jsp", 3, "Cannot change the method signature: "},
};

class RefactorPagesTest : public OffscreenProgramTest, public ::testing::WithParamInterface<Row>
{
protected:
    // The files have to be on disk before the project opens, since opening starts the parsing that
    // finds the references. The command is not to run before the JDK's symbols and the project's
    // own parse are complete, so set-up ends only when both are.
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        addDefaultJdkProfile(kJdk);
        folder = work.path() + QStringLiteral("/W");
        writeFile(greeterPath(), kGreeter);
        for (const auto& [name, text] : GetParam().pages)
            writeFile(page(QString::fromLatin1(name)), text);
        // Only the tag file row has a page below WEB-INF, so the folder is made here for the other
        // rows.
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/web/WEB-INF")));
        original = pages();
        const QString workspacePath = work.path() + QStringLiteral("/ws.cws");
        ASSERT_TRUE(writeWebWorkspaceFile(folder, workspacePath));
        // The open command gets its path from this scripted answer instead of a file dialog.
        prompts.files = {workspacePath};
        ASSERT_TRUE(frame->routeCommand(ShellIds::ID_OPEN_PROJECT));
        AdmProject* project = frame->activeProject();
        ASSERT_NE(project, nullptr);
        ASSERT_TRUE(getGlobalSymbolsDatabase().waitForBootstrap(120000));
        project->waitForBackgroundParsing();
        ASSERT_TRUE(runUntil([&] { return project->parseDoneEvent().isSet(); }));
    }

    QString greeterPath() const { return folder + QStringLiteral("/src/demo/Greeter.java"); }
    QString page(const QString& name) const { return folder + QStringLiteral("/web/") + name; }
    // Reads the row's pages back from disk, keyed by their names below the web root. Comparing two
    // such maps shows any changed byte, whichever page it is in.
    std::map<QString, QByteArray> pages() const
    {
        std::map<QString, QByteArray> all;
        for (const auto& [name, text] : GetParam().pages)
            all[QString::fromLatin1(name)] = readFile(page(QString::fromLatin1(name)));
        return all;
    }

    QString folder;
    std::map<QString, QByteArray> original;
};

} // namespace

// Clicks the name in the open class, runs the command and answers its dialogs through the scripted
// prompts. A refusal is then judged by the messages asked and the untouched files. Otherwise the
// preview's operation is applied, compared on disk and undone.
TEST_P(RefactorPagesTest, APageIsChangedWithItsClassesOrTheRefactoringIsRefused)
{
    const Row& row = GetParam();
    ASSERT_TRUE(ActivateOrOpenDocument(*frame, greeterPath(), false, false));
    auto* view = dynamic_cast<CJavaEditorView*>(FindOpenDocumentView(*frame, greeterPath()));
    ASSERT_TRUE(view);
    // Scintilla counts lines and columns from 0, so the row's 6, 20 becomes 5, 19. The result is a
    // text position, which the next calls turn into pixels.
    const long at = view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, row.line - 1, row.column - 1);
    const int x = int(view->SendMessage(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, at));
    const int y = int(view->SendMessage(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, at));
    const int height = int(view->SendMessage(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    // One pixel right of the character's left edge and half way down its line, so the click lands
    // inside the character and not on a border between two.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x + 1, y + height / 2));
    ASSERT_TRUE(waitForSymbolAtCaret(view));
    const QString newName = row.newName ? QString::fromLatin1(row.newName) : QString();
    bool dialogShown = false;
    // Drops what set-up asked, so that the messages searched below come from this command alone.
    prompts.asked.clear();
    // Stands in for running a dialog: it gets the dialog and returns its result code. The parsing
    // progress dialog is really executed, because the command has to wait for it. The others are
    // filled in and closed without a modal loop.
    prompts.onDialog = [&newName, &dialogShown](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        // Stays true once either refactoring dialog has appeared; progress dialogs have returned
        // above and do not count.
        dialogShown = dialogShown || qobject_cast<DlgChangeMethodParam*>(dialog) || qobject_cast<DlgRefactorRename*>(dialog);
        if (auto* signature = qobject_cast<DlgChangeMethodParam*>(dialog); signature && !newName.isEmpty()) {
            // The dialog keeps the callback, so the callback holds its own copy of the text.
            const QString added = newName;
            signature->setInfoEditor([added](QString& type, QString& name, QString& value) {
                // For "int times=1" the part before the blank gives the type int. The rest,
                // "times=1", is cut at the equals sign into the name times and the value 1.
                type = added.section(QLatin1Char(' '), 0, 0);
                name = added.section(QLatin1Char(' '), 1).section(QLatin1Char('='), 0, 0);
                value = added.section(QLatin1Char('='), 1);
                return true;
            });
            // The order matters: Add calls the editor set above and puts the parameter in, and OK
            // then closes the dialog with it. The result code returned below is the one this click
            // leaves.
            for (const char* text : {"Add", "OK"})
                for (QPushButton* button : signature->findChildren<QPushButton*>())
                    if (button->text() == QLatin1String(text))
                        QTest::mouseClick(button, Qt::LeftButton);
            return signature->result();
        }
        auto* rename = qobject_cast<DlgRefactorRename*>(dialog);
        // Cancels any dialog the row has no answer for, so an unexpected one cannot block the
        // test.
        if (!rename || newName.isEmpty())
            return int(QDialog::Rejected);
        // The selection makes the typed keys replace the name already in the field instead of
        // adding to it.
        rename->nameEdit()->selectAll();
        QTest::keyClicks(rename->nameEdit(), newName);
        rename->accept();
        return rename->result();
    };
    // The command's return value is not checked here; the prompts and the preview tell the two
    // outcomes apart.
    frame->routeCommand(row.command);
    QStringList asked;
    for (const auto& r : prompts.asked)
        asked << r.text;
    if (row.refusedPage) {
        // Only the start of a message is compared, up to the words about code that cannot be read,
        // so what follows them may vary. The page appears as a full path with the platform's
        // separators.
        const QString says = QString::fromLatin1(row.refusal) + QDir::toNativeSeparators(page(QString::fromLatin1(row.refusedPage)))
                             + QStringLiteral(" line %1 has code that cannot be read").arg(row.refusedLine);
        EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [&says](const QString& text) { return text.startsWith(says); }))
            << says.toStdString() << "\n" << asked.join(QLatin1Char('\n')).toStdString();
        // The refusal has to come before the user is asked for a new name or parameter.
        EXPECT_FALSE(dialogShown);
        // No operation may be left in the preview either, as it could still be applied.
        EXPECT_FALSE(frame->refactorPreview() && frame->refactorPreview()->operation());
        EXPECT_EQ(original, pages());
        EXPECT_EQ(kGreeter, readFile(greeterPath()));
        return;
    }
    PanRefactorPreview* preview = frame->refactorPreview();
    // On failure the messages asked are printed, as they are the likeliest explanation of a
    // missing preview.
    ASSERT_TRUE(preview && preview->operation()) << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(preview->operation()->errorMessages.isEmpty()) << preview->operation()->errorMessages.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    // Starting from the original texts means that a page the row does not list has to come through
    // unchanged.
    std::map<QString, QByteArray> expected = original;
    for (const auto& [name, text] : row.expected)
        expected[QString::fromLatin1(name)] = text;
    EXPECT_EQ(expected, pages());
    // Undo has to restore the class along with the pages, byte for byte.
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_UNDO));
    EXPECT_EQ(original, pages());
    EXPECT_EQ(kGreeter, readFile(greeterPath()));
}

// The title becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Rows, RefactorPagesTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.title); });
