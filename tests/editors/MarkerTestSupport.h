#pragma once

#include "EditorTestSupport.h"

#include "editors/BookmarkPaneHost.h"
#include "editors/CGenericEditorView.h"
#include "editors/CSharedDocTemplate.h"
#include "editors/VemtoPanBookmark.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"

#include <QCoreApplication>
#include <QDir>

// A workspace with one project whose source folder holds the test files, the bookmarks pane
// on it, and editor documents opened through a host that hands both to the views.
class MarkerWorkspace : public EditorHost, public BookmarkPaneHost
{
public:
    MarkerWorkspace()
    {
        root = dir.path() + QStringLiteral("/Demo");
        QDir().mkpath(root + QStringLiteral("/src/app"));
    }

    // Writes the file under the project's source folder; its path.
    QString addSource(const QString& name, const QByteArray& text)
    {
        const QString path = root + QStringLiteral("/src/app/") + name;
        writeBytes(path, text);
        return path;
    }

    // The workspace and its project, made once the files are written (the folder is scanned).
    void openWorkspace()
    {
        ws = std::make_unique<AdmWorkspace>(roles);
        std::unique_ptr<AdmProject> project = createProjectOfType(0, roles);
        project->setPath(root + QStringLiteral("/Demo.cpj"));
        project->setName(QStringLiteral("Demo"));
        project->addSourceFolder(root + QStringLiteral("/src"));
        project->updateSourcePaths();
        project->sourceFolders().front()->scanDirectory();
        project->quietRelease = true;
        ws->addProject(std::move(project), true);
        pane.SetList(&ws->bookmarks());
        pane.RefreshList();
    }

    // A document of the template (321 plain text, 322 Java) on an initialised view.
    CGenericEditorDoc* open(const QString& path, int templateId = 321)
    {
        DocTemplate* t = templateId == 322 ? &javaTemplate : &plainTemplate;
        auto d = std::make_unique<CGenericEditorDoc>(t, *this);
        if (!d->OnOpenDocument(path))
            return nullptr;
        VemtoView* v = d->GetView();
        if (!v->isInitialised())
            v->OnInitialUpdate();
        docs.push_back(std::move(d));
        return docs.back().get();
    }
    static CGenericEditorView* viewOf(CGenericEditorDoc* d) { return static_cast<CGenericEditorView*>(d->GetView()); }
    static void layOut(VemtoView* v)
    {
        v->resize(400, 300);
        v->show();
        QCoreApplication::processEvents();
    }

    // EditorHost
    AdmWorkspace* workspace() const override { return ws.get(); }
    BookmarkKeeper* bookmarkKeeper() const override { return const_cast<VemtoPanBookmark*>(&pane); }
    void toggleBreakpoint(const QString& path, int line) override { breakpointToggles.append({ path, line }); }
    bool runCommand(int id) override
    {
        commands.append(id);
        return true;
    }

    // BookmarkPaneHost
    VemtoView* activeEditorView() override { return active; }
    VemtoView* openEditorView(const QString& path) override
    {
        ++opened;
        CGenericEditorDoc* d = open(path);
        return d ? d->GetView() : nullptr;
    }
    void activateView(VemtoView* view) override { activated = view; }

    QTemporaryDir dir;
    QString root;
    ProjectRoles roles = ProjectRoles::quiet();
    std::unique_ptr<AdmWorkspace> ws;
    CSharedDocTemplate plainTemplate{ 321, DocTemplate::Factory() };
    CSharedDocTemplate javaTemplate{ 322, DocTemplate::Factory() };
    // Declared before the documents: the views let go of the records before the list dies.
    VemtoPanBookmark pane{ *this };
    std::vector<std::unique_ptr<CGenericEditorDoc>> docs;
    QList<QPair<QString, int>> breakpointToggles;
    QList<int> commands;
    VemtoView* active = nullptr;
    VemtoView* activated = nullptr;
    int opened = 0;
};
