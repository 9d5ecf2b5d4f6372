// jdwpprobe: runs a Java program under the debugger engine and prints what it sees.
//   jdwpprobe --cp PATH --main CLASS --break CLASS:LINE [--break ...] [--steps N] [-- ARGS...]
//   jdwpprobe --session --src DIR --main CLASS --break FILE:LINE|CLASS:LINE [--break ...] [--watch EXPR]...
//             [--steps N]
// Launches java with the JDWP agent on a free loopback port, sets the breakpoints (after the
// class prepare of classes not loaded yet), resumes, and at each stop prints the thread's
// frames ("Class.method(params) line N") and the innermost frame's locals ("name = text"),
// then resumes. With --steps N it steps over N times at the first stop, printing the
// location after each step. Ends at the VM death event. With --session the road goes through
// the debug session and its panes (offscreen): FILE is relative to the source folder DIR,
// which is compiled first; each stop prints the call-stack rows, the locals one level
// expanded and the watch rows; with --steps N it steps over N times at the first stop and
// prints them again after each step ("step" in place of "stop"); the last line is
// "ended state=N".
#include "tools/JdwpDebuggee.h"
#include "tools/ToolPrompts.h"
#include "tools/JdwpSessionProbe.h"

#include "rundebug/jdwp/Event.h"
#include "rundebug/jdwp/EventQueue.h"
#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/Method.h"
#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/Value.h"
#include "rundebug/jdwp/VirtualMachine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMultiHash>
#include <QTimer>

#include <cstdio>

using namespace jdwp;

