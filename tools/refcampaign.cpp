// A campaign of refactorings at random places of a Java source folder, each applied through the
// real road (the jrefactor tool beside this one: the Java editor, the refactoring, its apply with
// backups), checked with the JDK's compiler and undone:
//   refcampaign [--jdk HOME] [--seed N] [--count N] [--jobs N] [--kinds LIST] [--javac OPTION]...
//               [--timeout SECONDS] [--verbose] FOLDER
// FOLDER is a package root; it is copied and never changed. LIST (default all) is a comma-
// separated choice of rename-method, rename-field, rename-local, rename-class, rename-constructor
// (rename started on a constructor's name: its class gets the new name), rename-creation (rename
// started on the class name of a new expression of a class of the sources), signature-swap,
// signature-add, signature-remove, extract, extract-superclass, extract-interface (up to four
// members of a class picked at random; a superclass makes one method abstract now and then, an
// interface all of them); and, asked by name only, rename-method-taken: a method
// renamed to a name that methods of its class, its supertypes, subtypes or enclosing classes
// already have, and extract-throw: an extract whose selection ends with a block's last
// statement that throws or holds a throw. The places come from javac's own parse of the folder
// (seeded: the same seed and folder pick the same places, however many workers, --jobs, try
// them side by side, each in a copy of its own). Each --javac OPTION goes to every compile,
// {src} in it standing for the copy compiled (--javac --patch-module --javac java.desktop={src}
// for sources of a JDK module). Each target is applied without
// --force: a refusal with a message, and a question about possible errors, leave the files alone.
// An applied one must compile, must leave every call and field access with the target javac gave
// it before and every method with the methods javac said it overrides (mapped through the
// rename or the new signature; an extracted method adds its own call only; an extracted type
// is read as the class it came from, method by method, each call as often as before and each
// field access reaching the field it reached), and its undo must give back every file byte for
// byte. A class path among the --javac options is given to jrefactor too. Where the sources
// have main methods that run alike twice without arguments (at most five), each runs again
// after every applied refactoring and must print what it printed and exit as it did. Output,
// one line each:
//   main CLASS runs alike    a main method kept as the oracle of behaviour
//   with --verbose: try N KIND ARGUMENTS: applied | refused TEXT
//   fault FAULT KIND ARGUMENTS: DETAIL   (FAULT: build, calls, overrides, behaviour, undo, tool,
//                                          silent, wrote: a refusal that changed files)
//   kind KIND tried=N applied=N refused=N faults=N   per kind tried
//   targets=N applied=N refused=N faults=N [FAULT=N...]
// A rename to a taken name is judged by javac both ways: a question about possible errors
// (flagged) is applied once more with --force, and it really changes the program (build, calls,
// overrides) or it is a false alarm; an applied one that changes it is missed (a fault):
//   false-alarm KIND ARGUMENTS: QUESTION
//   taken flagged=N changed=N false-alarms=N applied=N missed=N
// The questions of extract-superclass and extract-interface are judged the same way:
//   asked KIND flagged=N changed=N false-alarms=N
// Exit 0 without a fault, 1 with one, 2 when the folder cannot be used (it does not compile, no
// JDK, no jrefactor).

#include "tools/CampaignMainRuns.h"
#include "foundation/RegularFile.h"
#include "tools/CampaignOracle.h"
#include "tools/JavaFolderFiles.h"

#include "foundation/FileUtils.h"
#include "foundation/JdkDetection.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <deque>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

void out(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

int usage()
{
    std::fprintf(stderr, "usage: refcampaign [--jdk HOME] [--seed N] [--count N] [--jobs N] [--kinds LIST] [--javac OPTION]... "
                         "[--timeout SECONDS] [--verbose] FOLDER\n");
    return 2;
}

const QStringList AllKinds{QStringLiteral("rename-method"),      QStringLiteral("rename-field"),     QStringLiteral("rename-local"),
                           QStringLiteral("rename-class"),       QStringLiteral("rename-constructor"), QStringLiteral("rename-creation"),
                           QStringLiteral("signature-swap"),     QStringLiteral("signature-add"),    QStringLiteral("signature-remove"),
                           QStringLiteral("extract"),            QStringLiteral("extract-superclass"), QStringLiteral("extract-interface")};
// Kinds tried only when asked for.
const QString RenameToTakenName = QStringLiteral("rename-method-taken");
const QString ExtractThrowing = QStringLiteral("extract-throw");

// A place javac's parse offers.
struct Target
{
    QString kind; // class, method, field, local, constructor, creation
    QString file;
    int line = 0;
    int column = 0;
    QString name;
    QStringList parameters;
};

// A class that extract superclass and extract interface may start on: its name's place, its
// binary name and the names of the members each may take.
struct TypeTarget
{
    QString file;
    int line = 0;
    int column = 0;
    QString binary;
    QStringList forSuperclass;
    QStringList forInterface;
    QStringList abstractable;
};

struct Statement
{
    int line, column, endLine, endColumn;
};

struct Block
{
    QString file;
    std::vector<Statement> statements;
};

// The oracle program, asked one request at a time (through pipes of its own: the workers ask
// it from their threads).
class Oracle
{
public:
    bool start(const QString& java, const QString& folder)
    {
        const QString source = folder + QStringLiteral("/CampaignOracle.java");
        if (!writeFileAtomically(source, campaign::oracleSource()))
            return false;
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0)
            return false;
        if (::pipe(fromChild) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return false;
        }
        std::vector<std::string> words{java.toStdString(), "--add-exports", "jdk.compiler/com.sun.tools.javac.tree=ALL-UNNAMED", source.toStdString()};
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        input = toChild[1];
        output = fromChild[0];
        if (started != 0)
            pid = -1;
        return started == 0;
    }
    // The answer's lines before "end"; ok false when the oracle is gone.
    QStringList ask(const QStringList& fields, bool& ok)
    {
        QStringList lines;
        ok = false;
        const QByteArray request = (fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8();
        for (qsizetype written = 0; written < request.size();) {
            const ssize_t n = ::write(input, request.constData() + written, size_t(request.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return lines;
            written += n;
        }
        while (true) {
            const qsizetype end = buffer.indexOf('\n');
            if (end < 0) {
                char chunk[65536];
                const ssize_t n = ::read(output, chunk, sizeof chunk);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return lines;
                buffer.append(chunk, n);
                continue;
            }
            const QString line = QString::fromUtf8(buffer.left(end));
            buffer.remove(0, end + 1);
            if (line == QLatin1String("end"))
                break;
            lines << line;
        }
        ok = true;
        return lines;
    }
    ~Oracle()
    {
        if (input >= 0)
            ::close(input); // the oracle ends at the end of its input
        if (output >= 0)
            ::close(output);
        if (pid > 0)
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
    }

private:
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    QByteArray buffer;
};

// javac's view of the program as the oracle wrote it (see CampaignOracle.h).
struct Method
{
    QString name;
    QString descriptor;
    QStringList code;
    QStringList targets;
};

struct ProgramView
{
    std::map<QString, std::vector<Method>> classes;
    std::set<QString> overrides;
    std::vector<QStringList> declarations; // class, name, descriptor
    std::map<QString, QStringList> supertypes;
    std::map<QString, QString> methodPlaces; // "FILE:LINE NAME" to CLASS.NAME:DESCRIPTOR
    std::map<QString, std::set<QString>> fields; // the fields each class of the sources declares
    std::set<QString> deadCalls; // NAME:DESCRIPTOR of calls that a constant condition leaves out
};

ProgramView readView(const QString& text)
{
    ProgramView view;
    std::vector<Method>* methods = nullptr;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString rest = line.mid(2);
        switch (line.at(0).unicode()) {
        case 'C': methods = &view.classes[rest]; break;
        case 'M':
            if (methods)
                methods->push_back(Method{rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1), {}, {}});
            break;
        case 'I':
            if (methods && !methods->empty())
                methods->back().code << rest;
            break;
        case 'T':
            if (methods && !methods->empty())
                methods->back().targets << rest;
            break;
        case 'S': view.supertypes[rest.section(QLatin1Char(' '), 0, 0)] = rest.section(QLatin1Char(' '), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts); break;
        case 'D': view.declarations.push_back(rest.split(QLatin1Char(' '))); break;
        case 'O': view.overrides.insert(rest); break;
        case 'X': view.deadCalls.insert(rest); break;
        case 'F': view.fields[rest.section(QLatin1Char(' '), 0, 0)].insert(rest.section(QLatin1Char(' '), 1)); break;
        case 'P': {
            const QStringList f = rest.split(QLatin1Char(' '));
            if (f.size() == 3)
                view.methodPlaces[f[0] + QLatin1Char(':') + f[1] + QLatin1Char(' ') + f[2].section(QLatin1Char(':'), 0, 0).section(QLatin1Char('.'), -1)] = f[2];
            break;
        }
        default: break;
        }
    }
    return view;
}

// The text with every whole-word occurrence of a fresh name put back to the old one, also after
// the number of a local class's binary name (Outer$1Local).
QString mapNames(QString text, const std::map<QString, QString>& freshToOld)
{
    for (const auto& [fresh, old] : freshToOld)
        text.replace(QRegularExpression(QStringLiteral("(\\$\\d+|\\b)%1\\b").arg(QRegularExpression::escape(fresh))), QStringLiteral("\\1") + old);
    return text;
}

QString firstDifference(const QStringList& before, const QStringList& after)
{
    for (int i = 0; i < std::max(before.size(), after.size()); ++i) {
        const QString b = i < before.size() ? before.at(i) : QStringLiteral("(nothing)");
        const QString a = i < after.size() ? after.at(i) : QStringLiteral("(nothing)");
        if (a != b)
            return QStringLiteral("was \"%1\", is \"%2\"").arg(b, a);
    }
    return QString();
}

// What a multiset comparison of the targets found: the first target of one side that the other
// side lacks.
QString multisetDifference(QStringList before, QStringList after, bool afterMayLack)
{
    before.sort();
    after.sort();
    QStringList onlyBefore, onlyAfter;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(onlyBefore));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(onlyAfter));
    if (!onlyAfter.isEmpty())
        return QStringLiteral("now reaches %1%2").arg(onlyAfter.first(), onlyBefore.isEmpty() ? QString() : QStringLiteral(" instead of ") + onlyBefore.first());
    if (!onlyBefore.isEmpty() && !afterMayLack)
        return QStringLiteral("no longer reaches ") + onlyBefore.first();
    return QString();
}

