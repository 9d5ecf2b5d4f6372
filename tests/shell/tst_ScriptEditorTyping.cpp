// The script editor in the running program, typed into as a user types: its document keeps the
// tokens of the script between parses, the parse of the open file reads them, and the script
// outline and the member lists follow what was typed. Closed, the file goes back to the
// project's parses.

#include "JavaProjectInFrame.h"
#include "OffscreenApp.h"
#include "OffscreenProgramTest.h"
#include "ShellTestSupport.h"
#include "TypedKeys.h"
#include "parsers/web/Es3TestUtil.h"

#include "analysis/IncToken.h"
#include "analysis/IncTokenStreamImpl.h"
#include "analysis/SourceFileInfo.h"
#include "assist/ui/PanJsView.h"
#include "assist/ui/PanOutlines.h"
#include "editors/CJavaScriptEditorDoc.h"
#include "editors/CJavaScriptEditorView.h"
#include "platform/MessageLayer.h"
#include "platform/TickClock.h"
#include "project/AdmProject.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/FrameNavigation.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "webmodel/JsTypeLibrary.h"
#include "shell/kit/PromptService.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

namespace {

using Sci = QsciScintillaBase;

// The tests edit this text at places they search for: the comment "w * h", the division "product /
// 2" and the head of the function. Those strings have to stay findable.
const char kScript[] = "function area(width, height) {\n"
                       "    var product = width * height; // w * h\n"
                       "    return product / 2;\n"
                       "}\n";

// Walks the tree from its first top-level item in display order, so nested entries such as a
// function's variables follow their parent. An empty tree gives an empty list.
QStringList outlineItems(const TagOutlineFrame& view)
{
    QStringList items;
    for (QTreeWidgetItem* item = view.tree()->topLevelItemCount() ? view.tree()->topLevelItem(0) : nullptr; item;
         item = PackageManagerTreeCtrl::nextInDisplayOrder(item))
        items << item->text(0);
    return items;
}

// Type, text and offset of each token: the stream's, and a lexing of the whole text.
std::string tokensOf(const std::vector<antlr::RefToken>& tokens)
{
    std::string out;
    for (const antlr::RefToken& t : tokens)
        out += dumpEs3Token(t) + " @" + std::to_string(static_cast<const JavaToken*>(t.get())->getOffset()) + "\n";
    return out;
}

// The reference for the document's token stream: one lexing of the complete text, with no earlier
// state to reuse. The tab width has to be the editor's, so that both sides lex under the same
// setting.
std::string freshTokensOf(const std::string& text, int tabWidth)
{
    antlr::CharInputBuffer input(nullptr, 0, false);
    ES3Lexer lexer(input);
    lexer.useDirectInput(text.data(), text.size());
    lexer.setTabsize(tabWidth);
    lexer.setDiagnosticSink({});
    lexer.leadingSkip();
    std::vector<antlr::RefToken> tokens;
    // The end-of-file token is kept as the last one, so even an empty text gives one token.
    do
        tokens.push_back(lexer.nextToken());
    while (tokens.back()->getType() != antlr::Token::EOF_TYPE);
    return tokensOf(tokens);
}

// Runs the program on a clock that moves only when the test types or pauses, so typing speed and
// idle time do not depend on the machine.
class ScriptEditorTypingTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        loadBuiltinJsTypes();
        IncTokenStreamImpl::setTraceSink({});
        // Installed before the base set-up, so the program starts on the test's clock. The source
        // reads a member of this fixture and must therefore be removed before the fixture goes.
        TickClock::setSource([this] { return qint64(now.load()); });
        OffscreenProgramTest::SetUp();
        root = work.path() + QStringLiteral("/W");
        writeFile(root + QStringLiteral("/src/app.js"), kScript);
        auto project = createProjectOfType(0);
        project->setName(QStringLiteral("W"));
        project->setPath(root + QStringLiteral("/W.cpj"));
        // The project is written to disk through a temporary object and then opened from its file,
        // as the program opens any project.
        ASSERT_TRUE(project->createFile(root + QStringLiteral("/W.cpj")));
        project->addSourceFolder(root + QStringLiteral("/src"));
        ASSERT_TRUE(project->saveProjectFile(false));
        ASSERT_TRUE(frame->openWorkspaceOrProject(root + QStringLiteral("/W.cpj")));
        outlines = frame->outlinePane();
        ASSERT_NE(outlines, nullptr);

        document = FrameNavigation::openOrActivate(*frame, root + QStringLiteral("/src/app.js"));
        view = document ? dynamic_cast<CJavaScriptEditorView*>(FrameNavigation::editorOf(document)) : nullptr;
        ASSERT_NE(view, nullptr);
        view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        // Sent straight to the view in place of the user's click into the editor. The first test
        // then expects the outline pane to be in its script mode.
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(view, &focus);
    }
    void TearDown() override
    {
        // The program is shut down first, while the test's clock is still in place; only then is
        // the normal source restored.
        OffscreenProgramTest::TearDown();
        TickClock::resetSource();
    }

    CJavaScriptEditorDoc* scriptDocument() { return qobject_cast<CJavaScriptEditorDoc*>(view->document()); }

    // Types each character at the caret as the keyboard would, a short moment apart.
    void type(const char* text)
    {
        for (const char* p = text; *p; ++p) {
            // The clock moves 30 per character, so ten characters take 300, well below the 1500
            // that pauseAndIdle lets pass.
            now += 30;
            const char ch[2] = { *p, 0 };
            typeKeys(*view, ch);
        }
    }
    void typeAtEnd(const char* text)
    {
        view->SendMessage(Sci::SCI_DOCUMENTEND);
        type(text);
    }
    // A pause after the typing, then the program's idle step.
    void pauseAndIdle()
    {
        now += 1500;
        app.OnIdle();
        QApplication::processEvents();
    }
    std::string viewText() { return view->GetText().toStdString(); }

    // Atomic, so that the clock may also be read from a thread other than the one that types.
    std::atomic<qint64> now{ 1000001 };
    PanOutlines* outlines = nullptr;
    QString root;
    ShellDocument* document = nullptr;
    CJavaScriptEditorView* view = nullptr;
};

