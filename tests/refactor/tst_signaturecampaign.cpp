// A seeded campaign over change method signature: small generated classes (a class and its
// superclass, each with several overloads of two names, static and instance, some of variable
// arity, some bodies reading their parameters) and calls of them that javac accepts; on each a
// random signature change (a parameter added with a default value, one removed, two swapped,
// the name changed to the other one). The tool's prediction is held against javac and java:
// a change with no possible error must compile and print what the program printed before.
// QUENDRAIL_SIGNATURE_CASES and QUENDRAIL_SIGNATURE_SEED choose a larger or another run.

#include "analysis/JdkProjectFixture.h"

#include "analysis/SymbolAtNode.h"
#include "codemodel/SymbolsLockState.h"
#include "refactor/FileChange.h"
#include "refactor/ParameterModifier.h"
#include "refactor/RefactorOperation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>

namespace {

// One Java type as the texts pasted into generated sources. The casts in some arguments fix the
// static type that overload resolution sees: "(Object) \"o\"" counts as Object, though the value
// is a String.
struct TypeUse
{
    const char* type;
    const char* argument;      // an expression of the type
    const char* defaultValue;  // what an added parameter of the type passes
};

// Rows are drawn by index, so adding, removing or reordering one changes what a given seed
// generates. argumentFor also finds a row by its type name, so a type named in its table needs a
// row here.
const TypeUse Types[] = {
    {"int", "1", "0"},
    {"long", "2L", "0"},
    {"double", "1.5", "0.5"},
    {"boolean", "true", "false"},
    {"char", "'c'", "'d'"},
    {"String", "\"s\"", "null"},
    {"Object", "(Object) \"o\"", "null"},
    {"CharSequence", "(CharSequence) \"q\"", "\"d\""},
    {"Integer", "Integer.valueOf(3)", "5"},
    {"Number", "(Number) Integer.valueOf(4)", "null"},
};
constexpr int TypeCount = int(sizeof(Types) / sizeof(Types[0]));

// A generated declaration whose body returns its owner and signature as a string literal, so a
// printed line tells which overload or override ran.
struct Method
{
    QString owner; // "B" or "C"
    QString name;
    bool isStatic = false;
    QStringList types; // the last may end with "..."
    // The body then reads p0, so a change that removes or moves the first parameter also touches a
    // name the body needs.
    bool usesFirst = false;

    // Goes into the returned literal, for example "B.f(int,String...)". The comparison of outputs
    // relies on that literal staying as it was when the method itself is renamed or gets other
    // parameters.
    QString signatureText() const { return name + QLatin1Char('(') + types.join(QLatin1Char(',')) + QLatin1Char(')'); }
    // Starts with "String ", seven characters that the test cuts off again with mid(7) to find the
    // name. The static modifier is left to source(), so this text is the same for both kinds of
    // method.
    QString header() const
    {
        QStringList parameters;
        for (int i = 0; i < types.size(); ++i)
            parameters << types[i] + QStringLiteral(" p") + QString::number(i);
        return QStringLiteral("String ") + name + QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // Java treats f(int...) and f(int[]) as the same signature, so the key spells variable arity
    // as an array. The owner is not part of the key.
    QString erasure() const
    {
        QStringList erased = types;
        for (QString& t : erased)
            t.replace(QStringLiteral("..."), QStringLiteral("[]"));
        return name + QLatin1Char('(') + erased.join(QLatin1Char(',')) + QLatin1Char(')');
    }
};

// One generated program: classes B and C in a package of their own. Calls and cases that javac
// refuses are marked and skipped, not erased, so the indices of the others stay valid.
struct Case
{
    QString package;
    std::vector<Method> methods;
    // Call expressions; the index of a call is also the number printed in front of its result.
    QStringList calls; // statements of run()
    std::set<int> droppedCalls;
    bool dropped = false;

