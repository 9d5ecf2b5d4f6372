#pragma once

// A debug session against a real JVM for the engine's tests: compiles the fixtures once,
// starts the debuggee with the JDWP agent, sets breakpoints (through class prepare
// requests for classes not loaded yet) and waits for stops.
#include "RecordingEventSink.h"
#include "tools/JdwpDebuggee.h"

#include "rundebug/jdwp/Event.h"
#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/Method.h"
#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/Value.h"
#include "rundebug/jdwp/VirtualMachine.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The classes folder of the compiled fixtures (javac -g), made once per test program.
inline const QString& fixtureClasses()
{
    static QTemporaryDir dir;
    static QString path = [] {
        const QString data = QStringLiteral(QUENDRAIL_TEST_DATA);
        QString errors;
        const QStringList sources = {data + "/Fixture.java", data + "/Later.java", data + "/Deep.java"};
        // One class without variable tables, as the classes of many libraries come.
        if (!JdwpDebuggee::compile({data + "/NoVars.java"}, dir.path(), &errors, {"-g:source,lines"})
            || !JdwpDebuggee::compile(sources, dir.path(), &errors)) {
            ADD_FAILURE() << "javac failed: " << errors.toStdString();
            return QString();
        }
        return dir.path();
    }();
    return path;
}

// The line of a "//@name" marker in a fixture source.
inline int markerLine(const QString& file, const QString& marker)
{
    QFile f(QStringLiteral(QUENDRAIL_TEST_DATA) + u'/' + file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int line = 0;
    while (!f.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(f.readLine());
        if (text.contains(QStringLiteral("//@") + marker + u' ') || text.trimmed().endsWith(QStringLiteral("//@") + marker))
            return line;
    }
    return -1;
}

class JvmSession
{
public:
    ~JvmSession()
    {
        sink.events.clear(); // events go before the virtual machine they point into
        vm.reset();
        debuggee.kill();
    }

    bool start(const QString& mainClass, const QStringList& args = {})
    {
        if (fixtureClasses().isEmpty() || !debuggee.start(fixtureClasses(), mainClass, args))
            return false;
        sink.onEvent = [this](jdwp::Event* e) { onEvent(e); };
        vm = jdwp::VirtualMachine::attach(QStringLiteral("127.0.0.1"), debuggee.port(), &sink);
        if (!vm)
            return false;
        vm->setReplyTimeout(20000);
        // Launched suspended: nothing may resume it before its start event.
        return vm->transport().waitForVmStart(20000);
    }

    // Starts the fixture's main class and runs to its first stop at the line of a class.
    jdwp::LocatableEvent* runTo(const QString& className, int line)
    {
        if (!start(QStringLiteral("Fixture")))
            return nullptr;
        breakAt(className, line);
        return resumeToStop();
    }

    // A breakpoint at a line of a class, now when the class is loaded, else at its prepare.
    void breakAt(const QString& className, int line)
    {
        const QString signature = u'L' + className + u';';
        QList<jdwp::ReferenceType*> types;
        vm->classesBySignature(types, signature);
        if (!types.isEmpty()) {
            setBreakpoints(types.first(), line);
            return;
        }
        if (!pending_.contains(signature))
            vm->eventRequestManager().createClassPrepareRequest(className)->enable();
        pending_.insert(signature, line);
    }

    int setBreakpoints(jdwp::ReferenceType* type, int line)
    {
        QList<jdwp::Location*> locations;
        type->locationsOfLine(locations, line);
        for (jdwp::Location* loc : locations)
            vm->eventRequestManager().createBreakpointRequest(loc)->enable();
        return int(locations.size());
    }

    // Resumes and waits for the next step or breakpoint event.
    jdwp::LocatableEvent* resumeToStop()
    {
        stop_ = nullptr;
        if (vm->transport().vmResume() != 0)
            return nullptr;
        waitUntil([this] { return stop_ != nullptr || death_; });
        return stop_;
    }

    jdwp::LocatableEvent* step(int depth)
    {
        stop_ = nullptr;
        jdwp::SingleStepRequest* request = vm->eventRequestManager().createStepRequest(depth);
        if (request->enable() != 0 || !request->isEnabled())
            return nullptr;
        return resumeToStop();
    }

    bool resumeToDeath()
    {
        if (vm->transport().vmResume() != 0)
            return false;
        return waitUntil([this] { return death_; });
    }

    QList<jdwp::StackFrame*> frames(jdwp::LocatableEvent* e)
    {
        QList<jdwp::StackFrame*> list;
        e->thread()->frames(list);
        return list;
    }

    static QHash<QString, QString> locals(jdwp::StackFrame* frame)
    {
        QHash<QString, QString> out;
        QList<jdwp::LocalVariable*> vars;
        frame->variables(vars);
        for (jdwp::LocalVariable* v : vars)
            out.insert(v->name(), v->value() ? v->value()->getText() : QStringLiteral("<none>"));
        return out;
    }

    JdwpDebuggee debuggee;
    RecordingEventSink sink;
    std::unique_ptr<jdwp::VirtualMachine> vm;
    bool death_ = false;
    int prepared_ = 0;

private:
    void onEvent(jdwp::Event* e)
    {
        if (auto* prepare = dynamic_cast<jdwp::ClassPrepareEvent*>(e)) {
            ++prepared_;
            const QList<int> lines = pending_.values(prepare->signature());
            QList<jdwp::ReferenceType*> types;
            if (!lines.isEmpty())
                vm->classesBySignature(types, prepare->signature());
            for (int line : lines) {
                if (!types.isEmpty())
                    setBreakpoints(types.first(), line);
            }
            pending_.remove(prepare->signature());
            vm->transport().vmResume();
        } else if (auto* stop = dynamic_cast<jdwp::LocatableEvent*>(e)) {
            stop_ = stop;
        } else if (dynamic_cast<jdwp::VmDeathEvent*>(e)) {
            death_ = true;
        }
    }

    QMultiHash<QString, int> pending_;
    jdwp::LocatableEvent* stop_ = nullptr;
};
