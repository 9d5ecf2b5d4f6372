// Extract method over random statement ranges of real-shaped Java (loops with break and
// continue, labelled loops, try with catch and finally, switches, locals assigned on some
// paths, generic methods), seeded: every extraction that is applied must compile with javac
// and make the program print what it printed before; a refusal is always fine. The cases go
// into packages of their own so that one javac and one java run take them all.
// QUENDRAIL_EXTRACT_CASES and QUENDRAIL_EXTRACT_SEED choose another count and seed.

#include "analysis/JdkProjectFixture.h"

#include "codemodel/SymbolsLockState.h"
#include "parsers/java/TNode.h"
#include "refactor/EditText.h"
#include "refactor/ExtractMethod.h"
#include "refactor/FileChange.h"
#include "refactor/RefactorOperation.h"

#include "JavaTokenTypes.hpp"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// Offsets count bytes of the unchanged source and end lies just past the statement, so
// source.mid(start, end - start) gives its text.
struct Statement
{
    int start;
    int end;
};

// The statement lists of the file's method bodies: each statement's byte range.
std::vector<std::vector<Statement>> statementLists(SourceFileInfo& file, const EditText& text)
{
    std::vector<std::vector<Statement>> lists;
    const auto offset = [&text](const AstPosition& p) { return text.findColumn(p.line - 1, p.column - 1); };
    std::vector<antlr::RefAST> stack(file.astRoots.begin(), file.astRoots.end());
    while (!stack.empty()) {
        const antlr::RefAST node = stack.back();
        stack.pop_back();
        if (!node)
            continue;
        // The sibling is pushed before the child, so the child comes off first and the lists end
        // up in source order. The campaign picks lists by index, which makes this order part of
        // what a seed reproduces.
        if (node->getNextSibling())
            stack.push_back(node->getNextSibling());
        if (node->getFirstChild())
            stack.push_back(node->getFirstChild());
        // Tested after the pushes above, so nodes of other types are still descended through and a
        // block nested in a statement gives a list of its own.
        if (node->getType() != JavaTokenTypes::SLIST)
            continue;
        std::vector<Statement> list;
        for (antlr::RefAST c = node->getFirstChild(); c; c = c->getNextSibling()) {
            TNode* t = asTNode(c);
            if (t && t->hasTokenRange())
                list.push_back({offset(nodeStart(c)), offset(nodeEnd(c))});
        }
        // An empty body must stay out: the campaign takes random() % list.size(), which would
        // divide by zero.
        if (!list.empty())
            lists.push_back(list);
    }
    return lists;
}

// Unset, not a number, zero and negative all give the fallback; a seed of 0 therefore runs as 79.
int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Runs the main method of each class in turn in one JVM, each output under "== NAME"; a case
// that does not end within seconds is given up as "timeout".
const char* const RunnerSource = R"(public class Runner {
    public static void main(String[] names) throws Exception {
        java.io.PrintStream real = System.out;
        for (String name : names) {
            java.io.ByteArrayOutputStream buffer = new java.io.ByteArrayOutputStream();
            System.setOut(new java.io.PrintStream(buffer, true));
            Thread thread = new Thread(() -> {
                try {
                    Class.forName(name).getMethod("main", String[].class).invoke(null, (Object) new String[0]);
                } catch (Throwable t) {
                    System.out.println("threw " + (t.getCause() != null ? t.getCause() : t));
                }
            });
            thread.setDaemon(true);
            thread.start();
            thread.join(5000);
            System.setOut(real);
            real.println("== " + name);
            real.print(thread.isAlive() ? "timeout\n" : buffer.toString());
        }
        System.exit(0);
    }
}
)";

} // namespace

