// Files shown as web pages: the page, its address box and its help key.

#include "ShellTestSupport.h"

#include "shell/CBrowserDoc.h"
#include "shell/CBrowserFrm.h"
#include "shell/CBrowserView.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/kit/DocTemplate.h"
#include "shell/kit/VemtoDialog.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "platform/MessageLayer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>

namespace {

// Each test gets its own fixture object, so no application, page or temporary folder carries over
// from one test to the next.
class BrowserViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program folder and the window flag are set before InitInstance runs. If the
        // assertion on it fails, SetUp returns before show() and the test body is skipped, but
        // TearDown still runs.
        app.setProgramFolder(programDir.path());
        app.setShowMainWindow(false);
        ASSERT_TRUE(app.InitInstance({}));
        app.mainFrame()->show();
    }
    void TearDown() override
    {
        // The F1 test installs a lambda holding a reference to its local list, which is gone by
        // now, so the opener is cleared before the application shuts down.
        VemtoDialog::setHelpOpener(nullptr);
        app.ExitInstance(0);
        MessageLayer::setThreadMessageTarget(nullptr);
        getGlobalSymbolsDatabase().waitForBootstrap(120000);
    }
    // Returns the full path in the form the address box is compared with. EXPECT is used because
    // ASSERT needs a function returning void; the QFile destructor flushes and closes the file on
    // return, before a caller opens it.
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = work.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    // Declared last, so it is constructed after the temporary folders and destroyed before they
    // are removed.
    CTarnGuiApp app;
};

} // namespace

TEST_F(BrowserViewTest, EmptyFileIsABlankPageUnderItsPath)
{
    const QString path = write("empty.html", "");
    // The cast gives null for no document as well as for one of another type, so the assertion
    // below covers both.
    auto* doc = qobject_cast<CBrowserDoc*>(app.ViewFileInBrowser(path));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->docTemplate()->resourceId(), 323);
    EXPECT_TRUE(doc->browserView()->toPlainText().isEmpty());
    EXPECT_EQ(doc->frame()->addressBox()->text(), path);
    // With no title element in the page, the title is expected to be the bare file name, while the
    // address box holds the full path.
    EXPECT_EQ(doc->title(), "empty.html");
    ASSERT_NE(doc->frame()->toolbar(), nullptr);
    EXPECT_EQ(doc->frame()->toolbar()->windowTitle(), "ChildFrame Toolbar");
}

TEST_F(BrowserViewTest, PageWithTableAndImageShowsItsTitleAndFollowsLocalLinks)
{
    const QString second = write("second.html", "<html><head><title>Second</title></head><body>two</body></html>");
    const QString first = write("first.html", "<html><head><title>First page</title></head><body>"
                                              "<table border=1><tr><td><font face=Arial>cell</font></td></tr></table>"
                                              "<a href=\"second.html\">next</a></body></html>");
    auto* doc = qobject_cast<CBrowserDoc*>(app.ViewFileInBrowser(first));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->browserView()->toPlainText().contains("cell"));
    EXPECT_EQ(doc->title(), "First page");
    EXPECT_EQ(doc->frame()->addressBox()->text(), first);
    // A relative name, resolved against the folder of first.html, where write() also put
    // second.html.
    doc->browserView()->navigate("second.html");
    EXPECT_EQ(doc->title(), "Second");
    EXPECT_EQ(doc->frame()->addressBox()->text(), second);
    // about:blank leaves address and title as they are.
    doc->browserView()->navigate("about:blank");
    EXPECT_EQ(doc->title(), "Second");
    EXPECT_EQ(doc->frame()->addressBox()->text(), second);
    // Shown again: the same page, no second frame.
    EXPECT_EQ(app.ViewFileInBrowser(first), doc);
    EXPECT_EQ(app.mainFrame()->mdiArea()->subWindowList().size(), 1);
}

TEST_F(BrowserViewTest, AddressBoxFollowsTheFrameWidth)
{
    auto* doc = qobject_cast<CBrowserDoc*>(app.ViewFileInBrowser(write("w.html", "<p>x</p>")));
    ASSERT_NE(doc, nullptr);
    QList<int> frameWidths;
    for (int width : { 1400, 1100 }) {
        // Tabbed documents fill the document area: the main window sets the frame's width.
        app.mainFrame()->resize(width, 800);
        // Delivers pending resize and layout events, so the widths read next belong to this pass.
        QCoreApplication::processEvents();
        frameWidths << doc->frame()->width();
        // A frame 1000 wide, for example, needs a box of 850. The streamed value names the main
        // window width in a failure message.
        EXPECT_EQ(doc->frame()->addressBox()->width(), doc->frame()->width() - 150) << width;
    }
    // Proves that the frame really shrank between the passes; otherwise the loop could have
    // checked one width twice.
    EXPECT_GT(frameWidths[0], frameWidths[1]);
}

TEST_F(BrowserViewTest, F1SendsOneHelpRequest)
{
    QStringList requests;
    VemtoDialog::setHelpOpener([&](const QString& page) { requests << page; });
    auto* doc = qobject_cast<CBrowserDoc*>(app.ViewFileInBrowser(write("h.html", "<p>help</p>")));
    ASSERT_NE(doc, nullptr);
    QTest::keyClick(doc->browserView(), Qt::Key_F1);
    // An exact count fails both when the key is ignored and when two handlers answer it.
    EXPECT_EQ(requests.size(), 1);
}