// Types at the end, inside a comment, before a division and at the very start, then compares the
// outline and the kept tokens with what the whole text gives.
TEST_F(ScriptEditorTypingTest, ATypedFunctionShowsInTheOutlineAndTheStreamHoldsTheTypedText)
{
    CJavaScriptEditorDoc* doc = scriptDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->tokenStream(), nullptr);
    ASSERT_EQ(outlines->mode(), PanOutlines::ModeJsView);
    PanJsView* script = outlines->jsView();
    // Refreshed by hand once for the starting state; the later outlines have to follow from the
    // pause and idle step alone.
    script->Refresh(false);
    EXPECT_EQ(outlineItems(*script), QStringList({ "area(width,height)", "product" }));

    typeAtEnd("function typed(p, q) {\n  return p / q; /* ratio */\n}\n");
    pauseAndIdle();
    EXPECT_EQ(outlineItems(*script), QStringList({ "area(width,height)", "product", "typed(p,q)" }));

    // Typed inside the comment and the regular-expression-or-division of the first function:
    // the outline still follows, and the document's tokens are those of its whole text.
    view->SendMessage(Sci::SCI_GOTOPOS, viewText().find("w * h") + 1);
    // The caret stands after the w, so the comment becomes "w times * h" and no code token changes
    // its text.
    type(" times");
    view->SendMessage(Sci::SCI_GOTOPOS, viewText().find("product / 2"));
    // After the first slash the line reads "return /product / 2", where "/product /" is a regular
    // expression. Once all is typed, "/x/" is the expression and the slash before 2 is a division
    // again. The stream has to relex beyond the typed character to follow this.
    type("/x/.source + ");
    view->SendMessage(Sci::SCI_GOTOPOS, viewText().find("function area"));
    // Inserted before everything else, this shifts the offsets of the tokens behind it, which the
    // comparison below includes.
    type("function first() {}\n");
    pauseAndIdle();
    EXPECT_EQ(outlineItems(*script), QStringList({ "first()", "area(width,height)", "product", "typed(p,q)" }));
    const int tabWidth = int(view->SendMessage(Sci::SCI_GETTABWIDTH));
    EXPECT_EQ(tokensOf(doc->tokenStream()->getTokens()), freshTokensOf(viewText(), tabWidth));
}

// The member list in a project with its JDK, as the user has it.
class ScriptEditorListTest : public OffscreenProgramTest
{
protected:
    // Uses the normal clock, and shows and activates the window, so that the editor has the focus
    // when the list is asked for.
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        loadBuiltinJsTypes();
        const QString folder = work.filePath(QStringLiteral("P"));
        ASSERT_TRUE(openJavaProjectInFrame(*frame, prompts, folder, { { QStringLiteral("web/app.js"), kScript } }));
        frame->resize(1000, 700);
        frame->show();
        QApplication::setActiveWindow(frame);
        const QString script = folder + QStringLiteral("/src/web/app.js");
        ActivateOrOpenDocument(*frame, script, false, false);
        view = dynamic_cast<CJavaScriptEditorView*>(FindOpenDocumentView(*frame, script));
        ASSERT_NE(view, nullptr);
        view->setFocus();
        QApplication::processEvents();
    }
    void typeAtEnd(const char* text)
    {
        view->SendMessage(Sci::SCI_DOCUMENTEND);
        typeKeys(*view, text);
    }

    CJavaScriptEditorView* view = nullptr;
};

// The closing "made." asks for the members of the object literal typed just before it, which
// exists only in the unsaved text.
TEST_F(ScriptEditorListTest, AnObjectTypedInOffersItsMembers)
{
    typeAtEnd("var made = {alpha: 1, beta: 'b'};\nmade.");
    const QStringList members = waitForShownList(*view);
    // Exactly one match is wanted, so a member listed twice fails as well as a missing one.
    EXPECT_TRUE(members.filter(QStringLiteral("alpha")).size() == 1) << members.join('\n').toStdString();
    EXPECT_TRUE(members.filter(QStringLiteral("beta")).size() == 1) << members.join('\n').toStdString();
}

// Checks who owns the file's parse state: the editor while the script is open with unsaved text,
// and no longer the editor once its window is closed.
TEST_F(ScriptEditorTypingTest, AClosedScriptGoesBackToTheProjectsParses)
{
    PanJsView* script = outlines->jsView();
    typeAtEnd("function unsaved() {}\n");
    pauseAndIdle();
    script->Refresh(false);
    ASSERT_TRUE(outlineItems(*script).contains(QStringLiteral("unsaved()")));
    // Fetched while the document is open, because the same record is read again after the editor
    // is gone.
    SourceFileInfo* info = scriptDocument()->GetSourceFileInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->getParseState().isOwnedByEditor());


    // The typed function is unsaved, so closing asks about it; the answer has to be in place
    // before the close.
    prompts.answers = { PromptService::IDNO }; // "Don't Save"
    // The document's parent is its MDI window, and closing that takes the same way as a user
    // closing the tab or window.
    auto* child = qobject_cast<QMdiSubWindow*>(document->parent());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->close());
    QApplication::processEvents();
    EXPECT_FALSE(info->getParseState().isOwnedByEditor());
}

} // namespace
