// The outline pane on the roads users take in the main window: a page of a web project pasted
// over and saved shows the new page's tree without the file being reopened.

#include "OffscreenProgramTest.h"
#include "ShellTestSupport.h"
#include "support/SanitizerSlowdown.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameNavigation.h"

#include "assist/ui/OutlineTreeText.h"
#include "assist/ui/PanClassView.h"
#include "assist/ui/PanOutlines.h"
#include "assist/ui/PanTagView.h"
#include "editors/VemtoView.h"
#include "project/AdmJspProject.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFocusEvent>
#include <QLabel>
#include <QTimer>

#include <functional>

namespace {

const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

const char kOldPage[] = "<%@ page contentType=\"text/html\" %>\n"
                        "<html>\n"
                        "<body>\n"
                        "  <ul>\n"
                        "    <li>one</li>\n"
                        "  </ul>\n"
                        "</body>\n"
                        "</html>\n";
const char kNewPage[] = "<%@ page contentType=\"text/html\" %>\n"
                        "<html>\n"
                        "<head><title>t</title></head>\n"
                        "<body>\n"
                        "  <table>\n"
                        "    <tr><td>cell</td></tr>\n"
                        "  </table>\n"
                        "</body>\n"
                        "</html>\n";
const char kMain[] = "package demo;\n"
                     "\n"
                     "public class Main {\n"
                     "    private int count;\n"
                     "\n"
                     "    public int total() {\n"
                     "        return count;\n"
                     "    }\n"
                     "\n"
                     "    public static void main(String[] args) {\n"
                     "        System.out.println(new Main().total());\n"
                     "    }\n"
                     "}\n";

class OutlineRoadsTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        addDefaultJdkProfile(kJdkHome);
        folder = work.path() + QStringLiteral("/W");
        writeFile(folder + QStringLiteral("/src/demo/Main.java"), kMain);
        writeFile(folder + QStringLiteral("/web/index.jsp"), kOldPage);
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/web/WEB-INF")));
        workspacePath = work.path() + QStringLiteral("/ws.cws");
        {
            const QString file = folder + QStringLiteral("/W.cpj");
            auto project = createProjectOfType(2);
            ASSERT_NE(dynamic_cast<AdmJspProject*>(project.get()), nullptr);
            project->setName(QStringLiteral("W"));
            project->setPath(file);
            ASSERT_TRUE(project->createFile(file));
            dynamic_cast<AdmJspProject*>(project.get())->setWebRoot(folder + QStringLiteral("/web"));
            project->addSourceFolder(folder + QStringLiteral("/src"));
            project->setOutputRoot(folder + QStringLiteral("/output"));
            project->setCompiler(CGlobalSetting::getInstance()->jdkProfiles().defaultProfile());
            ASSERT_TRUE(project->saveProjectFile(false));
            AdmWorkspace ws;
            ws.setName(QStringLiteral("ws"));
            ws.setWorkspacePath(workspacePath);
            ws.addProject(std::move(project), true);
            ASSERT_TRUE(ws.saveWorkspaceFile(false));
        }
        openWorkspace();
        outlines = frame->outlinePane();
        ASSERT_NE(outlines, nullptr);
        frame->show();
    }
    // File > Open Workspace, the workspace file chosen in the prompt.
    void openWorkspace()
    {
        prompts.files = { workspacePath };
        ASSERT_TRUE(frame->routeCommand(ShellIds::ID_OPEN_PROJECT));
        AdmProject* project = frame->activeProject();
        ASSERT_NE(project, nullptr);
        project->waitForBackgroundParsing();
        ASSERT_TRUE(runUntil([&] { return project->parseDoneEvent().isSet(); }));
    }
    VemtoView* open(const QString& path)
    {
        ShellDocument* document = FrameNavigation::openOrActivate(*frame, path);
        auto* view = document ? dynamic_cast<VemtoView*>(FrameNavigation::editorOf(document)) : nullptr;
        if (view)
            focus(view);
        return view;
    }
    static void focus(QWidget* view)
    {
        view->setFocus();
        QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(view, &event);
    }
    QString tagText() const { return OutlineTreeText::dump(outlines->tagView()->tree()); }
    QString classText() const { return OutlineTreeText::dump(outlines->classView()->tree()); }
    bool showsTags(const char* tag) const
    {
        return outlines->mode() == PanOutlines::ModeTagView && tagText().contains(QLatin1String(tag));
    }
    bool showsMembers() const
    {
        return outlines->mode() == PanOutlines::ModeClassView && !outlines->classView()->isLoading() &&
               classText().contains(QStringLiteral("total()"));
    }
    QString state() const
    {
        return QStringLiteral("mode %1, caption '%2', label '%3'\ntags:\n%4\nclasses:\n%5")
            .arg(outlines->mode())
            .arg(outlines->caption(), outlines->label()->isHidden() ? QString() : outlines->label()->text(), tagText(),
                 classText());
    }

    QString folder;
    QString workspacePath;
    PanOutlines* outlines = nullptr;
};

// Select all, paste another page, Save: the tag outline shows the pasted page's tree.
TEST_F(OutlineRoadsTest, APagePastedOverAndSavedShowsItsNewTree)
{
    VemtoView* view = open(folder + QStringLiteral("/web/index.jsp"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(runUntil([&] { return showsTags("<li>"); })) << state().toStdString();

    QApplication::clipboard()->setText(QString::fromUtf8(kNewPage));
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_EDIT_SELECT_ALL));
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_EDIT_PASTE));
    ASSERT_EQ(view->GetText(), QByteArray(kNewPage));
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_SAVE));
    ASSERT_EQ(readFile(folder + QStringLiteral("/web/index.jsp")), QByteArray(kNewPage));

    EXPECT_TRUE(runUntil([&] { return showsTags("<td>") && !showsTags("<li>"); }, 20)) << state().toStdString();
}

} // namespace
