// New, untitled documents in the running program: the New File wizard on the installed file
// templates and the typed new-file commands of the File toolbar.

#include "OffscreenProgramTest.h"

#include "editors/CJavaEditorDoc.h"
#include "projectui/DlgFileGeneral.h"
#include "projectui/DlgNewFile.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameNavigation.h"
#include "shell/ShellIds.h"
#include "shell/kit/VemtoListCtrl.h"

#include <Qsci/qsciscintillabase.h>

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Opens untitled documents through the New File wizard and through the typed commands, then judges
// each by its title, editor class and, for a template, its text. SetUp puts the file templates
// into the program folder before the base fixture starts. Each command leaves its new document
// active, so the tests read frame->activeDocument() right after routing it.
class NewDocumentsTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        // Linked before the base SetUp, so the templates are in place when it runs. The link leads
        // to the source tree itself, so a write through it would change the real templates. If
        // linking fails, the assertion leaves SetUp early and the test body is not run.
        ASSERT_TRUE(QFile::link(QStringLiteral(QUENDRAIL_SOURCE_DIR "/fTemplates"), programDir.filePath(QStringLiteral("fTemplates"))));
        OffscreenProgramTest::SetUp();
    }
    static QString textOf(ShellDocument* document)
    {
        // Without an editor the text is empty, so a caller's content check fails instead of
        // crashing.
        QsciScintillaBase* editor = FrameNavigation::editorOf(document);
        if (!editor)
            return QString();
        // The length is in bytes, not characters. One more byte is reserved for the closing zero
        // and chopped off afterwards: "abc" gives length 3, a buffer of 4 and 3 bytes to decode.
        const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        QByteArray bytes(length + 1, '\0');
        editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, length + 1, bytes.data());
        bytes.chop(1);
        return QString::fromUtf8(bytes);
    }
};

TEST_F(NewDocumentsTest, newFileOpensTheChosenTemplateAsAnUntitledDocumentOfItsKind)
{
    prompts.onDialog = [](QDialog* dialog) {
        auto* wizard = qobject_cast<DlgNewFile*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        // Accepted with nothing chosen, so the checks below also pin the wizard's initial
        // selection to the Java class template.
        wizard->accept();
        return wizard->result();
    };
    frame->routeCommand(ShellIds::ID_NEW_FILE);
    ShellDocument* java = frame->activeDocument();
    ASSERT_NE(java, nullptr);
    EXPECT_NE(qobject_cast<CJavaEditorDoc*>(java), nullptr);
    EXPECT_EQ(java->title(), QStringLiteral("Untitled1.java"));
    EXPECT_TRUE(java->path().isEmpty());
    // The class name in the text follows the title without its extension.
    EXPECT_TRUE(textOf(java).contains(QStringLiteral("public class Untitled1 {"))) << textOf(java).toStdString();

    // A second document of the kind is numbered on; a plain-text template opens the generic editor.
    prompts.onDialog = [](QDialog* dialog) {
        auto* wizard = qobject_cast<DlgNewFile*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        VemtoListCtrl* categories = wizard->page()->categories();
        categories->setCurrentItem(categories->findItems(QStringLiteral("Other"), Qt::MatchExactly).value(0));
        // Selecting an item from code is not a click, so the handler is called by hand. It has to
        // run before the template is looked up, as the templates listed depend on the category.
        wizard->page()->OnCategoryClick();
        VemtoListCtrl* templates = wizard->page()->templates();
        templates->setCurrentItem(templates->findItems(QStringLiteral("Text Document"), Qt::MatchExactly).value(0));
        wizard->accept();
        return wizard->result();
    };
    frame->routeCommand(ShellIds::ID_NEW_FILE_MENU);
    ShellDocument* text = frame->activeDocument();
    // Had the wizard been cancelled, the Java document would still be active and this would stop
    // the test.
    ASSERT_NE(text, java);
    EXPECT_EQ(qobject_cast<CJavaEditorDoc*>(text), nullptr);
    // Numbers run separately for each extension: with Untitled1.java open, the first text document
    // is still number 1.
    EXPECT_EQ(text->title(), QStringLiteral("Untitled1.txt"));
}

TEST_F(NewDocumentsTest, typedNewFileCommandsOpenTheirKindWithTheExtension)
{
    frame->routeCommand(ShellIds::ID_NEW_JAVA);
    ShellDocument* first = frame->activeDocument();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(qobject_cast<CJavaEditorDoc*>(first), nullptr);
    EXPECT_EQ(first->title(), QStringLiteral("Untitled1.java"));
    // The first document stays open, so the same command now has to give number 2.
    frame->routeCommand(ShellIds::ID_NEW_JAVA);
    EXPECT_EQ(frame->activeDocument()->title(), QStringLiteral("Untitled2.java"));
    frame->routeCommand(ShellIds::ID_NEW_TEXT);
    EXPECT_EQ(frame->activeDocument()->title(), QStringLiteral("Untitled1.txt"));
    frame->routeCommand(ShellIds::ID_NEW_HTML);
    EXPECT_EQ(frame->activeDocument()->title(), QStringLiteral("Untitled1.html"));
    // Saving proposes the title as the file name; the saved document takes the file's name.
    const QString target = work.filePath(QStringLiteral("Hello.java"));
    // The answer to the file dialog must be in place before SaveDocument asks for it.
    prompts.files = { target };
    ASSERT_TRUE(first->SaveDocument(false));
    ASSERT_FALSE(prompts.fileRequests.isEmpty());
    // The request's folder field holds the whole proposed path, file name included; only its end
    // is compared because the folder before it is not what is tested.
    EXPECT_TRUE(prompts.fileRequests.last().folder.endsWith(QStringLiteral("/Untitled1.java"))) << prompts.fileRequests.last().folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(first->title(), QStringLiteral("Hello.java"));
}

} // namespace