TEST(ExtractCampaign, RandomStatementRangesCompileAndPrintTheSame)
{
    ASSERT_TRUE(jdkproject::ensureJdkBooted());
    const int count = environmentNumber("QUENDRAIL_EXTRACT_CASES", 60);
    const int seed = environmentNumber("QUENDRAIL_EXTRACT_SEED", 79);
    QFile in(QStringLiteral(QUENDRAIL_TEST_DATA "/extractcampaign/campaign/Ledger.java"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray source = in.readAll();
    jdkproject::JdkProject project;
    project.write(QStringLiteral("campaign/Ledger.java"), source.toStdString());
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("campaign/Ledger.java"));
    ASSERT_NE(nullptr, file);
    const QString path = project.srcRoot() + QStringLiteral("/campaign/Ledger.java");

    std::vector<std::vector<Statement>> lists;
    {
        // The tree is walked under the write lock; what leaves the block is plain offsets.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        BufferEditText text(source, 4, 4);
        lists = statementLists(*file, text);
    }
    ASSERT_GT(lists.size(), 20u);

    QTemporaryDir out;
    // The standard fixes the sequence of mt19937, and plain modulo is used instead of a
    // distribution, whose results differ between libraries: on the same source, a seed stands for
    // the same selections.
    std::mt19937 random(seed);
    std::map<QString, int> refusals;
    std::map<QString, QString> applied; // package -> what was selected
    for (int k = 0; k < count; ++k) {
        const std::vector<Statement>& list = lists[random() % lists.size()];
        const size_t first = random() % list.size();
        // With 5 statements and first 3, random() % 2 adds 0 or 1, so last stays inside the list.
        const size_t last = first + random() % (list.size() - first);
        int start = list[first].start;
        int end = list[last].end;
        // Now and then a little off the statements' edges.
        if (random() % 5 == 0)
            start = qBound(0, start + int(random() % 7) - 3, int(source.size()));
        // random() % 7 is 0 to 6, so an edge moves by -3 to +3 bytes. A moved end is bounded below
        // by the start, which may have moved already: with start at 103, an end that would land on
        // 101 becomes 103, an empty selection.
        if (random() % 5 == 0)
            end = qBound(start, end + int(random() % 7) - 3, int(source.size()));
        BufferEditText text(source, 4, 4);
        text.select(start, end);
        auto strategy = std::make_shared<ExtractMethod>(RefactorRoles{}, &text, file);
        const QString refused = strategy->refusal();
        if (!refused.isEmpty()) {
            // Refusals that differ just in a variable's name or in the kind of jump are counted as
            // one: "The variable last is assigned" becomes "The variable V is assigned", and
            // "holds a continue outer statement" becomes "holds a jump statement".
            ++refusals[QString(refused).replace(QRegularExpression(QStringLiteral("The variable \\S+")), QStringLiteral("The variable V"))
                           .replace(QRegularExpression(QStringLiteral("holds a .* statement")), QStringLiteral("holds a jump statement"))];
            continue;
        }
        strategy->setNameAndAccess(QStringLiteral("extracted"), QStringLiteral("private"));
        std::unique_ptr<RefactorOperation> operation = strategy->createOperation(4);
        FileChange* change = operation->changeSet.findFileChange(path);
        ASSERT_NE(nullptr, change);
        change->loadDocument();
        change->applyToDocument(false, change->getDocument());
        QByteArray result = change->getDocument()->text();
        // Case 17 becomes class c17.Ledger in c17/Ledger.java. The pattern that reads javac's
        // messages below relies on this form.
        const QString package = QStringLiteral("c%1").arg(k);
        // Needs the fixture to spell its package line exactly so; otherwise the copies would all
        // declare the same class.
        result.replace("package campaign;", "package " + package.toUtf8() + ";");
        QDir().mkpath(out.filePath(package));
        QFile f(out.filePath(package + QStringLiteral("/Ledger.java")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(result);
        applied[package] = QString::fromUtf8(source.mid(start, end - start));
    }

    // javac writes nothing when any file fails: the failing ones are set aside and the rest
    // compiled again (a file that does not parse hides the others' later errors).
    QFile runner(out.filePath(QStringLiteral("Runner.java")));
    ASSERT_TRUE(runner.open(QIODevice::WriteOnly));
    runner.write(RunnerSource);
    // Closed before javac reads it, or the text could still sit in the buffer.
    runner.close();
    QStringList sources{out.filePath(QStringLiteral("Runner.java")), project.srcRoot() + QStringLiteral("/campaign/Ledger.java")};
    for (const auto& [package, selected] : applied)
        sources << out.filePath(package + QStringLiteral("/Ledger.java"));
    const QString classes = out.filePath(QStringLiteral("classes"));
    std::map<QString, QString> compileFaults;
    QString messages;
    // Each failing pass adds the packages named in the messages to compileFaults and drops their
    // files, until the rest compiles. A line such as /c17/Ledger.java:40: error: ... gives c17 as
    // the key; emplace keeps the first message of a package.
    for (int pass = 0; !javatools::compile(sources, classes, &messages); ++pass) {
        static const QRegularExpression failed(QStringLiteral("/(c\\d+)/Ledger\\.java:\\d+: error: [^\\n]*"));
        const size_t known = compileFaults.size();
        for (auto it = failed.globalMatch(messages); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            compileFaults.emplace(m.captured(1), m.captured(0));
        }
        // A pass that names no new package, for instance because the untouched Ledger or Runner
        // fails, would repeat for ever; it ends the test with javac's messages, as does a
        // twenty-first failure.
        ASSERT_TRUE(compileFaults.size() > known && pass < 20) << messages.toStdString();
        for (const auto& [package, message] : compileFaults)
            sources.removeAll(out.filePath(package + QStringLiteral("/Ledger.java")));
    }
    QStringList names{QStringLiteral("campaign.Ledger")};
    for (const auto& [package, selected] : applied)
        if (!compileFaults.count(package))
            names << package + QStringLiteral(".Ledger");
    QByteArray output;
    javatools::runTool(javatools::jdkTool(QStringLiteral("java")), QStringList{QStringLiteral("-cp"), classes, QStringLiteral("Runner")} + names, &output);
    std::map<QString, QString> printed;
    QString current;
    // Output that ends in a line end splits into one empty piece too many. Kept, it would add a
    // blank line to the last class's text and make that class differ from the expected output.
    QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the last line end
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("== ")))
            current = line.mid(3);
        else
            printed[current] += line + QLatin1Char('\n');
    }
    const QString expected = printed[QStringLiteral("campaign.Ledger")];
    ASSERT_FALSE(expected.trimmed().isEmpty()) << output.toStdString();
    int outputFaults = 0;
    for (const auto& [package, selected] : applied) {
        if (compileFaults.count(package)) {
            ADD_FAILURE() << "does not compile: " << compileFaults[package].toStdString() << "\nselected:\n" << selected.toStdString();
            continue;
        }
        // A timeout or an exception that ended main is a line in this text too, so it counts as a
        // difference like any other.
        const QString got = printed[package + QStringLiteral(".Ledger")];
        if (got != expected) {
            ++outputFaults;
            ADD_FAILURE() << "prints something else:\n" << got.toStdString() << "selected:\n" << selected.toStdString();
        }
    }
    QString figures = QStringLiteral("seed %1: %2 selections, %3 applied, %4 did not compile, %5 printed something else; refused:")
                          .arg(seed)
                          .arg(count)
                          .arg(applied.size())
                          .arg(compileFaults.size())
                          .arg(outputFaults);
    for (const auto& [reason, n] : refusals)
        figures += QStringLiteral("\n  %1 %2").arg(n).arg(reason);
    std::printf("%s\n", figures.toUtf8().constData());
    // Keeps a run that refuses nearly everything from passing: of 60 cases 60 / 8 is 7, so at
    // least 8 must have been applied.
    EXPECT_GT(applied.size(), size_t(count / 8)) << figures.toStdString();
}