namespace {

void out(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

QString frameText(StackFrame* frame)
{
    Method* method = frame->location()->method();
    return Type::simpleName(method->declaringType()->typeName()) + u'.' + frame->methodText()
           + QStringLiteral(" line %1").arg(frame->location()->lineNumber());
}

class Probe : public DebugEventSink
{
public:
    int steps = 0;

    bool attach(int port)
    {
        vm_ = VirtualMachine::attach(QStringLiteral("127.0.0.1"), port, this);
        if (!vm_)
            return false;
        vm_->setReplyTimeout(20000);
        // The JVM was launched suspended: a resume before its start event would be lost.
        return vm_->transport().waitForVmStart(20000);
    }

    void breakAt(const QString& className, int line)
    {
        const QString signature = u'L' + QString(className).replace(u'.', u'/') + u';';
        QList<ReferenceType*> types;
        vm_->classesBySignature(types, signature);
        if (!types.isEmpty()) {
            setBreakpoints(types.first(), line);
            return;
        }
        if (!pending_.contains(signature))
            vm_->eventRequestManager().createClassPrepareRequest(className)->enable();
        pending_.insert(signature, line);
    }

    void resume() { vm_->transport().vmResume(); }

    void finish()
    {
        current_.reset();
        vm_.reset();
    }

    bool sawDeath() const { return death_; }

    void eventsQueued(EventQueue& queue) override
    {
        while (std::unique_ptr<Event> event = queue.take()) {
            if (auto* prepare = dynamic_cast<ClassPrepareEvent*>(event.get())) {
                const QString signature = prepare->signature();
                QList<ReferenceType*> types;
                vm_->classesBySignature(types, signature);
                for (int line : pending_.values(signature)) {
                    if (!types.isEmpty())
                        setBreakpoints(types.first(), line);
                }
                pending_.remove(signature);
                resume();
            } else if (dynamic_cast<LocatableEvent*>(event.get())) {
                current_.reset(); // the previous stop's mirrors go first
                current_.reset(static_cast<LocatableEvent*>(event.release()));
                onStop(current_.get());
            } else if (dynamic_cast<VmDeathEvent*>(event.get())) {
                death_ = true;
                out(QStringLiteral("vm death"));
                QCoreApplication::exit(0);
            }
        }
    }

    void connectionClosed() override
    {
        if (!death_)
            out(QStringLiteral("connection closed"));
        QCoreApplication::exit(death_ ? 0 : 1);
    }

private:
    void setBreakpoints(ReferenceType* type, int line)
    {
        QList<Location*> locations;
        type->locationsOfLine(locations, line);
        if (locations.isEmpty())
            out(QStringLiteral("no code at %1:%2").arg(type->typeName()).arg(line));
        for (Location* loc : locations)
            vm_->eventRequestManager().createBreakpointRequest(loc)->enable();
    }

    void onStop(LocatableEvent* event)
    {
        Location* loc = event->location();
        if (!loc) {
            out(QStringLiteral("stop at an unknown location"));
            resume();
            return;
        }
        if (dynamic_cast<SingleStepEvent*>(event)) {
            QList<StackFrame*> frames;
            event->thread()->frames(frames);
            out(QStringLiteral("step ") + (frames.isEmpty() ? QString() : frameText(frames.first())));
        } else {
            printStop(event);
        }
        if (!stepped_ && steps > 0) {
            stepped_ = true;
            stepsLeft_ = steps;
        }
        if (stepsLeft_ > 0) {
            --stepsLeft_;
            SingleStepRequest* request = vm_->eventRequestManager().createStepRequest(StepDepth::Over);
            if (request->enable() == 0 && request->isEnabled()) {
                resume();
                return;
            }
            out(QStringLiteral("step refused"));
            stepsLeft_ = 0;
        }
        resume();
    }

    void printStop(LocatableEvent* event)
    {
        Location* loc = event->location();
        ReferenceType* type = loc->method()->declaringType();
        out(QStringLiteral("breakpoint %1:%2").arg(type->sourceName()).arg(loc->lineNumber()));
        QList<StackFrame*> frames;
        event->thread()->frames(frames);
        for (StackFrame* frame : frames)
            out(QStringLiteral("  ") + frameText(frame));
        if (frames.isEmpty())
            return;
        QList<LocalVariable*> vars;
        frames.first()->variables(vars);
        for (LocalVariable* v : vars) {
            if (v->value())
                out(QStringLiteral("  ") + v->name() + QStringLiteral(" = ") + v->value()->getText());
        }
    }

    std::unique_ptr<VirtualMachine> vm_;
    std::unique_ptr<LocatableEvent> current_;
    QMultiHash<QString, int> pending_;
    bool death_ = false;
    bool stepped_ = false;
    int stepsLeft_ = 0;
};

// "NAME:LINE" with a line from 1.
bool parseBreak(const QString& text, QList<QPair<QString, int>>& breaks)
{
    const qsizetype colon = text.lastIndexOf(u':');
    bool ok = false;
    const int line = colon > 0 ? text.mid(colon + 1).toInt(&ok) : 0;
    if (!ok || line <= 0)
        return false;
    breaks.append({text.left(colon), line});
    return true;
}

int usage()
{
    std::fputs("usage: jdwpprobe --cp PATH --main CLASS --break CLASS:LINE [--break ...] "
               "[--steps N] [-- ARGS...]\n"
               "       jdwpprobe --session --src DIR --main CLASS --break FILE:LINE|CLASS:LINE [--break ...] "
               "[--watch EXPR]... [--steps N]\n", stderr);
    return 2;
}

} // namespace

int sessionMain(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Read before the application object: it takes "-session" and its value as its own.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    QApplication app(argc, argv);
    // Questions are printed and answered, never waited on; output goes out line by line.
    ToolPrompts toolPrompts;
    QString src, mainClass;
    QList<QPair<QString, int>> breaks;
    QStringList watches;
    int steps = 0;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--session"))
            continue;
        if (a == QLatin1String("--src") && hasValue) {
            src = args[++i];
        } else if (a == QLatin1String("--main") && hasValue) {
            mainClass = args[++i];
        } else if (a == QLatin1String("--watch") && hasValue) {
            watches.append(args[++i]);
        } else if (a == QLatin1String("--steps") && hasValue) {
            steps = args[++i].toInt();
        } else if (a == QLatin1String("--break") && hasValue) {
            if (!parseBreak(args[++i], breaks))
                return usage();
        } else {
            return usage();
        }
    }
    if (src.isEmpty() || mainClass.isEmpty())
        return usage();
    JdwpSessionProbe probe;
    probe.out = out;
    probe.steps = steps;
    return probe.run(src, mainClass, breaks, watches);
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--session") == 0)
            return sessionMain(argc, argv);
    }
    QCoreApplication app(argc, argv);
    QString classPath, mainClass;
    QList<QPair<QString, int>> breaks;
    QStringList programArgs;
    int steps = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--")) {
            programArgs = args.mid(i + 1);
            break;
        } else if (a == QLatin1String("--cp") && hasValue) {
            classPath = args[++i];
        } else if (a == QLatin1String("--main") && hasValue) {
            mainClass = args[++i];
        } else if (a == QLatin1String("--steps") && hasValue) {
            steps = args[++i].toInt();
        } else if (a == QLatin1String("--break") && hasValue) {
            if (!parseBreak(args[++i], breaks))
                return usage();
        } else {
            return usage();
        }
    }
    if (classPath.isEmpty() || mainClass.isEmpty() || breaks.isEmpty())
        return usage();

    JdwpDebuggee debuggee;
    if (!debuggee.start(classPath, mainClass, programArgs)) {
        std::fprintf(stderr, "jdwpprobe: the JVM did not start: %s\n", debuggee.output().constData());
        return 1;
    }
    Probe probe;
    probe.steps = steps;
    if (!probe.attach(debuggee.port())) {
        std::fputs("jdwpprobe: cannot attach\n", stderr);
        return 1;
    }
    for (const auto& [cls, line] : breaks)
        probe.breakAt(cls, line);
    probe.resume();
    // A bound on the whole run, so a probe never hangs a test.
    QTimer::singleShot(120000, &app, [] {
        out(QStringLiteral("timed out"));
        QCoreApplication::exit(1);
    });
    const int code = app.exec();
    probe.finish();
    debuggee.kill();
    return probe.sawDeath() ? 0 : (code ? code : 1);
}
