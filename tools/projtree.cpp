// Prints the project manager's tree of a workspace, as the real pane fills it (offscreen).
//   projtree WORKSPACE [--expand] [--compatible on|off]
#include "projectui/PanProjectManager.h"
#include "tools/ToolPrompts.h"
#include "tools/ToolProjectPrompts.h"
#include "projectui/ProjectManagerHost.h"
#include "projectui/ProjectTreeDump.h"

#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "project/ProjectRoles.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

class ToolHost : public ProjectManagerHost {
public:
    AdmWorkspace* workspace() const override { return m_workspace.get(); }
    std::unique_ptr<AdmWorkspace> m_workspace;
};

int usage()
{
    std::fputs("usage: projtree WORKSPACE [--expand] [--compatible on|off]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Questions are printed and answered, never waited on; output goes out line by line.
    ToolPrompts toolPrompts;
    QStringList args = app.arguments().mid(1);
    QString path;
    bool expand = false;
    int compatible = -1;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--expand")) {
            expand = true;
        } else if (a == QLatin1String("--compatible") && i + 1 < args.size()) {
            const QString v = args[++i];
            if (v != QLatin1String("on") && v != QLatin1String("off"))
                return usage();
            compatible = v == QLatin1String("on") ? 1 : 0;
        } else if (!a.startsWith(QLatin1String("--")) && path.isEmpty()) {
            path = a;
        } else {
            return usage();
        }
    }
    if (path.isEmpty())
        return usage();

    // A project file of the workspace that cannot be read is told and makes the tool fail.
    ToolProjectPrompts projectPrompts;
    ProjectRoles roles = ProjectRoles::quiet();
    roles.prompts = &projectPrompts;
    ToolHost host;
    host.m_workspace = std::make_unique<AdmWorkspace>(roles);
    host.m_workspace->setWorkspacePath(path);
    if (!host.m_workspace->loadWorkspaceFile()) {
        std::fprintf(stderr, "projtree: cannot load %s: %s\n", qPrintable(path), qPrintable(host.m_workspace->lastError()));
        return 1;
    }
    int status = projectPrompts.told() ? 1 : 0;
    {
        PanProjectManager pane(host);
        if (compatible >= 0)
            pane.setCompatibleFiles(compatible == 1);
        pane.RebuildTree();
        if (expand)
            ExpandWholeProjectTree(*pane.tree());
        std::fputs(DumpProjectTree(*pane.tree()).toUtf8().constData(), stdout);
        host.m_workspace.reset(); // the model tells the pane while it still exists
    }
    CGlobalSetting::removeInstance();
    return status;
}
