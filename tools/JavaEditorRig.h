#pragma once

// A one-project workspace on the real code model with Java files opened in the real Java
// editor (offscreen), and the idle steps that settle its background work on an injected
// clock: for the errmarks tool, the editor tests and the benchmarks.

#include "analysis/SourceFileInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "editors/CJavaEditorDoc.h"
#include "editors/CJavaEditorView.h"
#include "editors/EditorHost.h"
#include "foundation/ThreadsMonitor.h"
#include "platform/MessageLayer.h"
#include "platform/TickClock.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"
#include "project/CodeModelFactory.h"
#include "project/DocumentBinding.h"
#include "project/PendingImports.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class JavaEditorRig : public CodeModelFactory, public DocumentBinding, public EditorHost
{
public:
    // Boots the JDK's class library (its jmods) as the code model's boot class path.
    static bool bootJdk(const QString& jdkHome, qint64 timeoutMs = 120000)
    {
        GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
        db.setBootClassPath(bootClassPathOfJdk(jdkHome));
        return db.waitForBootstrap(timeoutMs);
    }

    // Makes the code-model source object of a file of another language (scripts); none: Java only.
    using SourceMaker = std::function<std::shared_ptr<ProjectSourceObject>(AdmFile&, ProjectSourceObject::Kind)>;

    // A project named after the folder, with sourceFolder as its one source folder.
    JavaEditorRig(const QString& projectFolder, const QString& sourceFolder, SourceMaker makeSource = {})
        : sourceMaker(std::move(makeSource))
    {
        // A clock that only the rig moves: the views' waits pass at once.
        clock = std::make_shared<std::atomic<qint64>>(TickClock::now() + 1000);
        TickClock::setSource([c = clock] { return c->load(); });
        roles.codeModel = this;
        roles.documents = this;
        ws = std::make_unique<AdmWorkspace>(roles);
        std::unique_ptr<AdmProject> p = createProjectOfType(0, roles);
        p->setPath(projectFolder + QStringLiteral("/Rig.cpj"));
        p->setName(QStringLiteral("Rig"));
        p->addSourceFolder(sourceFolder);
        p->updateSourcePaths();
        p->sourceFolders().front()->scanDirectory();
        p->quietRelease = true;
        project = p.get();
        ws->addProject(std::move(p), true);
        // The other files of the project are in the model before an editor opens.
        for (const auto& folder : project->sourceFolders())
            folder->processFiles(AdmFolder::ParseFiles, true, true, nullptr);
        resolvePendingImports();
    }
    // Imports of packages parsed after their file, as the project's background parse does.
    void resolvePendingImports()
    {
        for (const auto& folder : project->sourceFolders())
            ::resolvePendingImports(*folder);
    }
    // Documents are closed (close()) before the rig goes.
    ~JavaEditorRig() override { TickClock::resetSource(); }

    // --- roles ---
    std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& p) override { return createCodeModelPackageManager(p, nullptr); }
    void switchCodeModelJdk(AdmCompiler*, bool) override {}
    std::shared_ptr<ProjectSourceObject> createSourceObject(AdmFile& file, ProjectSourceObject::Kind kind) override
    {
        return sourceMaker ? sourceMaker(file, kind) : nullptr;
    }
    AdmBoundDocument* findOpenDocument(const QString& path) override
    {
        for (CJavaEditorDoc* d : open)
            if (d->path() == path)
                return d;
        return nullptr;
    }
    AdmWorkspace* workspace() const override { return ws.get(); }
    BuildOutputTarget* buildOutput() const override { return output; }

    std::unique_ptr<CJavaEditorDoc> openJava(const QString& path)
    {
        auto d = std::make_unique<CJavaEditorDoc>(nullptr, *this);
        if (!d->OnOpenDocument(path))
            return nullptr;
        open.append(d.get());
        CJavaEditorView* v = view(*d);
        if (!v->isInitialised())
            v->OnInitialUpdate();
        return d;
    }
    void close(std::unique_ptr<CJavaEditorDoc>& d)
    {
        if (!d)
            return;
        d->OnCloseDocument();
        open.removeAll(d.get());
        d.reset();
    }
    static CJavaEditorView* view(CJavaEditorDoc& d) { return static_cast<CJavaEditorView*>(d.GetView()); }

    void advance(qint64 ms) { clock->fetch_add(ms); }

    // Idle steps with the clock moved past every wait, until the view has no request, no
    // task and no held-back parse left; false when it did not settle within the time given
    // (real time: a loaded machine takes longer, not more rounds). Each step's re-check asks
    // for a refresh of whatever is newer than the last check, so two quiet steps in a row
    // with the parse as new as the text mean everything was checked and shown, also when
    // the caller's own idle step already showed the last check before this began.
    bool settle(CJavaEditorView& v, std::chrono::milliseconds limit = std::chrono::minutes(2))
    {
        bool refreshed = false;
        int quietSteps = 0;
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < limit.count()) {
            advance(4000);
            v.OnIdle();
            if (v.requests().refreshState != 0) {
                refreshed = true;
                quietSteps = 0;
            } else {
                ++quietSteps;
            }
            for (int k = 0; k < 5; ++k) {
                MessageLayer::serveSendQueue();
                QCoreApplication::processEvents();
                if (v.threadsMonitor().liveCount() == 0)
                    break;
                QThread::msleep(2);
            }
            if ((refreshed || quietSteps >= 2) && v.requests().refreshState == 0 && v.threadsMonitor().liveCount() == 0
                && !v.initialStylingPending()) {
                CGenericEditorDoc* d = v.document();
                SourceFileInfo* info = d ? d->GetSourceFileInfo() : nullptr;
                if (!info || info->getParseState().lastParsedTextTick() >= d->lastEditTick())
                    return true;
                refreshed = false; // an edit came after the last refresh
                quietSteps = 0;
            }
        }
        return false;
    }

    SourceMaker sourceMaker;
    ProjectRoles roles = ProjectRoles::quiet();
    std::unique_ptr<AdmWorkspace> ws;
    AdmProject* project = nullptr;
    QList<CJavaEditorDoc*> open;
    std::shared_ptr<std::atomic<qint64>> clock;
    BuildOutputTarget* output = nullptr;
};