// The first override line of one side that the other lacks, or empty.
QString overrideDifference(const std::set<QString>& before, const std::set<QString>& after)
{
    for (const QString& o : before)
        if (!after.count(o))
            return QStringLiteral("no longer overrides: ") + o;
    for (const QString& o : after)
        if (!before.count(o))
            return QStringLiteral("now overrides: ") + o;
    return QString();
}

// A rename keeps the program as it was with the fresh name read as the old one: every class,
// method and instruction, and what each method overrides.
QString compareRename(const ProgramView& before, const ProgramView& after, QString& fault)
{
    fault = QStringLiteral("overrides");
    if (const QString d = overrideDifference(before.overrides, after.overrides); !d.isEmpty())
        return d;
    fault = QStringLiteral("calls");
    for (const auto& [name, methods] : before.classes) {
        auto it = after.classes.find(name);
        if (it == after.classes.end())
            return QStringLiteral("class %1 is gone").arg(name);
        for (size_t i = 0; i < std::max(methods.size(), it->second.size()); ++i) {
            if (i >= methods.size() || i >= it->second.size())
                return QStringLiteral("class %1 has %2 methods, had %3").arg(name).arg(it->second.size()).arg(methods.size());
            const Method& b = methods[i];
            const Method& a = it->second[i];
            if (a.name != b.name || a.descriptor != b.descriptor)
                return QStringLiteral("%1: method %2%3 is now %4%5").arg(name, b.name, b.descriptor, a.name, a.descriptor);
            const QString d = firstDifference(b.code, a.code);
            if (!d.isEmpty())
                return QStringLiteral("%1.%2%3: %4").arg(name, b.name, b.descriptor, d);
        }
    }
    for (const auto& [name, methods] : after.classes)
        if (!before.classes.count(name))
            return QStringLiteral("new class ") + name;
    return QString();
}

// The methods each class of the sources declares, as NAME:DESCRIPTOR.
std::map<QString, std::set<QString>> declaredMethods(const ProgramView& view)
{
    std::map<QString, std::set<QString>> declared;
    for (const QStringList& d : view.declarations)
        if (d.size() == 3)
            declared[d[0]].insert(d[1] + QLatin1Char(':') + d[2]);
    return declared;
}

// The method a target OWNER.NAME:DESCRIPTOR stands for: the first class from the owner up
// (superclass before interfaces) that declares it; the target itself when no class of the
// sources does (a library method, a field).
QString declaringTarget(const ProgramView& view, const std::map<QString, std::set<QString>>& declared, const QString& ref)
{
    const int colon = int(ref.indexOf(QLatin1Char(':')));
    const int dot = colon < 0 ? -1 : int(ref.lastIndexOf(QLatin1Char('.'), colon));
    if (dot < 0)
        return ref;
    const QString member = ref.mid(dot + 1);
    std::set<QString> seen;
    std::deque<QString> todo{ref.left(dot)};
    while (!todo.empty()) {
        const QString c = todo.front();
        todo.pop_front();
        if (!seen.insert(c).second)
            continue;
        if (auto it = declared.find(c); it != declared.end() && it->second.count(member))
            return c + QLatin1Char('.') + member;
        if (auto it = view.supertypes.find(c); it != view.supertypes.end())
            todo.insert(todo.end(), it->second.begin(), it->second.end());
    }
    return ref;
}

// A lambda's method is named after the method it stands in: the name is left out.
QString withoutLambdaNames(QString text)
{
    static const QRegularExpression lambda(QStringLiteral("lambda\\$[^$ ]*\\$"));
    return text.replace(lambda, QStringLiteral("lambda$$"));
}

// An instruction without the names its comment gives (the targets are compared resolved).
QString withoutNames(const QString& instruction)
{
    for (const char* kind : {"// Method ", "// InterfaceMethod ", "// Field ", "// InvokeDynamic "})
        if (instruction.contains(QLatin1String(kind)))
            return instruction.section(QStringLiteral(" // "), 0, 0);
    return instruction;
}

