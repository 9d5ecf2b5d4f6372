// Edits that take a file's whole text away and give it back (typing over a select-all and
// undoing, pasting a file over itself, reloading from disk): once the text is back, the model
// holds the file's classes again, the files that use them show no error and the outline lists
// the members.

#include "OffscreenProgramTest.h"
#include "ShellTestSupport.h"
#include "ShopSources.h"
#include "support/SanitizerSlowdown.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"

#include "assist/ui/OutlineTreeText.h"
#include "assist/ui/PanClassView.h"
#include "assist/ui/PanOutlines.h"
#include "editors/CJavaBaseDoc.h"
#include "editors/CJavaBaseView.h"
#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "project/AdmProject.h"
#include "shell/kit/PackageManagerTreeCtrl.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

// Sources checked with javac: Main uses Product.
const char kMain[] = "package shop;\n"
                     "\n"
                     "public class Main {\n"
                     "    public static void main(String[] args) {\n"
                     "        Product tea = new Product(\"tea\", 3);\n"
                     "        System.out.println(tea.getName() + \" \" + tea.getPrice());\n"
                     "    }\n"
                     "}\n";
const char* const kProduct = kShopProduct;

// Runs the event loop for a while, whatever happens.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

constexpr int kErrorIndicator = 9;

// The texts under the error marks of the view.
QStringList markedTexts(CJavaBaseView& view)
{
    QStringList texts;
    const int length = int(view.SendMessage(QsciScintillaBase::SCI_GETLENGTH));
    const QByteArray all = view.GetText();
    for (int p = 0; p < length;) {
        const int end = int(view.SendMessage(QsciScintillaBase::SCI_INDICATOREND, kErrorIndicator, p));
        if (view.SendMessage(QsciScintillaBase::SCI_INDICATORVALUEAT, kErrorIndicator, p))
            texts << QString::fromUtf8(all.mid(p, std::max(1, end - p)));
        if (end <= p)
            break;
        p = end;
    }
    return texts;
}

// How the text of Product.java goes and comes back.
enum class Road { TypeOverAndUndo, PasteOverAll, ReloadFromDisk };

class WholeTextEditsTest : public OffscreenProgramTest, public ::testing::WithParamInterface<Road>
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        addDefaultJdkProfile(kJdkHome);
        root = work.path() + QStringLiteral("/P");
        writeFile(root + QStringLiteral("/src/shop/Main.java"), kMain);
        writeFile(root + QStringLiteral("/src/shop/Product.java"), kProduct);
        const QString workspace = writeOneProjectWorkspace(work.path(), QStringLiteral("P"));
        ASSERT_FALSE(workspace.isEmpty());
        ASSERT_TRUE(frame->openWorkspaceOrProject(workspace));
        project = frame->activeProject();
        ASSERT_NE(project, nullptr);
        project->waitForBackgroundParsing();
        ASSERT_TRUE(runUntil([&] { return project->parseDoneEvent().isSet(); }));
        frame->show();
    }
    CJavaBaseView* openJava(const QString& name)
    {
        auto* doc = dynamic_cast<CJavaBaseDoc*>(app.OpenDocumentFile(root + QStringLiteral("/src/shop/") + name));
        return doc ? qobject_cast<CJavaBaseView*>(doc->view()) : nullptr;
    }
    // The class view's text while it shows Product.java.
    QString productOutline()
    {
        PanOutlines* outlines = frame->outlinePane();
        AdmFile* product = project->findSourceFile(root + QStringLiteral("/src/shop/Product.java"));
        if (!outlines || !product)
            return {};
        outlines->ShowOutline(PanOutlines::ModeClassView, product);
        runUntil([&] { return !outlines->classView()->isLoading(); }, 20);
        return OutlineTreeText::dump(outlines->classView()->tree());
    }
    // Presses a key at the view as the keyboard does.
    static void press(QWidget* view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view, key, modifiers);
        QApplication::processEvents();
    }

    AdmProject* project = nullptr;
    QString root;
};

TEST_P(WholeTextEditsTest, MainLosesItsErrorsOnceProductIsBack)
{
    CJavaBaseView* main = openJava(QStringLiteral("Main.java"));
    CJavaBaseView* product = openJava(QStringLiteral("Product.java"));
    ASSERT_TRUE(main && product);
    ASSERT_TRUE(runUntil([&] { return productOutline().contains(QStringLiteral("getPrice()")); }))
        << productOutline().toStdString();

    // Product's text goes: typed over, key by key.
    product->setFocus();
    press(product, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(product, "class Gone { int some words here; }");
    runFor(2500);

    // Main is edited in the method that uses Product while Product is gone: rightly marked.
    frame->activateDocument(main->GetDocument());
    main->setFocus();
    main->SendMessage(QsciScintillaBase::SCI_GOTOPOS, main->SendMessage(QsciScintillaBase::SCI_GETLINEENDPOSITION, 3));
    press(main, Qt::Key_Space);
    press(main, Qt::Key_Backspace);
    ASSERT_TRUE(runUntil([&] { return markedTexts(*main).contains(QStringLiteral("Product")); }, 30)) << markedTexts(*main).join(u',').toStdString();

    // Product's text comes back.
    frame->activateDocument(product->GetDocument());
    product->setFocus();
    switch (GetParam()) {
    case Road::TypeOverAndUndo:
        for (int i = 0; i < 200 && product->GetText() != kProduct; ++i)
            press(product, Qt::Key_Z, Qt::ControlModifier);
        break;
    case Road::PasteOverAll:
        QApplication::clipboard()->setText(QString::fromUtf8(kProduct));
        press(product, Qt::Key_A, Qt::ControlModifier);
        press(product, Qt::Key_V, Qt::ControlModifier);
        break;
    case Road::ReloadFromDisk:
        frame->ReloadDocumentKeepMarks(product->GetDocument());
        break;
    }
    ASSERT_EQ(product->GetText(), QByteArray(kProduct));
    EXPECT_TRUE(runUntil([&] { return productOutline().contains(QStringLiteral("getPrice()")); }, 30))
        << productOutline().toStdString();

    // Main, untouched since, shows no error any more.
    frame->activateDocument(main->GetDocument());
    EXPECT_TRUE(runUntil([&] { return markedTexts(*main).isEmpty(); }, 30)) << markedTexts(*main).join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, WholeTextEditsTest,
                         ::testing::Values(Road::TypeOverAndUndo, Road::PasteOverAll, Road::ReloadFromDisk),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             switch (info.param) {
                             case Road::TypeOverAndUndo: return std::string("TypeOverAndUndo");
                             case Road::PasteOverAll: return std::string("PasteOverAll");
                             case Road::ReloadFromDisk: return std::string("ReloadFromDisk");
                             }
                             return std::string();
                         });

} // namespace
