// Ctrl+click on an identifier in the Java editor of a project goes to its definition, through
// the edit component's own mouse handling; a plain click only moves the caret.

#include "JavaProjectInFrame.h"
#include "OffscreenProgramTest.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/CJavaEditorView.h"
#include "shell/CMainFrame.h"
#include "shell/EditorDocumentFunctions.h"

#include <QApplication>
#include <QTest>

namespace {

class DefinitionClickTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        folder = work.filePath(QStringLiteral("P"));
        ASSERT_TRUE(openJavaProjectInFrame(*frame, prompts, folder,
                                           { { QStringLiteral("app/Circle.java"), "package app;\n\npublic class Circle {\n    double r = 2;\n}\n" },
                                             { QStringLiteral("app/Main.java"), "package app;\n\npublic class Main {\n    public static void main(String[] args) {\n"
                                                                                "        Object s = new Circle();\n    }\n}\n" } }));
    }

    QString source(const QString& name) const { return folder + QStringLiteral("/src/") + name; }

    // Opens Main.java and lets it parse until the name "Circle" in its body resolves.
    CJavaEditorView* openMain()
    {
        frame->resize(1000, 700);
        frame->show();
        ActivateOrOpenDocument(*frame, source(QStringLiteral("app/Main.java")), false, false);
        auto* view = dynamic_cast<CJavaEditorView*>(FindOpenDocumentView(*frame, source(QStringLiteral("app/Main.java"))));
        if (!view)
            return nullptr;
        view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, namePosition(view));
        if (!waitForSymbolAtCaret(view))
            return nullptr;
        view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 0);
        view->SendMessage(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        QApplication::processEvents();
        return view;
    }
    // The middle of "Circle" in "new Circle()".
    static long namePosition(CJavaEditorView* view) { return view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 4, 25); }
    static QPoint pointOf(CJavaEditorView* view, long position)
    {
        const int x = int(view->SendMessage(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position));
        const int y = int(view->SendMessage(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position));
        const int height = int(view->SendMessage(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
        return QPoint(x + 1, y + height / 2);
    }

    QString folder;
};

} // namespace

TEST_F(DefinitionClickTest, CtrlClickOnAClassNameOpensItsDeclaration)
{
    CJavaEditorView* mainView = openMain();
    ASSERT_NE(mainView, nullptr);
    const long name = namePosition(mainView);
    ASSERT_EQ(11, mainView->SendMessage(QsciScintillaBase::SCI_GETSTYLEAT, name) & 0x1F);

    // A plain click moves the caret and stays in Main.
    QTest::mouseClick(mainView->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(mainView, name));
    EXPECT_EQ(source(QStringLiteral("app/Main.java")), frame->activeDocument()->path());
    EXPECT_EQ(name, mainView->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS));

    QTest::mouseClick(mainView->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOf(mainView, name));
    ASSERT_NE(frame->activeDocument(), nullptr);
    ASSERT_EQ(source(QStringLiteral("app/Circle.java")), frame->activeDocument()->path());
    auto* circle = dynamic_cast<CJavaEditorView*>(FindOpenDocumentView(*frame, source(QStringLiteral("app/Circle.java"))));
    ASSERT_NE(circle, nullptr);
    // The caret is on the declaration's name: "public class Circle {" on line 3.
    const long caret = circle->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART);
    EXPECT_EQ(2, circle->SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    EXPECT_EQ(13, circle->SendMessage(QsciScintillaBase::SCI_GETCOLUMN, caret));
}