// A rename to a name that other methods have keeps the program when javac's view before, with
// the family (CLASS.NAME:DESCRIPTOR) renamed, is the view after: every class and method, every
// instruction, every call and field access by the method it reaches, and what each method
// overrides.
QString compareRenameToTaken(const ProgramView& before, const ProgramView& after, const std::set<QString>& family, const QString& oldName,
                             const QString& newName, QString& fault)
{
    const std::map<QString, std::set<QString>> declaredBefore = declaredMethods(before), declaredAfter = declaredMethods(after);
    const auto renamed = [&](const QString& ref) {
        if (!family.count(ref))
            return ref;
        const int colon = int(ref.indexOf(QLatin1Char(':')));
        return ref.left(ref.lastIndexOf(QLatin1Char('.'), colon) + 1) + newName + ref.mid(colon);
    };
    const auto reached = [](const ProgramView& view, const std::map<QString, std::set<QString>>& declared, const QString& target) {
        const QString opcode = target.section(QLatin1Char(' '), 0, 0);
        return opcode + QLatin1Char(' ') + declaringTarget(view, declared, target.section(QLatin1Char(' '), 1));
    };
    fault = QStringLiteral("overrides");
    std::set<QString> mapped;
    for (const QString& o : before.overrides)
        mapped.insert(renamed(o.section(QStringLiteral(" > "), 0, 0)) + QStringLiteral(" > ") + renamed(o.section(QStringLiteral(" > "), 1)));
    if (const QString d = overrideDifference(mapped, after.overrides); !d.isEmpty())
        return d;
    fault = QStringLiteral("calls");
    for (const auto& [name, methods] : before.classes) {
        auto it = after.classes.find(name);
        if (it == after.classes.end())
            return QStringLiteral("class %1 is gone").arg(name);
        if (methods.size() != it->second.size())
            return QStringLiteral("class %1 has %2 methods, had %3").arg(name).arg(it->second.size()).arg(methods.size());
        const std::set<QString>& own = declaredBefore.count(name) ? declaredBefore.at(name) : std::set<QString>();
        for (size_t i = 0; i < methods.size(); ++i) {
            const Method& b = methods[i];
            const Method& a = it->second[i];
            const QString self = name + QLatin1Char('.') + b.name + QLatin1Char(':') + b.descriptor;
            // A bridge the compiler made for a method of the family goes with it.
            const bool bridge = b.name == oldName && !own.count(b.name + QLatin1Char(':') + b.descriptor)
                                && std::any_of(b.targets.begin(), b.targets.end(), [&](const QString& t) {
                                       return family.count(declaringTarget(before, declaredBefore, t.section(QLatin1Char(' '), 1))) > 0;
                                   });
            const QString expectedName = family.count(self) || bridge ? newName : b.name;
            if (withoutLambdaNames(a.name) != withoutLambdaNames(expectedName) || a.descriptor != b.descriptor)
                return QStringLiteral("%1: method %2%3 is now %4%5").arg(name, b.name, b.descriptor, a.name, a.descriptor);
            QStringList codeBefore, codeAfter;
            for (const QString& line : b.code)
                codeBefore << withoutNames(line);
            for (const QString& line : a.code)
                codeAfter << withoutNames(line);
            if (const QString d = firstDifference(codeBefore, codeAfter); !d.isEmpty())
                return QStringLiteral("%1.%2%3: %4").arg(name, b.name, b.descriptor, d);
            QStringList targetsBefore, targetsAfter;
            for (const QString& t : b.targets)
                targetsBefore << withoutLambdaNames(renamed(reached(before, declaredBefore, t).section(QLatin1Char(' '), 1)).prepend(t.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ')));
            for (const QString& t : a.targets)
                targetsAfter << withoutLambdaNames(reached(after, declaredAfter, t));
            if (const QString d = firstDifference(targetsBefore, targetsAfter); !d.isEmpty())
                return QStringLiteral("%1.%2%3: %4").arg(name, b.name, b.descriptor, d);
        }
    }
    for (const auto& [name, methods] : after.classes)
        if (!before.classes.count(name))
            return QStringLiteral("new class ") + name;
    return QString();
}

// A method and the methods it overrides and that override it, through javac's overrides, as
// CLASS.NAME:DESCRIPTOR.
std::set<QString> overrideFamily(const ProgramView& view, const QString& method)
{
    std::set<QString> family{method};
    std::vector<QString> todo{method};
    while (!todo.empty()) {
        const QString m = todo.back();
        todo.pop_back();
        for (const QString& o : view.overrides) {
            const QString sub = o.section(QStringLiteral(" > "), 0, 0), super = o.section(QStringLiteral(" > "), 1);
            for (const QString& next : {sub == m ? super : QString(), super == m ? sub : QString()})
                if (!next.isEmpty() && family.insert(next).second)
                    todo.push_back(next);
        }
    }
    return family;
}

// A method of the family that the sources do not declare: a library's callers keep calling it
// as it is.
QString libraryMember(const ProgramView& view, const QString& method)
{
    for (const QString& m : overrideFamily(view, method))
        if (!view.supertypes.count(m.left(m.lastIndexOf(QLatin1Char('.'), m.indexOf(QLatin1Char(':'))))))
            return m;
    return QString();
}

// A new signature: the changed family's descriptors read as the old ones (for calls through
// any class above or below a changed one), every method's calls and field accesses then the
// same (a removed parameter's argument may take its calls with it), and the same overrides.
class SignatureMap
{
public:
    SignatureMap(const ProgramView& before, const ProgramView& after) : supertypes(after.supertypes)
    {
        std::map<std::pair<QString, QString>, int> seenBefore, seenAfter;
        std::map<std::tuple<QString, QString, int>, QString> old;
        for (const QStringList& d : before.declarations)
            if (d.size() == 3)
                old[{d[0], d[1], seenBefore[{d[0], d[1]}]++}] = d[2];
        for (const QStringList& d : after.declarations) {
            if (d.size() != 3)
                continue;
            auto it = old.find({d[0], d[1], seenAfter[{d[0], d[1]}]++});
            if (it != old.end() && it->second != d[2])
                changed.push_back({d[0], d[1], d[2], it->second});
        }
    }
    // OWNER.NAME:DESCRIPTOR as it was.
    QString reference(const QString& ref) const
    {
        const int colon = ref.indexOf(QLatin1Char(':'));
        const int dot = ref.lastIndexOf(QLatin1Char('.'), colon);
        if (colon < 0 || dot < 0)
            return ref;
        const QString owner = ref.left(dot), name = ref.mid(dot + 1, colon - dot - 1), descriptor = ref.mid(colon + 1);
        for (const Change& c : changed)
            if (c.name == name && c.now == descriptor && (isSubtype(owner, c.owner) || isSubtype(c.owner, owner)))
                return owner + QLatin1Char('.') + name + QLatin1Char(':') + c.was;
        return ref;
    }
    // "OPCODE REF" or an override line, as it was.
    QString line(const QString& text) const
    {
        static const QRegularExpression refs(QStringLiteral("[^ ]+\\.[^ .:]+:\\S+"));
        QString result;
        int from = 0;
        for (auto it = refs.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            result += text.mid(from, m.capturedStart() - from) + reference(m.captured());
            from = int(m.capturedEnd());
        }
        return result + text.mid(from);
    }
    bool any() const { return !changed.empty(); }

private:
    struct Change
    {
        QString owner, name, now, was;
    };
    bool isSubtype(const QString& sub, const QString& super) const
    {
        std::set<QString> seen;
        std::vector<QString> todo{sub};
        while (!todo.empty()) {
            const QString c = todo.back();
            todo.pop_back();
            if (c == super)
                return true;
            if (!seen.insert(c).second)
                continue;
            if (auto it = supertypes.find(c); it != supertypes.end())
                todo.insert(todo.end(), it->second.begin(), it->second.end());
        }
        return false;
    }
    std::map<QString, QStringList> supertypes;
    std::vector<Change> changed;
};

QString compareSignature(const ProgramView& before, const ProgramView& after, bool removed, QString& fault)
{
    const SignatureMap map(before, after);
    fault = QStringLiteral("overrides");
    std::set<QString> overrides;
    for (const QString& o : after.overrides)
        overrides.insert(map.line(o));
    if (const QString d = overrideDifference(before.overrides, overrides); !d.isEmpty())
        return d;
    fault = QStringLiteral("calls");
    for (const auto& [name, methods] : before.classes) {
        auto it = after.classes.find(name);
        if (it == after.classes.end())
            return QStringLiteral("class %1 is gone").arg(name);
        std::map<QString, QStringList> targetsBefore, targetsAfter;
        for (const Method& m : methods)
            targetsBefore[m.name + m.descriptor] += m.targets;
        for (const Method& m : it->second) {
            QStringList mapped;
            for (const QString& t : m.targets)
                mapped << map.line(t);
            const QString key = map.reference(name + QLatin1Char('.') + m.name + QLatin1Char(':') + m.descriptor);
            targetsAfter[m.name + key.mid(key.lastIndexOf(QLatin1Char(':')) + 1)] += mapped;
        }
        for (const auto& [method, targets] : targetsBefore) {
            const QString d = multisetDifference(targets, targetsAfter[method], removed);
            if (!d.isEmpty())
                return QStringLiteral("%1.%2: %3").arg(name, method, d);
        }
        for (const auto& [method, targets] : targetsAfter)
            if (!targetsBefore.count(method))
                return QStringLiteral("%1: new method %2").arg(name, method);
    }
    return QString();
}

// An extracted method: per class (anonymous classes by their outer class: the new method may
// number them anew), the calls and field accesses of all its methods together are the same,
// the new method's own call aside, and nothing overrides anything new.
QString compareExtract(const ProgramView& before, const ProgramView& after, const QString& newName, QString& fault)
{
    static const QRegularExpression anonymous(QStringLiteral("\\$\\d+"));
    auto normal = [](QString s) { return s.replace(anonymous, QStringLiteral("$#")); };
    fault = QStringLiteral("overrides");
    std::set<QString> o1, o2;
    for (const QString& o : before.overrides)
        o1.insert(normal(o));
    for (const QString& o : after.overrides)
        o2.insert(normal(o));
    if (const QString d = overrideDifference(o1, o2); !d.isEmpty())
        return d;
    fault = QStringLiteral("calls");
    std::map<QString, QStringList> t1, t2;
    for (const auto& [name, methods] : before.classes)
        for (const Method& m : methods)
            for (const QString& t : m.targets)
                t1[normal(name)] << normal(t);
    const QRegularExpression own(QStringLiteral("\\.%1:").arg(QRegularExpression::escape(newName)));
    for (const auto& [name, methods] : after.classes)
        for (const Method& m : methods)
            for (const QString& t : m.targets)
                if (!t.contains(own))
                    t2[normal(name)] << normal(t);
    // javac copies a finally block into every way out of its try: code moved from one into a
    // new method is called from each copy, its targets then appear once. Each target counts
    // once.
    for (auto& [name, targets] : t1)
        targets.removeDuplicates();
    // Code under a constant condition has no calls in the class files; moved into a method of
    // its own it has: those are no new targets.
    for (auto& [name, targets] : t2) {
        targets.removeDuplicates();
        const auto found = t1.find(name);
        const QStringList had = found == t1.end() ? QStringList() : found->second;
        targets.erase(std::remove_if(targets.begin(), targets.end(),
                                     [&](const QString& t) {
                                         const QString member = t.mid(t.lastIndexOf(QLatin1Char('.'), t.indexOf(QLatin1Char(':'))) + 1);
                                         const bool concatenation = t.contains(QLatin1String("makeConcatWithConstants")) && before.deadCalls.count(QStringLiteral("+"));
                                         return !had.contains(t) && (before.deadCalls.count(member) || concatenation);
                                     }),
                      targets.end());
    }
    for (const auto& [name, targets] : t1) {
        const QString d = multisetDifference(targets, t2[name], false);
        if (!d.isEmpty())
            return name + QStringLiteral(": ") + d;
    }
    for (const auto& [name, targets] : t2)
        if (!t1.count(name))
            return QStringLiteral("new class ") + name;
    return QString();
}

// The class of the sources that declares a field reached through owner (its superclasses and
// interfaces searched in javac's order); owner itself when none does (a library field).
QString fieldDeclarer(const ProgramView& view, const QString& owner, const QString& name)
{
    std::set<QString> seen;
    std::deque<QString> todo{owner};
    while (!todo.empty()) {
        const QString c = todo.front();
        todo.pop_front();
        if (!seen.insert(c).second)
            continue;
        if (auto it = view.fields.find(c); it != view.fields.end() && it->second.count(name))
            return c;
        if (auto it = view.supertypes.find(c); it != view.supertypes.end())
            todo.insert(todo.end(), it->second.begin(), it->second.end());
    }
    return owner;
}

// An extracted superclass or interface: the program is the one it was with the new type read
// as the class it came from. Method by method (the moved ones where they were, constructors of
// a class together as one set: field initializers go with the fields), the calls and field
// accesses are the same, each as often as before; a field access reaches a field declared
// where it was (a field is bound by the compiler, not at run time); nothing overrides anything
// new. A constructor's call of its superclass's or its own class's constructor aside: the new
// class passes them on.
QString compareExtractType(const ProgramView& before, const ProgramView& after, const QString& newType, const QString& oldType, QString& fault)
{
    static const QRegularExpression anonymous(QStringLiteral("\\$\\d+"));
    static const QRegularExpression lambda(QStringLiteral("lambda\\$(\\w+)\\$\\d+"));
    const auto mapped = [&](QString c) {
        if (c == newType || c.startsWith(newType + QLatin1Char('$')))
            c = oldType + c.mid(newType.size());
        return c.replace(anonymous, QStringLiteral("$#"));
    };
    const auto targetsOf = [&](const ProgramView& view) {
        std::map<QString, QStringList> byMethod;
        for (const auto& [cls, methods] : view.classes) {
            const QString superclass = view.supertypes.count(cls) ? view.supertypes.at(cls).value(0) : QString();
            for (const Method& m : methods) {
                // javac's bridge that makes a public method inherited from a class of package
                // access public in its public subclass: only a call of it through super.
                if (m.targets.size() == 1 && m.targets.first() == QStringLiteral("invokespecial %1.%2:%3").arg(superclass, m.name, m.descriptor))
                    continue;
                const bool constructor = m.name == QLatin1String("<init>");
                const QString key = mapped(cls) + QLatin1Char('.') + (constructor ? m.name : QString(m.name).replace(lambda, QStringLiteral("lambda$\\1$#")) + m.descriptor);
                QStringList& list = byMethod[key];
                for (const QString& t : m.targets) {
                    const QString opcode = t.section(QLatin1Char(' '), 0, 0);
                    QString ref = t.section(QLatin1Char(' '), 1);
                    const int colon = int(ref.indexOf(QLatin1Char(':')));
                    const int dot = colon < 0 ? -1 : int(ref.lastIndexOf(QLatin1Char('.'), colon));
                    if (dot < 0 || opcode == QLatin1String("invokedynamic")) {
                        list << opcode + QLatin1Char(' ') + QString(ref).replace(lambda, QStringLiteral("lambda$\\1$#"));
                        continue;
                    }
                    QString owner = ref.left(dot);
                    const QString member = ref.mid(dot + 1);
                    if (constructor && opcode == QLatin1String("invokespecial") && member.startsWith(QLatin1String("<init>:")) && (owner == superclass || owner == cls))
                        continue;
                    static const QStringList fieldAccesses{QStringLiteral("getfield"), QStringLiteral("putfield"), QStringLiteral("getstatic"),
                                                           QStringLiteral("putstatic")};
                    if (fieldAccesses.contains(opcode))
                        owner = fieldDeclarer(view, owner, member.section(QLatin1Char(':'), 0, 0));
                    list << opcode + QLatin1Char(' ') + mapped(owner) + QLatin1Char('.') + QString(member).replace(lambda, QStringLiteral("lambda$\\1$#"));
                }
                if (constructor)
                    list.removeDuplicates();
            }
        }
        return byMethod;
    };
    fault = QStringLiteral("overrides");
    std::set<QString> o1, o2;
    for (const QString& o : before.overrides)
        o1.insert(QString(o).replace(anonymous, QStringLiteral("$#")));
    for (const QString& o : after.overrides) {
        const QString left = o.section(QStringLiteral(" > "), 0, 0), right = o.section(QStringLiteral(" > "), 1);
        const auto mappedRef = [&](const QString& r) {
            const int dot = int(r.lastIndexOf(QLatin1Char('.'), r.indexOf(QLatin1Char(':'))));
            return mapped(r.left(dot)) + r.mid(dot);
        };
        if (mappedRef(left) != mappedRef(right))
            o2.insert(mappedRef(left) + QStringLiteral(" > ") + mappedRef(right));
    }
    if (const QString d = overrideDifference(o1, o2); !d.isEmpty())
        return d;
    fault = QStringLiteral("calls");
    std::map<QString, QStringList> t1 = targetsOf(before), t2 = targetsOf(after);
    for (auto& [method, targets] : t2)
        if (method.endsWith(QLatin1String(".<init>")))
            targets.removeDuplicates();
    for (const auto& [method, targets] : t1) {
        const QString d = multisetDifference(targets, t2[method], false);
        if (!d.isEmpty())
            return method + QStringLiteral(": ") + d;
    }
    for (const auto& [method, targets] : t2)
        if (!t1.count(method) && !targets.isEmpty())
            return QStringLiteral("new method ") + method + QStringLiteral(" reaches ") + targets.first();
    for (const auto& [name, methods] : after.classes)
        if (!before.classes.count(name) && !mapped(name).startsWith(oldType))
            return QStringLiteral("new class ") + name;
    return QString();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeFileAtomically(path, bytes);
}

// Puts the folder's Java files back as they were: the first file that differed, or empty.
QString restore(const QString& folder, const std::map<QString, QByteArray>& original)
{
    QString first;
    const std::map<QString, QByteArray> now = javaFilesBelow(folder);
    for (const auto& [name, bytes] : now)
        if (!original.count(name)) {
            if (first.isEmpty())
                first = name + QStringLiteral(" is left over");
            QFile::remove(QDir(folder).filePath(name));
        }
    for (const auto& [name, bytes] : original) {
        auto it = now.find(name);
        if (it != now.end() && it->second == bytes)
            continue;
        if (first.isEmpty())
            first = name + (it == now.end() ? QStringLiteral(" is missing") : QStringLiteral(" differs"));
        writeFile(QDir(folder).filePath(name), bytes);
    }
    return first;
}

struct ToolRun
{
    int exitCode = -1;
    bool crashed = false;
    bool timedOut = false;
    QStringList lines;
    QString errors;

    QString lineStarting(const QString& prefix) const
    {
        for (const QString& l : lines)
            if (l.startsWith(prefix))
                return l;
        return QString();
    }
};

ToolRun runTool(const QString& program, const QStringList& arguments, const QString& folder, int timeoutSeconds)
{
    ToolRun run;
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutSeconds * 1000)) {
        run.timedOut = process.state() != QProcess::NotRunning;
        process.kill();
        process.waitForFinished(10000);
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return run;
}

struct Tally
{
    int tried = 0, applied = 0, refused = 0, faults = 0;
};

// One refactoring to try, picked before any runs: the same seed picks the same, however many
// workers run them.
struct Job
{
    int number = 0;
    QString kind;
    QStringList command;
    std::map<QString, QString> freshToOld;
    QString extractedName;
    QString methodPlace; // a signature change's method: "FILE:LINE NAME"
    QString takenName;   // a rename to a taken name: that name
    QString oldType;     // an extracted type: the class it comes from and the new type (binary names)
    QString newType;
};

// What trying it gave: the lines to print, in order, and the faults by kind.
struct Outcome
{
    bool applied = false;
    bool refused = false;
    QStringList lines;
    QStringList faults;
    QString judged; // a rename to a taken name: changed, false-alarm, kept, missed
};

// The shared parts of a campaign: the compiler's view before, the oracle (one request at a
// time), the tools and the original files.
struct Campaign
{
    QString jdk;
    QString jrefactor;
    QStringList sources;
    QStringList javacOptions;
    std::map<QString, QByteArray> original;
    ProgramView before;
    Oracle* oracle = nullptr;
    std::mutex oracleMutex;
    QStringList toolOptions; // for jrefactor: the class path javac is given
    const campaign::MainRuns* mains = nullptr;
    int timeout = 300;
    bool verbose = false;

    // javac's view of the folder, or empty with the message why.
    QString compile(const QString& folder, const QString& classes, QString& message)
    {
        std::lock_guard<std::mutex> lock(oracleMutex);
        bool answered = false;
        QStringList options = javacOptions;
        options.replaceInStrings(QStringLiteral("{src}"), folder);
        const QStringList answer = oracle->ask(QStringList{QStringLiteral("compile"), folder, classes} + options, answered);
        const QString first = answer.value(0);
        if (!answered || !first.startsWith(QLatin1String("ok\t"))) {
            message = answered ? first.section(QLatin1Char('\t'), 1) : QStringLiteral("the oracle stopped");
            return QString();
        }
        return QString::fromUtf8(RegularFile::readWhole(first.section(QLatin1Char('\t'), 1)).value_or(QByteArray()));
    }

    // What the change in the worker's copy did to javac's view, or empty when it kept the
    // program; what: the kind of fault.
    QString differenceAfter(const Job& job, const QString& workFolder, QString& what)
    {
        QString message;
        const QString afterText = compile(workFolder + QStringLiteral("/src"), workFolder + QStringLiteral("/after"), message);
        if (afterText.isEmpty()) {
            what = QStringLiteral("build");
            return message;
        }
        const ProgramView after = readView(job.freshToOld.empty() ? afterText : mapNames(afterText, job.freshToOld));
        if (job.kind == RenameToTakenName) {
            auto it = before.methodPlaces.find(job.methodPlace);
            if (it == before.methodPlaces.end()) {
                what = QStringLiteral("tool");
                return QStringLiteral("javac names no method at ") + job.methodPlace;
            }
            const QString oldName = it->second.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('.'), -1);
            return compareRenameToTaken(before, after, overrideFamily(before, it->second), oldName, job.takenName, what);
        }
        if (!job.newType.isEmpty())
            return compareExtractType(before, after, job.newType, job.oldType, what);
        return job.kind.startsWith(QLatin1String("rename-")) ? compareRename(before, after, what)
               : job.kind.startsWith(QLatin1String("signature-"))
                   ? compareSignature(before, after, job.kind == QLatin1String("signature-remove"), what)
                   : compareExtract(before, after, job.extractedName, what);
    }

    // A rename to a taken name or an extracted type that the tool questioned: applied with
    // --force, javac (and the main methods) tell whether it changes the program (the question
    // was right) or not (a false alarm); undone.
    void judgeForced(const Job& job, const QString& workFolder, const QString& question, Outcome& outcome)
    {
        const QString src = workFolder + QStringLiteral("/src");
        const QString backups = workFolder + QStringLiteral("/backups");
        const ToolRun forced = runTool(jrefactor, QStringList{QStringLiteral("--jdk"), jdk, QStringLiteral("--backup-root"), backups} + toolOptions
                                                      + QStringList{QStringLiteral("--apply"), QStringLiteral("--force")} + job.command + sources,
                                       src, timeout);
        QString what;
        QString difference = forced.lineStarting(QStringLiteral("applied record=")).isEmpty() ? QStringLiteral("not applied when forced")
                                                                                             : differenceAfter(job, workFolder, what);
        if (difference.isEmpty() && mains && !changesMain(job))
            difference = mains->difference(workFolder + QStringLiteral("/after"), workFolder);
        outcome.judged = difference.isEmpty() ? QStringLiteral("false-alarm") : QStringLiteral("changed");
        if (difference.isEmpty())
            outcome.lines << QStringLiteral("false-alarm %1 %2: %3").arg(job.kind, job.command.join(QLatin1Char(' ')), question);
        else if (verbose)
            outcome.lines << QStringLiteral("changed %1 %2: %3 %4").arg(job.kind, job.command.join(QLatin1Char(' ')), what, difference);
        runTool(jrefactor, {QStringLiteral("--backup-root"), backups, QStringLiteral("--undo")}, src, timeout);
        restore(src, original);
    }

    // Whether the job renames a main method or changes its signature: the program then has
    // no main of that name to run, which is what was asked for.
    static bool changesMain(const Job& job)
    {
        for (const auto& [fresh, old] : job.freshToOld)
            if (old == QLatin1String("main"))
                return true;
        return job.methodPlace.endsWith(QLatin1String(" main"));
    }

    // Applies, checks and undoes one job in a worker's folder (src: its copy of the sources,
    // put back as they were before it returns).
    Outcome run(const Job& job, const QString& workFolder)
    {
        Outcome outcome;
        const QString src = workFolder + QStringLiteral("/src");
        const QString backups = workFolder + QStringLiteral("/backups");
        const QString shown = job.command.join(QLatin1Char(' '));
        const auto fault = [&](const QString& what, const QString& detail) {
            outcome.lines << QStringLiteral("fault %1 %2 %3: %4").arg(what, job.kind, shown, detail);
            outcome.faults << what;
        };
        const ToolRun apply = runTool(jrefactor, QStringList{QStringLiteral("--jdk"), jdk, QStringLiteral("--backup-root"), backups} + toolOptions
                                                     + QStringList{QStringLiteral("--apply")} + job.command + sources,
                                      src, timeout);
        const QString applied = apply.lineStarting(QStringLiteral("applied record="));
        if (apply.crashed || apply.timedOut || (apply.exitCode != 0 && apply.exitCode != 1) || (apply.exitCode == 0 && applied.isEmpty())) {
            fault(QStringLiteral("tool"), apply.timedOut ? QStringLiteral("no answer in %1 s").arg(timeout)
                                          : apply.crashed ? QStringLiteral("crashed ") + apply.errors.right(200)
                                                          : QStringLiteral("exit %1 %2").arg(apply.exitCode).arg(apply.lines.value(apply.lines.size() - 1)));
            const QString left = restore(src, original);
            if (!left.isEmpty())
                fault(QStringLiteral("wrote"), left);
            return outcome;
        }
        if (applied.isEmpty()) {
            QString reason = apply.lineStarting(QStringLiteral("message "));
            if (reason.isEmpty())
                reason = apply.lineStarting(QStringLiteral("question "));
            const QString left = restore(src, original);
            if (!left.isEmpty()) {
                fault(QStringLiteral("wrote"), left + QStringLiteral(" after ") + (reason.isEmpty() ? apply.lines.value(apply.lines.size() - 1) : reason));
            } else if (reason.isEmpty()) {
                fault(QStringLiteral("silent"), QStringLiteral("not applied and nothing said: ") + apply.lines.value(apply.lines.size() - 1));
            } else {
                outcome.refused = true;
                if ((job.kind == RenameToTakenName || !job.newType.isEmpty()) && reason.startsWith(QLatin1String("question ")))
                    judgeForced(job, workFolder, reason, outcome);
                if (verbose)
                    outcome.lines << QStringLiteral("try %1 %2 %3: refused %4").arg(job.number).arg(job.kind, shown, reason);
            }
            return outcome;
        }
        outcome.applied = true;
        if (verbose)
            outcome.lines << QStringLiteral("try %1 %2 %3: applied").arg(job.number).arg(job.kind, shown);

        // A signature change reaches no library method: the library's calls would keep their
        // arguments as they are (javac cannot tell when the types stay, as in a swap).
        if (job.kind.startsWith(QLatin1String("signature-")))
            if (auto it = before.methodPlaces.find(job.methodPlace); it != before.methodPlaces.end())
                if (const QString library = libraryMember(before, it->second); !library.isEmpty())
                    fault(QStringLiteral("overrides"), QStringLiteral("changed with a library method in its family: ") + library);
        QString what;
        const QString difference = differenceAfter(job, workFolder, what);
        if (!difference.isEmpty())
            fault(what, difference);
        else if (mains && !changesMain(job))
            if (const QString changed = mains->difference(workFolder + QStringLiteral("/after"), workFolder); !changed.isEmpty())
                fault(QStringLiteral("behaviour"), changed);
        if (job.kind == RenameToTakenName)
            outcome.judged = difference.isEmpty() ? QStringLiteral("kept") : QStringLiteral("missed");

        const ToolRun undo = runTool(jrefactor, {QStringLiteral("--backup-root"), backups, QStringLiteral("--undo")}, src, timeout);
        const QString left = restore(src, original);
        if (undo.lineStarting(QStringLiteral("undone record=")).isEmpty())
            fault(QStringLiteral("undo"), QStringLiteral("not undone: ") + undo.lines.value(undo.lines.size() - 1) + undo.errors.right(200));
        else if (!left.isEmpty())
            fault(QStringLiteral("undo"), left);
        return outcome;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::signal(SIGPIPE, SIG_IGN); // an oracle that stopped is an answer, not the end of the campaign
    QStringList args = app.arguments().mid(1);
    QString jdk;
    quint32 seed = 1;
    int count = 20;
    int jobs = 1;
    Campaign campaign;
    QStringList kinds = AllKinds;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        const auto value = [&args]() { return args.isEmpty() ? QString() : args.takeFirst(); };
        if (option == QLatin1String("--jdk"))
            jdk = value();
        else if (option == QLatin1String("--seed"))
            seed = value().toUInt();
        else if (option == QLatin1String("--count"))
            count = value().toInt();
        else if (option == QLatin1String("--jobs"))
            jobs = value().toInt();
        else if (option == QLatin1String("--timeout"))
            campaign.timeout = value().toInt();
        else if (option == QLatin1String("--kinds"))
            kinds = value().split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (option == QLatin1String("--javac"))
            campaign.javacOptions << value();
        else if (option == QLatin1String("--verbose"))
            campaign.verbose = true;
        else
            return usage();
    }
    if (args.size() != 1 || count < 0 || campaign.timeout <= 0 || jobs < 1)
        return usage();
    for (const QString& k : kinds)
        if (!AllKinds.contains(k) && k != RenameToTakenName && k != ExtractThrowing)
            return usage();
    const QString folder = QFileInfo(args.first()).absoluteFilePath();
    if (jdk.isEmpty()) {
        QStringList homes;
        FindJdkOnPath(homes, true);
        if (homes.isEmpty())
            FindInstalledJdks(homes, true);
        jdk = homes.value(0);
    }
    campaign.jdk = jdk;
    const QString java = jdk + QStringLiteral("/bin/java");
    campaign.jrefactor = QCoreApplication::applicationDirPath() + QStringLiteral("/jrefactor");
    if (!QFileInfo(java).isExecutable() || !QFileInfo(campaign.jrefactor).isExecutable()) {
        std::fprintf(stderr, "no java in %s or no jrefactor beside this program\n", qPrintable(jdk));
        return 2;
    }

    // The campaign works on copies, one a worker: the sources, the classes and the backups
    // side by side.
    QTemporaryDir work;
    campaign.original = javaFilesBelow(folder);
    if (campaign.original.empty()) {
        std::fprintf(stderr, "no Java file below %s\n", qPrintable(folder));
        return 2;
    }
    for (int w = 0; w < jobs; ++w)
        for (const auto& [name, bytes] : campaign.original)
            if (!writeFile(work.filePath(QStringLiteral("w%1/src/").arg(w)) + name, bytes))
                return 2;
    for (const auto& [name, bytes] : campaign.original)
        campaign.sources << name;
    const QString src = work.filePath(QStringLiteral("w0/src"));

    Oracle oracle;
    campaign.oracle = &oracle;
    bool ok = oracle.start(java, work.path());
    const QStringList listed = ok ? oracle.ask({QStringLiteral("targets"), src}, ok) : QStringList();
    if (!ok) {
        std::fprintf(stderr, "the oracle did not run\n");
        return 2;
    }
    QString message;
    const QString beforeText = campaign.compile(src, work.filePath(QStringLiteral("before")), message);
    if (beforeText.isEmpty()) {
        std::fprintf(stderr, "the folder does not compile: %s\n", qPrintable(message));
        return 2;
    }
    campaign.before = readView(beforeText);

    // jrefactor reads the class path javac is given; the main methods run with it too.
    QStringList classPath;
    for (int i = 0; i + 1 < campaign.javacOptions.size(); ++i)
        if (QStringList{QStringLiteral("-cp"), QStringLiteral("-classpath"), QStringLiteral("--class-path")}.contains(campaign.javacOptions.at(i)))
            classPath << campaign.javacOptions.at(i + 1).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!classPath.isEmpty())
        campaign.toolOptions << QStringLiteral("--cp") << classPath.join(QLatin1Char(':'));

    std::map<QString, std::vector<Target>> places;
    std::vector<Block> blocks;
    std::vector<Block> throwingBlocks;
    std::vector<TypeTarget> types;
    QStringList mainClasses;
    for (const QString& line : listed) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if ((f.value(0) == QLatin1String("block") || f.value(0) == QLatin1String("throwing")) && f.size() >= 3) {
            Block b{f[1], {}};
            for (int i = 3; i + 3 < f.size(); i += 4)
                b.statements.push_back({f[i].toInt(), f[i + 1].toInt(), f[i + 2].toInt(), f[i + 3].toInt()});
            (f[0] == QLatin1String("block") ? blocks : throwingBlocks).push_back(b);
        } else if (f.value(0) == QLatin1String("main") && f.size() == 2) {
            mainClasses << f[1];
        } else if (f.value(0) == QLatin1String("type") && f.size() == 9) {
            const auto names = [](const QString& list) { return list == QLatin1String("-") ? QStringList() : list.split(QLatin1Char(',')); };
            types.push_back({f[1], f[2].toInt(), f[3].toInt(), f[5], names(f[6]), names(f[7]), names(f[8])});
        } else if (f.size() >= 5) {
            Target t{f[0], f[1], f[2].toInt(), f[3].toInt(), f[4], {}};
            if (f.size() > 5 && f[5] != QLatin1String("-"))
                t.parameters = f[5].split(QLatin1Char(','));
            places[t.kind].push_back(t);
        }
    }
    // Creations of the sources' own classes: a library class's is refused before anything.
    std::set<QString> ownClasses;
    for (const Target& t : places[QStringLiteral("class")])
        ownClasses.insert(t.name);
    std::vector<Target>& creations = places[QStringLiteral("creation")];
    creations.erase(std::remove_if(creations.begin(), creations.end(), [&ownClasses](const Target& t) { return !ownClasses.count(t.name); }),
                    creations.end());
    std::vector<Target> withTwo, withOne;
    for (const Target& t : places[QStringLiteral("method")]) {
        if (t.parameters.size() >= 2)
            withTwo.push_back(t);
        if (!t.parameters.isEmpty())
            withOne.push_back(t);
    }
    QStringList usable;
    for (const QString& k : kinds) {
        const bool none = ((k == QLatin1String("rename-method") || k == RenameToTakenName) && places[QStringLiteral("method")].empty())
                          || (k == QLatin1String("rename-field") && places[QStringLiteral("field")].empty())
                          || (k == QLatin1String("rename-local") && places[QStringLiteral("local")].empty())
                          || (k == QLatin1String("rename-class") && places[QStringLiteral("class")].empty())
                          || (k == QLatin1String("rename-constructor") && places[QStringLiteral("constructor")].empty())
                          || (k == QLatin1String("rename-creation") && creations.empty())
                          || (k == QLatin1String("signature-swap") && withTwo.empty())
                          || (k == QLatin1String("signature-add") && places[QStringLiteral("method")].empty())
                          || (k == QLatin1String("signature-remove") && withOne.empty()) || (k == QLatin1String("extract") && blocks.empty())
                          || (k == ExtractThrowing && throwingBlocks.empty())
                          || (k == QLatin1String("extract-superclass")
                              && std::none_of(types.begin(), types.end(), [](const TypeTarget& t) { return !t.forSuperclass.isEmpty(); }))
                          || (k == QLatin1String("extract-interface")
                              && std::none_of(types.begin(), types.end(), [](const TypeTarget& t) { return !t.forInterface.isEmpty(); }));
        if (!none)
            usable << k;
    }
    if (usable.isEmpty()) {
        std::fprintf(stderr, "no place for the kinds asked\n");
        return 2;
    }

    QString allText;
    for (const auto& [name, bytes] : campaign.original)
        allText += QString::fromUtf8(bytes);
    // A name that no source holds as a word.
    const auto fresh = [&allText](QString name) {
        while (allText.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name))))
            name += QLatin1Char('x');
        return name;
    };

    // The names of methods a method's class sees or is seen from: its own, its supertypes' and
    // subtypes' (of the sources, at any depth), its enclosing classes'.
    const std::map<QString, std::set<QString>> declared = declaredMethods(campaign.before);
    std::map<QString, QStringList> subtypes;
    for (const auto& [cls, supers] : campaign.before.supertypes)
        for (const QString& super : supers)
            subtypes[super] << cls;
    const auto takenNames = [&](const QString& cls) {
        std::set<QString> classes;
        for (const std::map<QString, QStringList>* links : {&campaign.before.supertypes, &subtypes}) {
            std::vector<QString> todo{cls};
            for (QString outer = cls; outer.contains(QLatin1Char('$'));) {
                outer = outer.left(outer.lastIndexOf(QLatin1Char('$')));
                todo.push_back(outer);
            }
            while (!todo.empty()) {
                const QString c = todo.back();
                todo.pop_back();
                if (!classes.insert(c).second)
                    continue;
                if (auto it = links->find(c); it != links->end())
                    todo.insert(todo.end(), it->second.begin(), it->second.end());
            }
        }
        std::set<QString> names;
        for (const QString& c : classes)
            if (auto it = declared.find(c); it != declared.end())
                for (const QString& m : it->second) {
                    const QString name = m.section(QLatin1Char(':'), 0, 0);
                    if (!name.startsWith(QLatin1Char('<')) && !name.contains(QLatin1Char('$')))
                        names.insert(name);
                }
        return names;
    };

    std::mt19937 random(seed);
    const auto pick = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    const auto placeOf = [](const Target& t) { return QStringLiteral("%1:%2:%3").arg(t.file).arg(t.line).arg(t.column); };
    std::vector<Job> picked;
    for (int n = 1; n <= count; ++n) {
        Job job;
        job.number = n;
        job.kind = usable.at(pick(int(usable.size())));
        if (job.kind == RenameToTakenName) {
            const std::vector<Target>& list = places[QStringLiteral("method")];
            const Target& t = list[size_t(pick(int(list.size())))];
            job.methodPlace = QStringLiteral("%1:%2 %3").arg(t.file).arg(t.line).arg(t.name);
            std::set<QString> names;
            if (auto it = campaign.before.methodPlaces.find(job.methodPlace); it != campaign.before.methodPlaces.end()) {
                const QString& method = it->second;
                names = takenNames(method.left(method.lastIndexOf(QLatin1Char('.'), method.indexOf(QLatin1Char(':')))));
            }
            names.erase(t.name);
            if (names.empty())
                for (const Target& other : list)
                    if (other.file == t.file && other.name != t.name)
                        names.insert(other.name);
            job.takenName = names.empty() ? fresh(QStringLiteral("renamed%1").arg(n)) : *std::next(names.begin(), pick(int(names.size())));
            job.command << QStringLiteral("--rename") << placeOf(t) << job.takenName;
        } else if (job.kind.startsWith(QLatin1String("rename-"))) {
            const std::vector<Target>& list = places[job.kind.mid(7)];
            const Target& t = list[size_t(pick(int(list.size())))];
            const bool ofClass = job.kind == QLatin1String("rename-class") || job.kind == QLatin1String("rename-constructor")
                                 || job.kind == QLatin1String("rename-creation");
            const QString name = fresh(QStringLiteral("%1%2").arg(ofClass ? QStringLiteral("Renamed") : QStringLiteral("renamed")).arg(n));
            job.freshToOld[name] = t.name;
            job.command << QStringLiteral("--rename") << placeOf(t) << name;
        } else if (job.kind.startsWith(QLatin1String("signature-"))) {
            const std::vector<Target>& list = job.kind == QLatin1String("signature-swap")     ? withTwo
                                              : job.kind == QLatin1String("signature-remove") ? withOne
                                                                                             : places[QStringLiteral("method")];
            const Target& t = list[size_t(pick(int(list.size())))];
            QStringList rows = t.parameters;
            if (job.kind == QLatin1String("signature-swap")) {
                const int a = pick(int(rows.size()));
                int b = pick(int(rows.size()) - 1);
                if (b >= a)
                    ++b;
                rows.swapItemsAt(a, b);
            } else if (job.kind == QLatin1String("signature-remove")) {
                rows.removeAt(pick(int(rows.size())));
            } else {
                static const char* const added[] = {"int %1=0", "boolean %1=false", "String %1=null"};
                const int at = pick(int(rows.size()) + 1);
                rows.insert(at, QLatin1Char('+') + QString::fromLatin1(added[pick(3)]).arg(fresh(QStringLiteral("added%1").arg(n))));
            }
            job.command << QStringLiteral("--signature") << placeOf(t) << QStringLiteral("--params") << rows.join(QLatin1Char(';'));
            job.methodPlace = QStringLiteral("%1:%2 %3").arg(t.file).arg(t.line).arg(t.name);
        } else if (job.kind == QLatin1String("extract-superclass") || job.kind == QLatin1String("extract-interface")) {
            // Up to four members at random, in the class's order; a superclass makes one of
            // its methods abstract now and then, an interface all of them.
            const bool superclass = job.kind == QLatin1String("extract-superclass");
            std::vector<const TypeTarget*> fit;
            for (const TypeTarget& t : types)
                if (!(superclass ? t.forSuperclass : t.forInterface).isEmpty())
                    fit.push_back(&t);
            const TypeTarget& t = *fit[size_t(pick(int(fit.size())))];
            QStringList candidates = superclass ? t.forSuperclass : t.forInterface;
            std::shuffle(candidates.begin(), candidates.end(), random);
            candidates = candidates.mid(0, 1 + pick(std::min(4, int(candidates.size()))));
            const QString name = fresh(QStringLiteral("Extracted%1").arg(n));
            job.oldType = t.binary;
            job.newType = t.binary.left(t.binary.lastIndexOf(QLatin1Char('/')) + 1) + name;
            job.command << (superclass ? QStringLiteral("--extract-superclass") : QStringLiteral("--extract-interface"))
                        << QStringLiteral("%1:%2:%3").arg(t.file).arg(t.line).arg(t.column) << name << QStringLiteral("--members")
                        << candidates.join(QLatin1Char(','));
            if (superclass && !t.abstractable.isEmpty() && pick(3) == 0)
                job.command << QStringLiteral("--abstract") << t.abstractable.at(pick(int(t.abstractable.size())));
            else if (!superclass && pick(2) == 0)
                job.command << QStringLiteral("--abstract");
        } else {
            const bool throwing = job.kind == ExtractThrowing;
            const Block& b = throwing ? throwingBlocks[size_t(pick(int(throwingBlocks.size())))] : blocks[size_t(pick(int(blocks.size())))];
            const int size = int(b.statements.size());
            const int first = throwing ? size - 1 - pick(std::min(4, size)) : pick(size);
            const int last = throwing ? size - 1 : first + pick(std::min(4, size - first));
            const Statement& s = b.statements[size_t(first)];
            const Statement& e = b.statements[size_t(last)];
            job.extractedName = fresh(QStringLiteral("extracted%1").arg(n));
            job.command << QStringLiteral("--extract-method")
                        << QStringLiteral("%1:%2:%3-%4:%5").arg(b.file).arg(s.line).arg(s.column).arg(e.endLine).arg(e.endColumn)
                        << QStringLiteral("--name") << job.extractedName;
        }
        picked.push_back(job);
    }

    // The main methods that run alike twice are the oracle of behaviour.
    campaign::MainRuns mains(java, classPath);
    mains.setUp(mainClasses, work.filePath(QStringLiteral("before")), work.filePath(QStringLiteral("w0")));
    if (!mains.kept().empty())
        campaign.mains = &mains;
    for (const auto& [cls, output] : mains.kept())
        out(QStringLiteral("main %1 runs alike").arg(cls));

    // The workers take the jobs in turn, each in its own copy; the outcomes are printed in the
    // jobs' order as soon as all before them are in.
    std::vector<Outcome> outcomes(picked.size());
    std::vector<bool> done(picked.size(), false);
    std::mutex outcomeMutex;
    std::atomic<size_t> nextJob{0};
    size_t printed = 0;
    std::map<QString, Tally> tallies;
    std::map<QString, int> faultCounts;
    std::map<QString, int> judgedCounts;
    std::map<QString, std::map<QString, int>> askedCounts; // other kinds' questions, judged
    Tally total;
    const auto report = [&](size_t i) {
        const Outcome& o = outcomes[i];
        for (const QString& line : o.lines)
            out(line);
        Tally& tally = tallies[picked[i].kind];
        for (Tally* t : {&tally, &total}) {
            ++t->tried;
            t->applied += o.applied ? 1 : 0;
            t->refused += o.refused ? 1 : 0;
            t->faults += int(o.faults.size());
        }
        for (const QString& what : o.faults)
            ++faultCounts[what];
        if (!o.judged.isEmpty() && picked[i].kind == RenameToTakenName)
            ++judgedCounts[o.judged];
        else if (!o.judged.isEmpty())
            ++askedCounts[picked[i].kind][o.judged];
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < jobs; ++w)
        workers.emplace_back([&, w] {
            const QString folder = work.filePath(QStringLiteral("w%1").arg(w));
            for (size_t i; (i = nextJob++) < picked.size();) {
                Outcome o = campaign.run(picked[i], folder);
                std::lock_guard<std::mutex> lock(outcomeMutex);
                outcomes[i] = std::move(o);
                done[i] = true;
                for (; printed < picked.size() && done[printed]; ++printed)
                    report(printed);
            }
        });
    for (std::thread& t : workers)
        t.join();
    for (const auto& [kind, t] : tallies)
        out(QStringLiteral("kind %1 tried=%2 applied=%3 refused=%4 faults=%5").arg(kind).arg(t.tried).arg(t.applied).arg(t.refused).arg(t.faults));
    if (!judgedCounts.empty())
        out(QStringLiteral("taken flagged=%1 changed=%2 false-alarms=%3 applied=%4 missed=%5")
                .arg(judgedCounts[QStringLiteral("changed")] + judgedCounts[QStringLiteral("false-alarm")])
                .arg(judgedCounts[QStringLiteral("changed")])
                .arg(judgedCounts[QStringLiteral("false-alarm")])
                .arg(judgedCounts[QStringLiteral("kept")] + judgedCounts[QStringLiteral("missed")])
                .arg(judgedCounts[QStringLiteral("missed")]));
    for (auto& [kind, judged] : askedCounts)
        out(QStringLiteral("asked %1 flagged=%2 changed=%3 false-alarms=%4")
                .arg(kind)
                .arg(judged[QStringLiteral("changed")] + judged[QStringLiteral("false-alarm")])
                .arg(judged[QStringLiteral("changed")])
                .arg(judged[QStringLiteral("false-alarm")]));
    QString summary = QStringLiteral("targets=%1 applied=%2 refused=%3 faults=%4").arg(total.tried).arg(total.applied).arg(total.refused).arg(total.faults);
    for (const auto& [what, n] : faultCounts)
        summary += QStringLiteral(" %1=%2").arg(what).arg(n);
    out(summary);
    return total.faults == 0 ? 0 : 1;
}
