#pragma once

// jdwpprobe --session: the debugger's whole road through the real debug session and
// panes (offscreen): a project over a source folder, breakpoints set through the
// breakpoint pane, Debug Run's attach, and at each stop the call-stack rows, the locals
// (one level expanded) and the watch rows as the panes show them.
#include "tools/DebugSessionRig.h"
#include "tools/JdwpDebuggee.h"

#include "project/ADMBOOKMARK.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"
#include "rundebug/jdwp/VirtualMachine.h"
#include "rundebug/session/DebugSession.h"
#include "rundebug/ui/CLocalGridCtrl.h"
#include "rundebug/ui/DebugPaneSet.h"
#include "rundebug/ui/DebugStatusText.h"
#include "rundebug/ui/PanBreakpoint.h"
#include "rundebug/ui/PanCallStack.h"
#include "rundebug/ui/PanLocal.h"
#include "rundebug/ui/PanWatch.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

class JdwpSessionProbe : public DebugShell
{
public:
    std::function<void(const QString&)> out;
    // Step-overs at the first stop; the panes are printed after each ("step" instead of "stop").
    int steps = 0;

    // A breakpoint's place as FILE.java (relative to the source folder) or as a class name
    // (PKG.CLASS, an inner CLASS$INNER in its outer class's file).
    static QString sourceFileOf(const QString& place)
    {
        if (place.endsWith(QLatin1String(".java")))
            return place;
        return place.section(u'$', 0, 0).replace(u'.', u'/') + QStringLiteral(".java");
    }

    int run(const QString& srcDir, const QString& mainClass, const QList<QPair<QString, int>>& breaks,
            const QStringList& watches)
    {
        const QString src = QDir(srcDir).absolutePath();
        QStringList sources;
        for (const QString& name : QDir(src).entryList({QStringLiteral("*.java")}))
            sources.append(src + u'/' + name);
        QString errors;
        if (sources.isEmpty() || !JdwpDebuggee::compile(sources, classes_.path(), &errors)) {
            out(QStringLiteral("javac failed: ") + errors);
            return 1;
        }
        rig_ = std::make_unique<DebugSessionRig>(src, classes_.path() + QStringLiteral("/probe.cpj"), this);
        rig_->workspace->watches() = watches;
        for (const auto& [file, line] : breaks)
            rig_->panes->breakpoints()->insertBreakpoint(src + u'/' + sourceFileOf(file), line);

        if (!debuggee_.start(classes_.path(), mainClass)) {
            out(QStringLiteral("the JVM did not start"));
            return 1;
        }
        if (!rig_->attach(debuggee_.port())) {
            out(QStringLiteral("cannot attach"));
            return 1;
        }
        AdmProject* project = rig_->project;
        JdwpDebuggee::pumpUntil([project] { return project->debugState == 0; }, 120000);
        const int state = project->debugState;
        out(QStringLiteral("ended state=%1").arg(state));
        rig_.reset();
        return state == 0 ? 0 : 1;
    }

    void showDebugStatus(Status status, const QString& host, int port) override
    {
        if (status == Status::Suspended) {
            // Printed once the event handler has filled the panes.
            QTimer::singleShot(0, [this] { printStop(); });
        }
        (void)host;
        (void)port;
    }

private:
    void printRows(CLocalGridCtrl* grid, bool expandOneLevel)
    {
        for (int i = 0; i < grid->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = grid->topLevelItem(i);
            out(QStringLiteral("  ") + item->text(0) + QStringLiteral(" | ") + item->text(1) + QStringLiteral(" | ")
                + item->text(2));
            if (!expandOneLevel)
                continue;
            grid->insertChildRows(item);
            for (int c = 0; c < item->childCount(); ++c) {
                QTreeWidgetItem* child = item->child(c);
                out(QStringLiteral("    ") + child->text(0) + QStringLiteral(" | ") + child->text(1)
                    + QStringLiteral(" | ") + child->text(2));
            }
        }
    }

    void printStop()
    {
        if (!rig_ || rig_->project->debugState != 1)
            return;
        out(stepping_ ? QStringLiteral("step") : QStringLiteral("stop"));
        PanCallStack* stack = rig_->panes->callStack();
        out(QStringLiteral(" call stack:"));
        for (int i = 0; i < stack->rowCount(); ++i)
            out(QStringLiteral("  ") + stack->rowText(i));
        out(QStringLiteral(" locals:"));
        printRows(rig_->panes->locals()->grid(), true);
        if (!rig_->workspace->watches().isEmpty()) {
            out(QStringLiteral(" watches:"));
            printRows(rig_->panes->watch()->grid(), false);
        }
        stepping_ = steps > 0;
        if (stepping_) {
            --steps;
            rig_->session->stepOver();
        } else {
            rig_->session->showDebuggeeRunning();
        }
    }

    bool stepping_ = false;

    QTemporaryDir classes_;
    std::unique_ptr<DebugSessionRig> rig_;
    JdwpDebuggee debuggee_;
};