    // Builds the text afresh from the current state, so the same state gives the same lines.
    // callOfLine depends on this to map javac's line numbers back to calls.
    QString source(const QString& owner) const
    {
        QString text = QStringLiteral("package ") + package + QStringLiteral(";\n\npublic class ") + owner;
        text += owner == QLatin1String("C") ? QStringLiteral(" extends B {\n") : QStringLiteral(" {\n");
        for (const Method& m : methods) {
            if (m.owner != owner)
                continue;
            text += QStringLiteral("    ") + (m.isStatic ? QStringLiteral("static ") : QString()) + m.header() + QStringLiteral(" {\n");
            // String.valueOf accepts primitives, references and arrays alike, so one statement
            // serves for whatever type p0 has.
            if (m.usesFirst && !m.types.isEmpty())
                text += QStringLiteral("        int u = String.valueOf(p0).length();\n");
            text += QStringLiteral("        return \"") + owner + QLatin1Char('.') + m.signatureText() + QStringLiteral("\";\n    }\n\n");
        }
        if (owner == QLatin1String("C")) {
            // Calls through b are resolved against the members of B only, while an instance method
            // may still run its override in C.
            text += QStringLiteral("    void run() {\n        B b = this;\n");
            // A dropped call leaves a gap in the numbers: without call 1, the output starts with 0
            // and goes on with 2.
            for (int i = 0; i < calls.size(); ++i)
                if (!droppedCalls.count(i))
                    text += QStringLiteral("        System.out.println(\"%1 \" + %2);\n").arg(i).arg(calls[i]);
            text += QStringLiteral("    }\n\n    public static void main(String[] args) {\n        new C().run();\n    }\n");
        }
        return text + QStringLiteral("}\n");
    }
    // The line of call i in C's source.
    int callOfLine(int line) const
    {
        const QStringList lines = source(QStringLiteral("C")).split(QLatin1Char('\n'));
        if (line < 1 || line > lines.size())
            return -1;
        static const QRegularExpression call(QStringLiteral("^        System.out.println\\(\"(\\d+) "));
        const QRegularExpressionMatch m = call.match(lines[line - 1]);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
};

// Draws a whole case from the shared generator. The order of the draws is part of what a seed
// means: one more or one fewer shifts all that follows, in this case and in later ones.
Case generateCase(std::mt19937& random, int index)
{
    // Gives 0 to n - 1, and n must be positive. The plain remainder keeps a seed's run the same
    // across standard libraries, which a standard distribution would not promise.
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    Case c;
    c.package = QStringLiteral("c") + QString::number(index);
    std::set<QString> erasures;
    // Three to six attempts. Duplicates are discarded, so fewer may remain, but the first attempt
    // is kept, and so methods is never empty, which randomChange needs.
    const int count = 3 + pick(4);
    for (int i = 0; i < count; ++i) {
        Method m;
        m.owner = pick(2) ? QStringLiteral("C") : QStringLiteral("B");
        m.name = pick(3) ? QStringLiteral("f") : QStringLiteral("g");
        m.isStatic = pick(3) == 0;
        const int parameters = pick(4);
        for (int k = 0; k < parameters; ++k)
            m.types << QString::fromLatin1(Types[pick(TypeCount)].type);
        // Java allows variable arity only on the last parameter.
        if (parameters > 0 && pick(5) == 0)
            m.types.last() += QStringLiteral("...");
        m.usesFirst = parameters > 0 && pick(4) == 0;
        // With no owner in the key, a signature occurs once across B and C together. This keeps
        // out duplicates within a class and accidental clashes between static and instance methods
        // of the two; overrides are added on purpose below.
        if (!erasures.insert(m.erasure()).second)
            continue;
        c.methods.push_back(m);
    }
    // Now and then an override of an instance method of B in C.
    for (const Method& m : std::vector<Method>(c.methods))
        if (m.owner == QLatin1String("B") && !m.isStatic && pick(4) == 0) {
            Method o = m;
            o.owner = QStringLiteral("C");
            // Only the body in B may read p0, so an override can differ from the method it
            // overrides in this too.
            o.usesFirst = false;
            c.methods.push_back(o);
        }
    // Calls aimed at a method, each argument of a type its parameter takes (javac drops the
    // ambiguous ones), and the receiver seen as B now and then.
    const auto argumentFor = [&](const QString& parameter) {
        // Follows Java's conversions in a method call. For long, 'c' is accepted by widening and
        // Integer.valueOf(3) by unboxing and then widening; for Number, 1 is boxed to an Integer.
        static const std::map<QString, QStringList> takes = {
            {QStringLiteral("int"), {QStringLiteral("int"), QStringLiteral("char"), QStringLiteral("Integer")}},
            {QStringLiteral("long"), {QStringLiteral("int"), QStringLiteral("long"), QStringLiteral("char"), QStringLiteral("Integer")}},
            {QStringLiteral("double"), {QStringLiteral("int"), QStringLiteral("long"), QStringLiteral("double"), QStringLiteral("Integer")}},
            {QStringLiteral("boolean"), {QStringLiteral("boolean")}},
            {QStringLiteral("char"), {QStringLiteral("char")}},
            {QStringLiteral("String"), {QStringLiteral("String"), QStringLiteral("null")}},
            {QStringLiteral("CharSequence"), {QStringLiteral("String"), QStringLiteral("CharSequence"), QStringLiteral("null")}},
            {QStringLiteral("Integer"), {QStringLiteral("int"), QStringLiteral("Integer"), QStringLiteral("null")}},
            {QStringLiteral("Number"), {QStringLiteral("int"), QStringLiteral("double"), QStringLiteral("Integer"), QStringLiteral("Number")}},
        };
        const auto found = takes.find(parameter);
        const QString type = found == takes.end() ? QString::fromLatin1(Types[pick(TypeCount)].type) : found->second[pick(int(found->second.size()))];
        if (type == QLatin1String("null"))
            return QStringLiteral("null");
        for (const TypeUse& t : Types)
            if (type == QLatin1String(t.type))
                return QString::fromLatin1(t.argument);
        return QStringLiteral("null");
    };
    const int calls = 6 + pick(6);
    for (int i = 0; i < calls; ++i) {
        QStringList arguments;
        QString name = pick(3) ? QStringLiteral("f") : QStringLiteral("g");
        // Four calls in five are aimed at a declared method. The rest take a random name and up to
        // three random arguments, and many of those are left for javac to refuse.
        if (pick(5) > 0 && !c.methods.empty()) {
            const Method& aimed = c.methods[size_t(pick(int(c.methods.size())))];
            name = aimed.name;
            for (int k = 0; k < aimed.types.size(); ++k) {
                QString type = aimed.types[k];
                if (type.endsWith(QLatin1String("..."))) {
                    type.chop(3);
                    // Zero to two arguments for the variable part, so f(int...) may be called as
                    // f(), f(1) or f(1, 'c').
                    for (int extra = pick(3); extra > 0; --extra)
                        arguments << argumentFor(type);
                } else {
                    arguments << argumentFor(type);
                }
            }
        } else {
            for (int k = pick(4); k > 0; --k)
                arguments << (pick(12) == 0 ? QStringLiteral("null") : QString::fromLatin1(Types[pick(TypeCount)].argument));
        }
        // One call in three goes through b. If it is aimed at a method that only C declares, javac
        // may refuse it, and the call is dropped later.
        const QString receiver = pick(3) == 0 ? QStringLiteral("b.") : QString();
        c.calls << receiver + name + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return c;
}

// A change to one method of a case: method is its index in Case::methods, and text describes the
// change in reports.
struct SignatureChange
{
    int method = -1;
    // The parameters in their new order. A row starts with the old index of the parameter, or -1
    // for an added one, whose last field is the value that existing calls pass.
    std::vector<SignatureRow> rows;
    QString newName;
    QString text;
};

// Needs a case with at least one method, since pick(0) would divide by zero.
SignatureChange randomChange(std::mt19937& random, const Case& c)
{
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    SignatureChange change;
    change.method = pick(int(c.methods.size()));
    const Method& m = c.methods[size_t(change.method)];
    for (int i = 0; i < m.types.size(); ++i)
        change.rows.push_back({i, m.types[i], QStringLiteral("p") + QString::number(i), QString()});
    change.newName = m.name;
    const int kind = pick(5);
    // The kinds are 0 add, 1 remove, 2 swap, 3 rename, 4 rename and add. Removing from an empty
    // list, or swapping with fewer than two parameters, becomes an addition instead.
    if (kind == 0 || (kind == 1 && change.rows.empty()) || (kind == 2 && change.rows.size() < 2)) {
        const TypeUse& t = Types[pick(TypeCount)];
        // The position may equal the size, which adds at the end. That can be after a variable
        // arity parameter, a result javac refuses, so the tool has to report it.
        const int at = pick(int(change.rows.size()) + 1);
        change.rows.insert(change.rows.begin() + at, {-1, QString::fromLatin1(t.type), QStringLiteral("x"), QString::fromLatin1(t.defaultValue)});
        change.text = QStringLiteral("add %1 x=%2 at %3").arg(QLatin1String(t.type), QLatin1String(t.defaultValue)).arg(at);
    } else if (kind == 1) {
        const int at = pick(int(change.rows.size()));
        change.rows.erase(change.rows.begin() + at);
        change.text = QStringLiteral("remove p%1").arg(at);
    } else if (kind == 2) {
        const int a = pick(int(change.rows.size()));
        // Always differs from a. With three parameters and a = 2, pick(2) gives 0 or 1, so b is 3
        // % 3 = 0 or 4 % 3 = 1.
        const int b = (a + 1 + pick(int(change.rows.size()) - 1)) % int(change.rows.size());
        std::swap(change.rows[size_t(a)], change.rows[size_t(b)]);
        change.text = QStringLiteral("swap p%1 p%2").arg(a).arg(b);
    } else {
        change.newName = m.name == QLatin1String("f") ? QStringLiteral("g") : QStringLiteral("f");
        change.text = QStringLiteral("rename to ") + change.newName;
        if (kind == 4) {
            const TypeUse& t = Types[pick(TypeCount)];
            change.rows.push_back({-1, QString::fromLatin1(t.type), QStringLiteral("x"), QString::fromLatin1(t.defaultValue)});
            change.text += QStringLiteral(", add %1 x=%2").arg(QLatin1String(t.type), QLatin1String(t.defaultValue));
        }
    }
    return change;
}

// Returns nothing because ASSERT_TRUE needs a void function. A failed assertion leaves only this
// function: the test is marked as failed, but the caller goes on.
void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Compiles the folder's sources; the cases ("c7") whose files javac names in its errors, with
// the lines named, are returned in failures (empty and true when everything compiled).
bool compileFolder(const QString& folder, const QString& classes, std::map<QString, std::set<std::pair<QString, int>>>& failures)
{
    // The same class folder serves all rounds, before and after the change. Class files left from
    // an earlier compilation could otherwise run in place of refused ones.
    QDir(classes).removeRecursively();
    QStringList sources;
    QDirIterator it(folder, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        sources << it.next();
    QString messages;
    failures.clear();
    // By default javac stops listing after 100 errors, and the cases beyond that would go
    // unnoticed in this round.
    if (javatools::compile(sources, classes, &messages, {QStringLiteral("-Xmaxerrs"), QStringLiteral("10000"), QStringLiteral("-nowarn")}))
        return true;
    if (qEnvironmentVariableIsSet("QUENDRAIL_SIGNATURE_VERBOSE"))
        std::printf("%s\n", qPrintable(messages));
    // Takes the package, the class and the line out of a message such as "/c7/C.java:31: error".
    // Several errors on one line give a single entry in the set.
    static const QRegularExpression error(QStringLiteral("/(c\\d+)/([BC])\\.java:(\\d+): error"));
    for (auto m = error.globalMatch(messages); m.hasNext();) {
        const QRegularExpressionMatch e = m.next();
        failures[e.captured(1)].insert({e.captured(2), e.captured(3).toInt()});
    }
    return false;
}

// The output of each case ("== c7" lines part them); a case that throws prints what it threw.
std::map<QString, QByteArray> runCases(const QString& classes)
{
    QByteArray output;
    javatools::runTool(javatools::jdkTool(QStringLiteral("java")), {QStringLiteral("-cp"), classes, QStringLiteral("run.Run")}, &output);
    std::map<QString, QByteArray> byCase;
    QString current;
    QList<QByteArray> lines = output.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of the last case
    for (const QByteArray& line : lines) {
        if (line.startsWith("== ")) {
            current = QString::fromUtf8(line.mid(3));
            // Creates the entry even if nothing follows, so a case that ran without printing
            // differs from one that did not run.
            byCase[current];
            continue;
        }
        if (!current.isEmpty())
            byCase[current] += line + '\n';
    }
    return byCase;
}

// Runs all kept cases in one Java process. An exception ends the remaining calls of its own case
// only, and its text goes to standard output, so it is compared like any other line.
QString runnerSource(const std::vector<Case>& cases)
{
    QString text = QStringLiteral("package run;\n\npublic class Run {\n    public static void main(String[] args) {\n");
    for (const Case& c : cases)
        if (!c.dropped)
            text += QStringLiteral("        System.out.println(\"== %1\");\n        try {\n            %1.C.main(args);\n        } catch (Throwable t) {\n"
                                   "            System.out.println(\"throws \" + t);\n        }\n")
                        .arg(c.package);
    return text + QStringLiteral("    }\n}\n");
}

// Only a positive number counts: unset, "abc", "0" and "-3" all give the fallback, so seed 0
// cannot be chosen.
int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

TEST(SignatureCampaignTest, AChangeWithoutPossibleErrorsKeepsWhatTheProgramPrints)
{
    ASSERT_TRUE(jdkproject::ensureJdkBooted());
    const int caseCount = environmentNumber("QUENDRAIL_SIGNATURE_CASES", 60);
    const unsigned seed = unsigned(environmentNumber("QUENDRAIL_SIGNATURE_SEED", 7));
    // The same generator makes all cases first and their changes afterwards. With a larger case
    // count the first cases stay the same but get other changes, so repeating a failure takes both
    // the seed and the count.
    std::mt19937 random(seed);
    std::vector<Case> cases;
    for (int i = 0; i < caseCount; ++i)
        cases.push_back(generateCase(random, i));

    // Keep the calls (and the cases) javac accepts.
    QTemporaryDir work;
    const QString before = work.filePath(QStringLiteral("before"));
    const QString classes = work.filePath(QStringLiteral("classes"));
    std::map<QString, std::set<std::pair<QString, int>>> failures;
    // Several rounds, because javac may report some errors only once others are gone.
    for (int round = 0; round < 6; ++round) {
        // Starts from an empty folder, or the files of cases dropped in the last round would be
        // compiled again.
        QDir(before).removeRecursively();
        for (const Case& c : cases)
            if (!c.dropped)
                for (const char* owner : {"B", "C"})
                    writeText(before + QLatin1Char('/') + c.package + QLatin1Char('/') + QLatin1String(owner) + QStringLiteral(".java"),
                              c.source(QLatin1String(owner)));
        writeText(before + QStringLiteral("/run/Run.java"), runnerSource(cases));
        if (compileFolder(before, classes, failures))
            break;
        for (Case& c : cases) {
            const auto found = failures.find(c.package);
            if (found == failures.end())
                continue;
            // Collected first and added to droppedCalls after the loop. Dropping call 2 at once
            // would move call 3 up a line, and the next error line would be matched to the wrong
            // call.
            std::set<int> calls; // by the lines of this round's text
            for (const auto& [owner, line] : found->second) {
                // An error in B, or in C outside the printed calls, lies in the declarations, so
                // the whole case is given up.
                const int call = owner == QLatin1String("C") ? c.callOfLine(line) : -1;
                if (call >= 0)
                    calls.insert(call);
                else
                    c.dropped = true;
            }
            c.droppedCalls.insert(calls.begin(), calls.end());
        }
    }
    ASSERT_TRUE(failures.empty());
    // Must run before the changed sources are compiled, since that empties the same class folder.
    const std::map<QString, QByteArray> printedBefore = runCases(classes);

    jdkproject::JdkProject project;
    project.copyTree(before);
    project.parseAll();

    // One random change per case, all applied to a copy of the sources (the cases do not meet).
    const QString after = work.filePath(QStringLiteral("after"));
    QDir().mkpath(after);
    // Copies all files, because a change set brings only the files it touches and the rest must
    // still be there to compile.
    for (const QString& name : QDir(before).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& file : QDir(before + QLatin1Char('/') + name).entryList(QDir::Files)) {
            QDir().mkpath(after + QLatin1Char('/') + name);
            QFile::copy(before + QLatin1Char('/') + name + QLatin1Char('/') + file, after + QLatin1Char('/') + name + QLatin1Char('/') + file);
        }
    struct Outcome
    {
        SignatureChange change;
        QStringList errors;
    };
    std::map<QString, Outcome> outcomes;
    for (const Case& c : cases) {
        if (c.dropped)
            continue;
        Outcome outcome;
        // Drawn only for cases that were kept, so a dropped case uses up no random numbers here.
        outcome.change = randomChange(random, c);
        const Method& m = c.methods[size_t(outcome.change.method)];
        const QString file = c.package + QLatin1Char('/') + m.owner + QStringLiteral(".java");
        // Declared outside the block so that it outlives the write lock, which covers only the
        // symbol lookup and setting the target.
        std::shared_ptr<ParameterModifier> modifier;
        {
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            modifier = std::make_shared<ParameterModifier>(RefactorRoles{});
            // Puts the bar right before the method's name: "String f(int p0)" becomes "String
            // |f(int p0)". Signatures do not repeat within a class, so the text fits one
            // declaration.
            const std::string marked = (QStringLiteral("String |") + m.header().mid(7)).toStdString();
            const LSymbolRef symbol = findReferencedSymbol(project.node(file, marked));
            modifier->setTarget(&project.packageManager(), MethodInfoRef(dynamic_cast<MethodInfo*>(symbol.get())));
        }
        ASSERT_TRUE(modifier->getMethod()) << file.toStdString() << " " << m.header().toStdString();
        // Starts from the method's current texts and replaces only the name, so the other texts
        // are handed back as they were.
        SignatureTexts texts = modifier->currentTexts();
        texts.newName = outcome.change.newName;
        std::unique_ptr<RefactorOperation> operation = modifier->createOperation(outcome.change.rows, texts, 4);
        ASSERT_TRUE(operation);
        // The change is applied even when there are errors. Only then can the test tell a
        // justified error from a false alarm.
        outcome.errors = operation->errorMessages;
        for (const auto& fileChange : operation->changeSet.fileChanges) {
            fileChange->loadDocument();
            fileChange->applyToDocument(false, fileChange->getDocument());
            const QString relative = QDir(project.srcRoot()).relativeFilePath(fileChange->path);
            // Overwrites the copy at the same relative path, so the sources in before stay as they
            // were generated.
            writeText(after + QLatin1Char('/') + relative, QString::fromUtf8(fileChange->getDocument()->text()));
        }
        outcomes[c.package] = outcome;
    }

    // What the changed programs print; a case javac refuses prints nothing.
    std::set<QString> refused;
    // Here a refused case is removed as a whole, not call by call: one call that no longer
    // compiles already means that the change broke the program.
    for (int round = 0; round < 6; ++round) {
        if (compileFolder(after, classes, failures))
            break;
        for (const auto& [package, lines] : failures) {
            refused.insert(package);
            QDir(after + QLatin1Char('/') + package).removeRecursively();
        }
        QString runner = QStringLiteral("package run;\n\npublic class Run {\n    public static void main(String[] args) {\n");
        std::vector<Case> kept;
        for (const Case& c : cases)
            if (!c.dropped && !refused.count(c.package))
                kept.push_back(c);
        // The runner names C.main of the cases it runs, so it must be rewritten without the
        // removed packages or it would not compile itself.
        writeText(after + QStringLiteral("/run/Run.java"), runnerSource(kept));
    }
    ASSERT_TRUE(failures.empty());
    const std::map<QString, QByteArray> printedAfter = runCases(classes);

    int flagged = 0, flaggedAndChanged = 0, falseAlarms = 0, unflaggedAndKept = 0, missed = 0, calls = 0;
    for (const auto& [package, outcome] : outcomes) {
        const auto was = printedBefore.find(package);
        const auto now = printedAfter.find(package);
        // A case counts as kept only if it compiled, ran both times and printed the same bytes.
        const bool kept = !refused.count(package) && was != printedBefore.end() && now != printedAfter.end() && was->second == now->second;
        // Counts printed lines. A case that throws adds its "throws" line but not the calls it
        // never reached.
        calls += was != printedBefore.end() ? int(was->second.count('\n')) : 0;
        if (!outcome.errors.isEmpty()) {
            ++flagged;
            // A false alarm is counted and, on request, printed, but does not fail the test; only
            // a missing error does.
            kept ? ++falseAlarms : ++flaggedAndChanged;
            if (kept && qEnvironmentVariableIsSet("QUENDRAIL_SIGNATURE_VERBOSE")) {
                const Case& c = *std::find_if(cases.begin(), cases.end(), [&](const Case& x) { return x.package == package; });
                std::printf("false alarm %s: %s.%s %s: %s\nB:\n%sC:\n%s\n", qPrintable(package), qPrintable(c.methods[size_t(outcome.change.method)].owner),
                            qPrintable(c.methods[size_t(outcome.change.method)].signatureText()), qPrintable(outcome.change.text),
                            qPrintable(outcome.errors.join(QStringLiteral(" | "))), qPrintable(c.source(QStringLiteral("B"))),
                            qPrintable(c.source(QStringLiteral("C"))));
            }
            continue;
        }
        if (kept) {
            ++unflaggedAndKept;
            continue;
        }
        ++missed;
        // The search finds a case, since the keys of outcomes come from cases. The sources printed
        // are those before the change, because the change never alters the Case.
        const Case& c = *std::find_if(cases.begin(), cases.end(), [&](const Case& x) { return x.package == package; });
        // Does not end the test, so one run reports all missed cases and still prints the summary.
        ADD_FAILURE() << package.toStdString() << ": " << c.methods[size_t(outcome.change.method)].owner.toStdString() << "."
                      << c.methods[size_t(outcome.change.method)].signatureText().toStdString() << " " << outcome.change.text.toStdString()
                      << (refused.count(package) ? " does not compile" : " prints otherwise") << "\nbefore:\n"
                      << (was != printedBefore.end() ? was->second.toStdString() : std::string())
                      << "after:\n" << (now != printedAfter.end() ? now->second.toStdString() : std::string())
                      << "B:\n" << c.source(QStringLiteral("B")).toStdString() << "C:\n" << c.source(QStringLiteral("C")).toStdString();
    }
    // The numbers add up: flagged is changed plus false alarms, and unflagged is kept plus missed.
    std::printf("signature campaign seed=%u cases=%d calls=%d flagged=%d (program changed %d, false alarms %d) unflagged=%d (kept %d, missed %d)\n",
                seed, int(outcomes.size()), calls, flagged, flaggedAndChanged, falseAlarms, unflaggedAndKept + missed, unflaggedAndKept, missed);
    EXPECT_EQ(0, missed);
}
