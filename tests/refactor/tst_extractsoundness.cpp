// Extract method, extract superclass and the member copier never leave a program that no
// longer compiles or that does something else: each case goes through the jrefactor tool
// (the real editor, apply with backups, undo), javac compiles what apply wrote, java runs it
// and prints what it printed before, and undo gives back every byte. What cannot be done
// soundly is refused with a message, or asked about before anything is written.

#include "JRefactorRun.h"
#include "JavaFixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Base of the suites below. project() writes a case's sources into dir and keeps a snapshot in
// original; run() then calls the tool on that folder, and the expect functions compare the folder
// with the snapshot. A test must call project() first, since both the tool and the comparisons
// work on what it left.
class ExtractSoundnessTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so a missing tool shows up as this
    // one failure and not as a wrong exit code in each case.
    void SetUp() override { ASSERT_TRUE(QFileInfo::exists(jrefactor::toolPath())); }

    void project(const std::map<QString, QByteArray>& sources)
    {
        // One test runs many cases through the same folder. Emptying it first keeps out classes
        // that an earlier case applied and did not undo, which would otherwise be compiled along
        // and handed to the tool.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        for (const auto& [name, text] : sources) {
            const QString path = dir.filePath(name);
            // Names carry their package folder, as in p/Main.java, and QFile does not create
            // folders.
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        // Read back from disk by the same function that the later comparisons use, after each
        // QFile has gone out of scope and flushed its text.
        original = files();
    }

    std::map<QString, QByteArray> files() const { return javafixture::files(dir.path()); }

    // A file that is missing or cannot be opened reads as empty, so a contains() check on it fails
    // instead of the test stopping here.
    QByteArray read(const QString& relative) const
    {
        QFile f(dir.filePath(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString run(const QString& arguments, int* exitCode)
    {
        // Listed anew for each call and not taken from original: after an extraction has added a
        // class, the undo run gets that class's file as well.
        QStringList sources;
        for (const auto& [name, bytes] : files())
            sources << name;
        return jrefactor::run(dir.path(), arguments, sources, exitCode);
    }

    // The sources must hold a class p.Main with a main method. Callers treat an empty result as a
    // program that did not compile or run, so the programs that are compared have to print
    // something.
    QByteArray compileAndRun() { return javafixture::compileAndRun(dir.path(), classes.path(), QStringLiteral("p.Main")); }

    // Applies the refactoring: it compiles, prints what the program printed before, and undo
    // restores every byte.
    void expectSound(const QString& arguments)
    {
        // Has to be taken before the tool writes. The check for emptiness matters because two
        // failed builds would both give nothing and compare as equal further down.
        const QByteArray before = compileAndRun();
        ASSERT_FALSE(before.isEmpty());
        // Starts at neither 0 nor 1, the two codes that the checks here expect, so a run that sets
        // no code cannot pass for a success or a refusal.
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply ") + arguments, &exitCode);
        ASSERT_EQ(0, exitCode) << output.toStdString();
        // A tool that reports success and writes nothing would pass the checks for output and
        // undo; this one catches it.
        EXPECT_NE(original, files());
        // Covers compiling and behaviour in one comparison: a program that javac turns down gives
        // no output, and before is known not to be empty. The dump shows the sources as apply left
        // them.
        EXPECT_EQ(before, compileAndRun()) << dump().toStdString();
        // Undo is a separate call of the tool, so it has to work from what the apply run left
        // behind and not from anything held in that run.
        const QString undone = run(QStringLiteral("--undo"), &exitCode);
        EXPECT_EQ(0, exitCode) << undone.toStdString();
        // The maps are compared by names and contents, so a file that apply created and undo did
        // not delete is a failure as well.
        EXPECT_EQ(original, files());
    }

    // Nothing is written: the tool says why (a refusal, or the question about possible errors
    // that is not answered).
    void expectStopped(const QString& arguments, const QString& reason)
    {
        // The run is made with --apply, so it is the stop itself that keeps the files as they were
        // and not a mere preview. The reason is searched for as part of the output and carries its
        // own prefix, which the caller puts in front.
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply ") + arguments, &exitCode);
        EXPECT_EQ(1, exitCode) << output.toStdString();
        EXPECT_TRUE(output.contains(reason)) << output.toStdString();
        EXPECT_EQ(original, files()) << dump().toStdString();
    }

    QString dump() const
    {
        QString all;
        for (const auto& [name, bytes] : files())
            all += name + QStringLiteral(":\n") + QString::fromUtf8(bytes);
        return all;
    }

    QTemporaryDir dir;
    // Class files go into a folder of their own, away from the one whose contents are compared
    // byte for byte.
    QTemporaryDir classes;
    // The state right after project(), against which both a stopped run and an undone one are
    // measured.
    std::map<QString, QByteArray> original;
};

// The selection between the marks « and » of a source: the file's text without them, and the
// tool's place "FILE:L1:C1-L2:C2" (columns from 1, the end just after the last character).
QString markedSelection(const QString& file, const QByteArray& marked, QByteArray& plain)
{
    // The marks as UTF-8, two bytes each. They are matched as bytes, so test sources have to carry
    // them in this encoding, whether as escapes or as the characters themselves in a raw string.
    const QByteArray open = "\xC2\xAB", close = "\xC2\xBB";
    const int from = int(marked.indexOf(open));
    // The closing mark is found in the marked text, behind the opening one, so the two bytes of
    // that mark come off its offset. In a«b»c the marks lie at 1 and 4, which gives 1 and 2 in the
    // plain text abc, the range of b.
    const int to = int(marked.indexOf(close)) - open.size();
    plain = marked;
    plain.replace(open, "").replace(close, "");
    // Works on plain, so it may be called just after the marks have been taken out. The line is
    // the number of line ends before the offset plus 1, and the column counts bytes from the start
    // of that line.
    const auto place = [&plain](int offset) {
        // The search starts one byte before the offset, so an offset right behind a line end
        // belongs to the new line: in "ab\ncd" offset 3 finds the line end at 2 and becomes 2:1.
        // On the first line lastIndexOf gives -1 and the line starts at 0.
        const int lineStart = int(plain.lastIndexOf('\n', offset - 1)) + 1;
        return QStringLiteral("%1:%2").arg(plain.left(offset).count('\n') + 1).arg(offset - lineStart + 1);
    };
    return file + QLatin1Char(':') + place(from) + QLatin1Char('-') + place(to);
}

// The body comes indented and with its own line ends, as do the members and the imports. Bodies
// use args.length where a case needs a condition that javac cannot evaluate: a local assigned
// under it is assigned on some paths only.
QByteArray mainClass(const QByteArray& members, const QByteArray& body, const QByteArray& imports = {})
{
    return "package p;\n\n" + imports + "public class Main {\n" + members + "\n    public static void main(String[] args) {\n" + body + "    }\n}\n";
}

// One selection and its expected outcome. A null refusal sends the case through expectSound;
// otherwise the text must follow "message " for a plain refusal or "error " where asked is set.
// Without a refusal, asked has no effect.
struct MethodCase
{
    const char* what;
    QByteArray source; // p/Main.java with the selection between « and »
    const char* refusal; // null: applied soundly
    const char* options = ""; // the dialog's choices: --name, --access
    bool asked = false; // the refusal is a possible error that apply asks about
};

} // namespace

class ExtractMethodSoundnessTest : public ExtractSoundnessTest
{
protected:
    // Builds a project of the one file p/Main.java from the marked source. The place has to be
    // worked out before project() is called, because markedSelection is also what fills plain.
    void check(const MethodCase& c)
    {
        // Adds the case's name to failures reported from the helpers, whose own lines are the same
        // for all cases.
        SCOPED_TRACE(c.what);
        QByteArray plain;
        const QString place = markedSelection(QStringLiteral("p/Main.java"), c.source, plain);
        project({{QStringLiteral("p/Main.java"), plain}});
        const QString arguments = QStringLiteral("--extract-method ") + place + QLatin1Char(' ') + QLatin1String(c.options);
        // The two kinds of stop are told apart by their prefix, so a case fails if the tool merely
        // asks where it should refuse, or the other way round.
        if (c.refusal)
            expectStopped(arguments, (c.asked ? QStringLiteral("error ") : QStringLiteral("message ")) + QLatin1String(c.refusal));
        else
            expectSound(arguments);
    }
};

// Jumps aimed outside the selection cannot go into another method.
TEST_F(ExtractMethodSoundnessTest, BreakAndContinueLeavingTheSelectionAreRefused)
{
    // The literals are broken right after a mark because a hex escape takes in as many hex digits
    // as follow it: without the break, the a of "a = 5" would become part of the escape. In the
    // labelled case the whole inner loop is selected, which would hold a plain continue, but
    // continue outer still aims past it.
    const MethodCase cases[] = {
        {"break of a loop around",
         mainClass({}, "        for (int i = 0; i < 5; i++) {\n            \xC2\xAB" "if (i == 3) {\n                break;\n            }\xC2\xBB\n"
                       "            System.out.println(i);\n        }\n"),
         "The selection holds a break statement whose target lies outside it."},
        {"continue of a loop around",
         mainClass({}, "        int i = 0;\n        while (i < 5) {\n            i++;\n            \xC2\xAB" "if (i % 2 == 0)\n                continue;\xC2\xBB\n"
                       "            System.out.println(i);\n        }\n"),
         "The selection holds a continue statement whose target lies outside it."},
        {"labelled continue of an outer loop from an inner loop selected whole",
         mainClass({}, "        outer:\n        for (int i = 0; i < 3; i++) {\n            \xC2\xAB" "for (int j = 0; j < 3; j++) {\n"
                       "                if (j > i)\n                    continue outer;\n                System.out.println(i + \",\" + j);\n            }\xC2\xBB\n"
                       "        }\n"),
         "The selection holds a continue outer statement whose target lies outside it."},
        {"break of a switch around",
         mainClass({}, "        for (int i = 0; i < 3; i++) {\n            switch (i) {\n            case 1:\n                \xC2\xAB" "System.out.println(\"one\");\n"
                       "                break;\xC2\xBB\n            default:\n                System.out.println(i);\n            }\n        }\n"),
         "The selection holds a break statement whose target lies outside it."},
    };
    // An ASSERT that fails in a helper returns from that helper only, so the loop goes on and the
    // remaining cases still run.
    for (const MethodCase& c : cases)
        check(c);
}

// A local declared before the selection reaches the new method only with a value: passed
// when it is definitely assigned there, declared in the new method when the selection gives
// it its value first, refused otherwise; a value the selection leaves behind that is read
// later (after it, or on the next turn of a loop around it) is refused.
TEST_F(ExtractMethodSoundnessTest, LocalsFollowDefiniteAssignment)
{
    // In the loop case nothing below the selection in the text reads last, yet the next turn does:
    // the program prints -1, 1, 3, 5, and with the assignment lost in another method it would
    // print -1, 0, 1, 2. In the last case n++ writes n but reads it first, so m must be 5 and not
    // 0. The third and fourth cases differ in one point: s has no value on any path before the
    // selection, while a may already hold 1.
    const MethodCase cases[] = {
        {"declared without value, assigned and read in the selection",
         mainClass({}, "        int a;\n        \xC2\xAB" "a = 5;\n        System.out.println(a);\xC2\xBB\n"), nullptr},
        {"assigned on some paths before, assigned first in the selection",
         mainClass({}, "        int a;\n        if (args.length > 0)\n            a = 1;\n        \xC2\xAB" "a = 2;\n        System.out.println(a * 3);\xC2\xBB\n"),
         nullptr},
        {"never assigned before, assigned on a path of the selection",
         mainClass({}, "        String s;\n        \xC2\xAB" "if (args.length == 0) {\n            s = \"none\";\n            System.out.println(s);\n        }\xC2\xBB\n"),
         nullptr},
        {"assigned on some paths before and on some paths in the selection",
         mainClass({}, "        int a;\n        if (args.length > 0)\n            a = 1;\n        \xC2\xAB" "if (args.length == 0) {\n            a = 2;\n"
                       "            System.out.println(a);\n        }\xC2\xBB\n"),
         "The variable a is not definitely assigned before the selection."},
        {"the value left for the next turn of the loop",
         mainClass({}, "        int last = -1;\n        for (int i = 0; i < 4; i++) {\n            \xC2\xAB" "System.out.println(last + i);\n            last = i;\xC2\xBB\n"
                       "        }\n"),
         "The variable last is assigned in the selection and read after it."},
        {"the value read by a step after the selection",
         mainClass({}, "        int n = 0;\n        \xC2\xAB" "n = 5;\xC2\xBB\n        int m = n++;\n        System.out.println(m);\n"),
         "The variable n is assigned in the selection and read after it."},
    };
    for (const MethodCase& c : cases)
        check(c);
}

// The type variables of a generic method go with the code that uses them.
TEST_F(ExtractMethodSoundnessTest, GenericMethodsLendTheirTypeVariables)
{
    // In the first case the new method takes a List of T and a T, so it has to declare T itself;
    // the list is changed but not assigned, so passing it is enough. In the second the bound must
    // come along with K, since compareTo is found through it. There least("q", "c", 1) prints b
    // and then q, because found is still a when it is returned.
    const MethodCase cases[] = {
        {"a parameter of the type variable",
         mainClass("    static <T> List<T> twice(T item) {\n        List<T> list = new ArrayList<T>();\n        \xC2\xAB" "list.add(item);\n        list.add(item);\xC2\xBB\n"
                   "        return list;\n    }\n",
                   "        System.out.println(twice(\"x\"));\n", "import java.util.ArrayList;\nimport java.util.List;\n\n"),
         nullptr},
        {"a bounded type variable closing the list, used in the body",
         mainClass("    static <V, K extends Comparable<K>> K least(K a, K b, V unused) {\n        K found = a;\n        \xC2\xAB" "if (b.compareTo(found) < 0) {\n"
                   "            System.out.println(\"b\");\n        }\xC2\xBB\n        return found;\n    }\n",
                   "        System.out.println(least(\"q\", \"c\", 1));\n"),
         nullptr},
    };
    for (const MethodCase& c : cases)
        check(c);
}

// What the selection does stays what the program does: a value it leaves for the next turn of
// a for loop that declares the variable is refused; a new method that an inherited method's
// name and parameters would make an override (or a weaker one) is asked about; statements
// that end in a return or a throw on every path are returned by their call; a local that the
// selection assigns before it reads it on every path is declared in the new method.
TEST_F(ExtractMethodSoundnessTest, TheExtractedMethodDoesWhatTheSelectionDid)
{
    // log is protected here. A private method of the same name and parameters in Main would be
    // weaker access, which javac rejects; a protected one would override it without any complaint.
    const QByteArray base = "package p;\n\nclass Base {\n    protected void log(String s) {\n        System.out.println(\"base \" + s);\n    }\n}\n\n";
    // A chain whose length count() finds by following next until it is null. If the assignment to
    // cur happened in another method, the loop's condition would see the same node for ever.
    const QByteArray list = "    static class L {\n        final L next;\n\n        L(L next) {\n            this.next = next;\n        }\n    }\n\n";
    // For "--access protected" the selection is itself a call of log, so the new log would call
    // itself without end. The cast and find cases end in a return or throw on every path, so their
    // call has to be returned: find gives 1 for 5 in {4, 5} and -1 for 7 in {4}. In the try case
    // parseInt of "x" throws before a is assigned, and the catch gives it -1, so a has a value
    // either way when it is printed.
    const MethodCase cases[] = {
        {"the variable of a for statement's initializer, read by its condition",
         mainClass(list + "    static int count(L n) {\n        int c = 0;\n        for (L cur = n; cur != null; ) {\n            c++;\n"
                   "            \xC2\xAB" "cur = cur.next;\xC2\xBB\n        }\n        return c;\n    }\n",
                   "        System.out.println(count(new L(new L(null))));\n"),
         "The variable cur is assigned in the selection and read after it."},
        {"an inherited method's name and parameters, private",
         base + "public class Main extends Base {\n    void run(String s) {\n        \xC2\xAB" "System.out.println(\"main \" + s);\xC2\xBB\n        log(s);\n    }\n\n"
                "    public static void main(String[] args) {\n        new Main().run(\"x\");\n    }\n}\n",
         "Base.log(String) is inherited: the new method would override or hide it.", "--name log --access private", true},
        {"an inherited method's name and parameters, protected: it would call itself",
         base + "public class Main extends Base {\n    void run(String s) {\n        \xC2\xAB" "log(\"[\" + s + \"]\");\xC2\xBB\n    }\n\n"
                "    public static void main(String[] args) {\n        new Main().run(\"x\");\n    }\n}\n",
         "Base.log(String) is inherited: the new method would override or hide it.", "--name log --access protected", true},
        {"a return on one branch and a throw on the other",
         mainClass("    static final Object INVALID = new Object();\n\n    static Object cast(Object v, boolean checkOnly) {\n"
                   "        if (v instanceof String)\n            return v;\n        \xC2\xAB" "if (checkOnly)\n            return INVALID;\n        else\n"
                   "            throw new ClassCastException(\"not a string: \" + v);\xC2\xBB\n    }\n",
                   "        System.out.println(cast(\"a\", false));\n        System.out.println(cast(1, true) == INVALID);\n        try {\n"
                   "            cast(2, false);\n        } catch (ClassCastException e) {\n            System.out.println(e.getMessage());\n        }\n"),
         nullptr},
        {"a return in a loop and a return closing the selection",
         mainClass("    static int find(int[] values, int wanted) {\n        System.out.println(\"looking\");\n        \xC2\xAB"
                   "for (int i = 0; i < values.length; i++) {\n            if (values[i] == wanted)\n                return i;\n        }\n"
                   "        return -1;\xC2\xBB\n    }\n",
                   "        System.out.println(find(new int[] {4, 5}, 5));\n        System.out.println(find(new int[] {4}, 7));\n"),
         nullptr},
        {"assigned first on both branches of an if, maybe assigned before",
         mainClass({}, "        int a;\n        if (args.length > 0)\n            a = 1;\n        \xC2\xAB" "if (args.length > 1) {\n            a = 2;\n"
                       "        } else {\n            a = 3;\n        }\n        System.out.println(a);\xC2\xBB\n"),
         nullptr},
        {"assigned first in a try and in its catch, maybe assigned before",
         mainClass({}, "        int a;\n        String s = args.length > 0 ? args[0] : \"x\";\n        if (s.isEmpty())\n            a = 0;\n        \xC2\xAB"
                       "try {\n            a = Integer.parseInt(s);\n        } catch (NumberFormatException e) {\n            a = -1;\n        }\n"
                       "        System.out.println(a);\xC2\xBB\n"),
         nullptr},
    };
    for (const MethodCase& c : cases)
        check(c);
}

// A file with mixed line ends keeps every byte outside the lines that the extraction changes.
TEST_F(ExtractMethodSoundnessTest, MixedLineEndsStayAsTheyWere)
{
    QByteArray plain;
    // One line, the second println, ends in a bare \n and the others in \r\n. An editor that
    // settled on one kind of line end for the whole file would change bytes far from the
    // selection.
    const QByteArray marked = "package p;\r\n\r\npublic class Main {\r\n    static void show(int a) {\r\n        \xC2\xAB" "System.out.println(a);\xC2\xBB\r\n"
                              "        System.out.println(a + 1);\n    }\r\n\r\n    public static void main(String[] args) {\r\n        show(2);\r\n    }\r\n}\r\n";
    const QString place = markedSelection(QStringLiteral("p/Main.java"), marked, plain);
    project({{QStringLiteral("p/Main.java"), plain}});
    // Ends with an undo, so the files are the original ones again and the place still fits them
    // when the extraction is applied a second time below.
    expectSound(QStringLiteral("--extract-method ") + place);
    // Apply again to look at the bytes: the old text with the call in place of the selection,
    // and the new method as one block inserted into it; every other byte as it was.
    int exitCode = -1;
    run(QStringLiteral("--apply --extract-method ") + place, &exitCode);
    ASSERT_EQ(0, exitCode);
    const QByteArray after = read(QStringLiteral("p/Main.java"));
    // The text to expect if the call were the only change. The replaced statement occurs once in
    // the source, the other println having a + 1, and newMethod is the name used when no --name is
    // given.
    const QByteArray called = QByteArray(plain).replace("System.out.println(a);", "newMethod(a);");
    // Length of the common beginning of the two texts; it stops where the new method was inserted
    // or at the first byte that changed.
    qsizetype same = 0;
    while (same < called.size() && same < after.size() && called.at(same) == after.at(same))
        ++same;
    // Length of the common end, limited to what the common beginning has left over in both texts,
    // so that no byte is counted twice when the inserted block repeats the text beside it.
    qsizetype sameAtEnd = 0;
    while (sameAtEnd < called.size() - same && sameAtEnd < after.size() - same
           && called.at(called.size() - 1 - sameAtEnd) == after.at(after.size() - 1 - sameAtEnd))
        ++sameAtEnd;
    // The sum reaches the full length just when the result is the expected text with one block
    // inserted. For abcd and abXYcd it is 2 + 2, which is 4; if a byte of the old text had changed
    // as well, the sum would fall short.
    EXPECT_EQ(called.size(), same + sameAtEnd) << after.toStdString();
    // What lies between the common beginning and the common end is the inserted block, and it has
    // to hold the new method's declaration.
    EXPECT_TRUE(after.mid(same, after.size() - sameAtEnd - same).contains("newMethod(int a)")) << after.toStdString();
}

// Braces of a body are not the selection's to take; a whole try statement is.
TEST_F(ExtractMethodSoundnessTest, BodyBracesAreRefusedAndAWholeTryIsTaken)
{
    // In both refused cases the marks hold one brace of a pair: the opening brace of show's body
    // without its end, or the loop's closing brace without its start. The two try statements carry
    // all their braces, with catch and finally, and so count as one statement. With n at 0 the
    // last one prints none and then done, so the finally block has to move along.
    const MethodCase cases[] = {
        {"from the method body's opening brace",
         mainClass("    static void show(int a) \xC2\xAB{\n        System.out.println(a);\n        System.out.println(a + 1);\xC2\xBB\n    }\n",
                   "        show(2);\n"),
         "Selected code are not properly nested in structure"},
        {"to a loop body's closing brace",
         mainClass({}, "        for (int i = 0; i < 2; i++) {\n            \xC2\xAB" "System.out.println(i);\n            System.out.println(-i);\n        }\xC2\xBB\n"),
         "Selected code are not properly nested in structure"},
        {"a whole try and catch",
         mainClass({}, "        String s = args.length > 0 ? args[0] : \"x\";\n        \xC2\xAB" "try {\n            System.out.println(Integer.parseInt(s));\n"
                       "        } catch (NumberFormatException e) {\n            System.out.println(\"not a number\");\n        }\xC2\xBB\n"),
         nullptr},
        {"a whole try with finally",
         mainClass({}, "        int n = args.length;\n        \xC2\xAB" "try {\n            System.out.println(10 / n);\n        } catch (ArithmeticException e) {\n"
                       "            System.out.println(\"none\");\n        } finally {\n            System.out.println(\"done\");\n        }\xC2\xBB\n"),
         nullptr},
    };
    for (const MethodCase& c : cases)
        check(c);
}

// A throw (or assert) statement is a whole statement of its list. Statements that end in a
// throw never complete normally: the new method returns the type of what it throws (its body
// never completes, it never returns) and its call is thrown, so that the code after the call
// stays unreachable for the compiler (no missing return, a local assigned on every other path
// stays definitely assigned).
TEST_F(ExtractMethodSoundnessTest, AThrowStatementIsExtractedAndItsCallIsThrown)
{
    // A plain call would leave the code after it reachable. In pick that means a missing return at
    // the end of an int method; in show the println(x) after the else branch would read a local
    // that is not assigned on that path. Throwing the call closes both paths for javac. Where the
    // exception is checked, the new method also has to declare it, and for "throw bad" and "throw
    // e" the local or the catch parameter has to be passed in.
    const MethodCase cases[] = {
        {"a lone throw in a void method, code after it",
         mainClass("    static void check(int a) {\n        if (a < 0) {\n            \xC2\xAB" "throw new IllegalArgumentException(\"negative \" + a);\xC2\xBB\n"
                   "        }\n        System.out.println(a);\n    }\n",
                   "        check(3);\n        try {\n            check(-3);\n        } catch (IllegalArgumentException e) {\n"
                   "            System.out.println(e.getMessage());\n        }\n"),
         nullptr},
        {"a lone throw closing a method with a value",
         mainClass("    static int pick(int a) {\n        if (a > 0)\n            return a;\n        \xC2\xAB"
                   "throw new IllegalArgumentException(\"negative \" + a);\xC2\xBB\n    }\n",
                   "        try {\n            System.out.println(pick(2));\n            System.out.println(pick(-1));\n"
                   "        } catch (IllegalArgumentException e) {\n            System.out.println(e.getMessage());\n        }\n"),
         nullptr},
        {"a throw that is an if branch without braces",
         mainClass("    static int half(int a) {\n        if (a % 2 != 0)\n            \xC2\xAB" "throw new IllegalArgumentException(\"odd \" + a);\xC2\xBB\n"
                   "        return a / 2;\n    }\n",
                   "        System.out.println(half(8));\n        try {\n            half(7);\n        } catch (IllegalArgumentException e) {\n"
                   "            System.out.println(e.getMessage());\n        }\n"),
         nullptr},
        {"a checked exception",
         mainClass("    static void read(String s) throws IOException {\n        if (s.isEmpty())\n            \xC2\xAB" "throw new IOException(\"empty\");\xC2\xBB\n"
                   "        System.out.println(s);\n    }\n",
                   "        try {\n            read(\"a\");\n            read(\"\");\n        } catch (IOException e) {\n"
                   "            System.out.println(e.getMessage());\n        }\n",
                   "import java.io.IOException;\n\n"),
         nullptr},
        {"a local variable thrown, of a checked class of the file",
         "package p;\n\npublic class Main {\n    static class Bad extends Exception {\n        Bad(String m) {\n            super(m);\n        }\n    }\n\n"
         "    static int parse(String s) throws Bad {\n        try {\n            return Integer.parseInt(s);\n        } catch (NumberFormatException e) {\n"
         "            Bad bad = new Bad(\"not a number: \" + s);\n            \xC2\xAB" "throw bad;\xC2\xBB\n        }\n    }\n\n"
         "    public static void main(String[] args) {\n        try {\n            System.out.println(parse(\"4\"));\n            parse(\"x\");\n"
         "        } catch (Bad e) {\n            System.out.println(e.getMessage());\n        }\n    }\n}\n",
         nullptr},
        {"statements ending in a throw closing a method with a value",
         mainClass("    static int twice(int a) {\n        if (a >= 0)\n            return a * 2;\n        \xC2\xAB"
                   "System.out.println(\"negative \" + a);\n        int b = -a;\n        throw new IllegalArgumentException(\"negative \" + b);\xC2\xBB\n    }\n",
                   "        try {\n            System.out.println(twice(3));\n            twice(-3);\n"
                   "        } catch (IllegalArgumentException e) {\n            System.out.println(e.getMessage());\n        }\n"),
         nullptr},
        {"a throw in a catch block, the caught exception its cause",
         mainClass("    static int parse(String s) {\n        try {\n            return Integer.parseInt(s);\n        } catch (NumberFormatException e) {\n"
                   "            \xC2\xAB" "throw new IllegalArgumentException(\"not a number: \" + s, e);\xC2\xBB\n        }\n    }\n",
                   "        System.out.println(parse(\"7\"));\n        try {\n            parse(\"x\");\n        } catch (IllegalArgumentException e) {\n"
                   "            System.out.println(e.getMessage() + \" \" + e.getCause().getClass().getSimpleName());\n        }\n"),
         nullptr},
        {"a checked exception thrown again from its catch",
         mainClass("    static void read(String s) throws java.io.IOException {\n        try {\n            if (s.isEmpty())\n"
                   "                throw new java.io.IOException(\"empty\");\n            System.out.println(s);\n"
                   "        } catch (java.io.IOException e) {\n            System.out.println(\"caught\");\n            \xC2\xAB" "throw e;\xC2\xBB\n"
                   "        }\n    }\n",
                   "        try {\n            read(\"a\");\n            read(\"\");\n        } catch (java.io.IOException e) {\n"
                   "            System.out.println(e.getMessage());\n        }\n"),
         nullptr},
        {"a throw on the path that leaves a local unassigned",
         mainClass("    static void show(String[] args) {\n        int x;\n        if (args.length == 0)\n            x = 4;\n        else {\n"
                   "            \xC2\xAB" "System.out.println(\"args\");\n            throw new IllegalStateException(\"args\");\xC2\xBB\n        }\n"
                   "        System.out.println(x);\n    }\n",
                   "        show(args);\n        try {\n            show(new String[] {\"a\"});\n        } catch (IllegalStateException e) {\n"
                   "            System.out.println(e.getMessage());\n        }\n"),
         nullptr},
        {"the exception that a throw creates, as an expression",
         mainClass("    static int pick(int a) {\n        if (a > 0)\n            return a;\n        throw \xC2\xAB"
                   "new IllegalArgumentException(\"negative \" + a)\xC2\xBB;\n    }\n",
                   "        try {\n            System.out.println(pick(2));\n            System.out.println(pick(-1));\n"
                   "        } catch (IllegalArgumentException e) {\n            System.out.println(e.getMessage());\n        }\n"),
         nullptr},
        {"a lone assert",
         mainClass("    static void check(int a) {\n        System.out.println(a);\n        \xC2\xAB" "assert a >= 0 : \"negative\";\xC2\xBB\n    }\n",
                   "        check(3);\n"),
         nullptr},
    };
    // The output shows that the same exception arrives. half(8) prints 4 and half(7) odd 7;
    // twice(-3) prints negative -3 before it throws with negative 3. The case with a cause prints
    // NumberFormatException after the message, which needs e to be passed on into the new method.
    // A program run with assertions off does not evaluate the assert, so that case mainly shows
    // that the result compiles.
    for (const MethodCase& c : cases)
        check(c);
}

// A statement that holds throws and never completes normally (both branches throw, a loop
// that only a throw leaves) is called by a throw as well; a selection that cuts a throw is
// refused, and so is one that ends in a loop whose condition may be a constant, and one that
// runs from one group of a switch's cases into the next.
TEST_F(ExtractMethodSoundnessTest, StatementsThatNeverCompleteAreCalledByAThrow)
{
    // By Java's rules while (true) without a break cannot complete normally, so first needs no
    // return after it. A final local initialized with true counts as a constant in the same way,
    // but as a parameter of a new method it no longer would, and the loop could then end as far as
    // javac can tell. The switch case runs from the throw of case 1 into the statements of
    // default, which belong to another group.
    const MethodCase cases[] = {
        {"an if whose branches both throw, closing a method with a value",
         mainClass("    static int sign(int a) {\n        if (a >= 0)\n            return 1;\n        \xC2\xAB" "if (a < -10)\n"
                   "            throw new IllegalArgumentException(\"far\");\n        else\n            throw new IllegalStateException(\"near\");\xC2\xBB\n    }\n",
                   "        System.out.println(sign(2));\n        for (int a : new int[] {-1, -20}) {\n            try {\n                sign(a);\n"
                   "            } catch (RuntimeException e) {\n                System.out.println(e.getMessage());\n            }\n        }\n"),
         nullptr},
        {"a try and catch that both throw",
         mainClass("    static int parse(String s) {\n        if (s.isEmpty())\n            return 0;\n        \xC2\xAB" "try {\n"
                   "            System.out.println(Integer.parseInt(s));\n            throw new IllegalStateException(\"parsed \" + s);\n"
                   "        } catch (NumberFormatException e) {\n            throw new IllegalArgumentException(\"not a number: \" + s);\n        }\xC2\xBB\n    }\n",
                   "        System.out.println(parse(\"\"));\n        for (String s : new String[] {\"12\", \"x\"}) {\n            try {\n"
                   "                parse(s);\n            } catch (RuntimeException e) {\n                System.out.println(e.getMessage());\n            }\n        }\n"),
         nullptr},
        {"a loop for ever that a throw leaves",
         mainClass("    static int first(int[] a) {\n        int i = 0;\n        \xC2\xAB" "while (true) {\n            if (a[i] < 0)\n"
                   "                throw new IllegalStateException(\"at \" + i);\n            i++;\n        }\xC2\xBB\n    }\n",
                   "        try {\n            first(new int[] {1, 2, -1});\n        } catch (IllegalStateException e) {\n"
                   "            System.out.println(e.getMessage());\n        }\n"),
         nullptr},
        {"statements and the start of a throw",
         mainClass("    static int twice(int a) {\n        if (a >= 0)\n            return a * 2;\n        \xC2\xAB"
                   "System.out.println(\"negative \" + a);\n        throw new IllegalArg\xC2\xBBumentException(\"negative\");\n    }\n",
                   "        System.out.println(twice(3));\n"),
         "Not a complete statement nor valid expression"},
        {"a loop whose condition is a final local",
         mainClass("    static int first(int[] a) {\n        final boolean searching = true;\n        int i = 0;\n        \xC2\xAB"
                   "while (searching) {\n            if (a[i] < 0)\n                throw new IllegalStateException(\"at \" + i);\n            i++;\n        }\xC2\xBB\n    }\n",
                   "        try {\n            first(new int[] {1, -1});\n        } catch (IllegalStateException e) {\n"
                   "            System.out.println(e.getMessage());\n        }\n"),
         "Whether the selection can complete normally is unknown: a loop condition in it may be a constant."},
        {"a throw closing a group of cases and the next group",
         mainClass("    static int f(int a) {\n        switch (a) {\n        case 1:\n            \xC2\xAB" "throw new IllegalArgumentException(\"one\");\n"
                   "        default:\n            System.out.println(\"other\");\xC2\xBB\n        }\n        return a;\n    }\n",
                   "        System.out.println(f(2));\n"),
         "Selected code are not properly nested in structure"},
    };
    // The accepted cases take both ways out of the selection: sign gives near for -1 and far for
    // -20, as just the latter is below -10. parse prints 12 and then parsed 12, and for x it gives
    // not a number: x. The endless loop is left at index 2, the first negative value.
    for (const MethodCase& c : cases)
        check(c);
}

// A call of a void method selected without its semicolon is an expression with no value: the
// new method calls it as a statement.
TEST_F(ExtractMethodSoundnessTest, AVoidCallWithoutItsSemicolonIsCalledAsAStatement)
{
    // The semicolon behind the mark stays in the old text and closes the new call. println gives
    // no value, so neither can the new method return one nor can its call stand where a value is
    // needed.
    check({"a void call", mainClass({}, "        int n = args.length + 2;\n        \xC2\xAB" "System.out.println(n * 3)\xC2\xBB;\n"), nullptr});
}

// The new method declares exactly the checked exceptions that its code lets out, so that its
// call throws what the selection threw: an array's clone() throws nothing, classes declared in
// the selection throw from their own methods, a catch parameter thrown again throws what its
// try block threw. What cannot be known is refused, naming it.
TEST_F(ExtractMethodSoundnessTest, TheNewMethodThrowsWhatTheSelectionThrew)
{
    // Raw strings take no escapes, so the marks stand here as characters and this source file has
    // to be UTF-8. Object.clone() declares CloneNotSupportedException but an array's clone() does
    // not; a new method that declared it would make its caller fail to compile. With "throw e" in
    // a catch of Exception, javac narrows what is thrown to what the try block throws, here
    // IOException. Passed in as a parameter, e would be a plain Exception, which show does not
    // declare.
    const MethodCase cases[] = {
        {"an array's clone() as an expression", R"(package p;

public class Main {
    public static void main(String[] args) {
        String[] names = {"b", "a"};
        String[] copy = «names.clone()»;
        System.out.println(copy.length + copy[0]);
    }
}
)",
         nullptr},
        {"arrays' clone() in statements", R"(package p;

public class Main {
    public static void main(String[] args) {
        int[][] grid = {{1}, {2, 3}};
        «int[][] copy = grid.clone();
        copy[0] = grid[1].clone();
        System.out.println(copy[0].length + grid[0].length);»
    }
}
)",
         nullptr},
        {"an anonymous class whose method throws", R"(package p;

import java.io.IOException;

public class Main {
    interface Source {
        String read() throws IOException;
    }

    public static void main(String[] args) {
        «Source src = new Source() {
            public String read() throws IOException {
                throw new IOException("no");
            }
        };
        try {
            System.out.println(src.read());
        } catch (IOException e) {
            System.out.println(e.getMessage());
        }»
    }
}
)",
         nullptr},
        {"a local class whose method throws", R"(package p;

public class Main {
    static class Fault extends Exception {
        Fault(String m) {
            super(m);
        }
    }

    public static void main(String[] args) {
        «class Checker {
            void check(int n) throws Fault {
                if (n < 0)
                    throw new Fault("negative");
            }
        }
        Checker checker = new Checker();
        try {
            checker.check(-1);
        } catch (Fault f) {
            System.out.println(f.getMessage());
        }»
    }
}
)",
         nullptr},
        {"a catch parameter thrown again throws what its try threw", R"(package p;

import java.io.IOException;

public class Main {
    static String read(int n) throws IOException {
        if (n > 5)
            throw new IOException("big");
        return "n" + n;
    }

    static void show(int n) throws IOException {
        «try {
            System.out.println(read(n));
        } catch (Exception e) {
            System.out.println("failed");
            throw e;
        }»
    }

    public static void main(String[] args) throws IOException {
        show(args.length);
    }
}
)",
         nullptr},
        {"a catch parameter of a catch around the selection thrown again", R"(package p;

import java.io.IOException;

public class Main {
    static String read(int n) throws IOException {
        if (n > 5)
            throw new IOException("big");
        return "n" + n;
    }

    static void show(int n) throws IOException {
        try {
            System.out.println(read(n));
        } catch (Exception e) {
            «System.out.println("failed");
            throw e;»
        }
    }

    public static void main(String[] args) throws IOException {
        show(args.length);
    }
}
)",
         "The selection throws the exception e again, which its catch outside the selection narrows."},
        {"a generic method that throws its type variable", R"(package p;

import java.io.IOException;

public class Main {
    static <E extends Exception> void check(boolean bad, E e) throws E {
        if (bad)
            throw e;
    }

    public static void main(String[] args) throws IOException {
        «check(args.length > 3, new IOException("x"));
        System.out.println("checked");»
    }
}
)",
         "The exception type E that check throws cannot be resolved."},
        {"a library method that throws its type variable", R"(package p;

import java.util.Optional;
import java.util.function.Supplier;

public class Main {
    public static void main(String[] args) {
        Optional<String> o = Optional.of("v");
        «String v = o.orElseThrow(new Supplier<IllegalStateException>() {
            public IllegalStateException get() {
                return new IllegalStateException("none");
            }
        });
        System.out.println(v);»
    }
}
)",
         "The exception type X that orElseThrow throws cannot be resolved."},
    };
    // Where the class or the try statement lies wholly inside the selection, its exceptions are
    // caught or declared there, and main, which declares none in those cases, must still compile.
    // That would fail if the new method declared one too many. The refused cases name the
    // exception or type variable that stands in the way: e, E and X.
    for (const MethodCase& c : cases)
        check(c);
}

// A call whose method the code model cannot find may throw anything: the selection is refused,
// or, where the call is found, extracted soundly.
TEST_F(ExtractMethodSoundnessTest, ACallOfUnknownExceptionsIsNeverExtractedWithoutThem)
{
    QByteArray plain;
    // The static type of the receiver comes out of a chain of generic calls, from the map's values
    // to the iterator's next, and read() of Reader throws the checked IOException. A new method
    // without that exception in its throws clause would not compile.
    const QString place = markedSelection(QStringLiteral("p/Main.java"), R"(package p;

import java.io.IOException;
import java.io.Reader;
import java.io.StringReader;
import java.util.HashMap;
import java.util.Map;

public class Main {
    public static void main(String[] args) throws IOException {
        Map<String, Reader> m = new HashMap<String, Reader>();
        m.put("a", new StringReader("q"));
        «int c = m.values().iterator().next().read();
        System.out.println(c);»
    }
}
)",
                                              plain);
    project({{QStringLiteral("p/Main.java"), plain}});
    // Taken before the tool runs, for the branch in which the extraction is applied.
    const QByteArray before = compileAndRun();
    int exitCode = -1;
    const QString output = run(QStringLiteral("--apply --extract-method ") + place, &exitCode);
    // Either outcome is accepted, so neither expectSound nor expectStopped fits. A refusal must
    // name the call and leave the files alone; an extraction must compile, print the same and be
    // undone completely.
    if (exitCode == 1) {
        EXPECT_TRUE(output.contains(QStringLiteral("message The exceptions of the call of read at 13:50 cannot be resolved."))) << output.toStdString();
        EXPECT_EQ(original, files());
        return;
    }
    ASSERT_EQ(0, exitCode) << output.toStdString();
    // A missing throws clause shows up here, since a program that does not compile prints nothing.
    EXPECT_EQ(before, compileAndRun()) << dump().toStdString();
    run(QStringLiteral("--undo"), &exitCode);
    EXPECT_EQ(original, files());
}

namespace {

// Moving members whose uses would change: asked about, each use named, nothing written.
struct AskedCase
{
    const char* what;
    std::map<QString, QByteArray> sources;
    // Follows --apply as it stands. The places in it point into the name of the class or member,
    // so they depend on the line and column layout of the sources beside it.
    const char* arguments;
    // Looked for one by one, each behind "error ". Further complaints in the output do not fail
    // the case.
    std::vector<const char*> reasons;
};

} // namespace

class ExtractSuperclassSoundnessTest : public ExtractSoundnessTest
{
protected:
    // The counterpart of expectStopped for several reasons at once: besides the reasons it wants
    // the question itself, which tells a change that may be forced from one that is refused
    // outright. The question stays unanswered, so the tool has to end with 1 and leave the files
    // as project() wrote them.
    void expectAsked(const AskedCase& c)
    {
        SCOPED_TRACE(c.what);
        project(c.sources);
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply ") + QLatin1String(c.arguments), &exitCode);
        EXPECT_EQ(1, exitCode) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("question This change may cause error:"))) << output.toStdString();
        for (const char* reason : c.reasons)
            EXPECT_TRUE(output.contains(QStringLiteral("error ") + QLatin1String(reason))) << output.toStdString();
        // The comparison takes in file names, so a new superclass or interface written before the
        // question was put would be noticed.
        EXPECT_EQ(original, files());
    }
};

// The new class between a class and its old superclass compiles: it passes the constructor
// arguments on, and it is abstract under an abstract superclass.
TEST_F(ExtractSuperclassSoundnessTest, TheNewClassTakesConstructorsAndAbstractness)
{
    struct Case
    {
        const char* what;
        std::map<QString, QByteArray> sources;
        const char* arguments;
    };
    // Leaf(4) and describe() are all that the cases have to offer, so this class serves them all.
    // main declares Exception because one of the constructors throws IOException.
    const QByteArray main = "package p;\n\npublic class Main {\n    public static void main(String[] args) throws Exception {\n"
                            "        System.out.println(new Leaf(4).describe());\n    }\n}\n";
    // Leaf extends Base and Base extends the old superclass afterwards, so each super(...) call in
    // Leaf now needs a constructor in Base that accepts it. With overloads that means one for the
    // int, declaring IOException, and one for the two strings. In the generic case Base has to
    // extend Node of String, or value.toUpperCase() would not compile there. In the abstract case
    // weight stays in Leaf, so Base is left without a body for it and has to be abstract.
    const Case cases[] = {
        {"a superclass without a plain constructor",
         {{"p/Node.java", "package p;\n\nclass Node {\n    final int size;\n\n    Node(int size) {\n        this.size = size;\n    }\n}\n"},
          {"p/Leaf.java", "package p;\n\nclass Leaf extends Node {\n    Leaf(int i) {\n        super(i);\n    }\n\n    String describe() {\n        return \"leaf \" + size;\n    }\n}\n"},
          {"p/Main.java", main}},
         "--extract-superclass p/Leaf.java:3:8 Base --members describe"},
        {"overloaded constructors, one that throws, one of variable arity",
         {{"p/Node.java", "package p;\n\nimport java.io.IOException;\n\nclass Node {\n    final String text;\n\n    Node(int size) throws IOException {\n"
                          "        text = \"int \" + size;\n    }\n\n    protected Node(String... parts) {\n        text = \"parts \" + parts.length;\n    }\n}\n"},
          {"p/Leaf.java", "package p;\n\nimport java.io.IOException;\n\nclass Leaf extends Node {\n    Leaf(int i) throws IOException {\n        super(i);\n    }\n\n"
                          "    Leaf(String a, String b) {\n        super(a, b);\n    }\n\n    String describe() {\n        return text + new Leaf(\"a\", \"b\").text;\n    }\n}\n"},
          {"p/Main.java", main}},
         "--extract-superclass p/Leaf.java:5:8 Base --members describe"},
        {"a generic superclass filled in by the extends clause",
         {{"p/Node.java", "package p;\n\nclass Node<T> {\n    final T value;\n\n    Node(T value) {\n        this.value = value;\n    }\n}\n"},
          {"p/Leaf.java", "package p;\n\nclass Leaf extends Node<String> {\n    Leaf(int i) {\n        super(\"v\" + i);\n    }\n\n    String describe() {\n"
                          "        return value.toUpperCase();\n    }\n}\n"},
          {"p/Main.java", main}},
         "--extract-superclass p/Leaf.java:3:8 Base --members describe"},
        {"a library superclass without a plain constructor",
         {{"p/Leaf.java", "package p;\n\nclass Leaf extends IllegalStateException {\n    Leaf(int i) {\n        super(\"code \" + i);\n    }\n\n"
                          "    String describe() {\n        return getMessage();\n    }\n}\n"},
          {"p/Main.java", main}},
         "--extract-superclass p/Leaf.java:3:8 Base --members describe"},
        {"an abstract superclass whose method the class implements",
         {{"p/Node.java", "package p;\n\nabstract class Node {\n    abstract int weight();\n}\n"},
          {"p/Leaf.java", "package p;\n\nclass Leaf extends Node {\n    final int w;\n\n    Leaf(int w) {\n        this.w = w;\n    }\n\n    int weight() {\n        return w;\n    }\n\n"
                          "    String describe() {\n        return \"weight \" + weight();\n    }\n}\n"},
          {"p/Main.java", main}},
         "--extract-superclass p/Leaf.java:3:8 Base --members describe"},
    };
    // The outputs that must survive are leaf 4, int 4parts 2, V4, code 4 and weight 4: the
    // constructor's argument has to arrive through Base unchanged, and describe, now in Base,
    // still has to reach the inherited members.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        project(c.sources);
        expectSound(QLatin1String(c.arguments));
    }
}

// Moving members that use names the new class does not see is asked about before anything is
// written, naming each use.
TEST_F(ExtractSuperclassSoundnessTest, UsesLeftBehindAreAskedAbout)
{
    // A superclass does not see the members of its subclass, so whatever the moved member names
    // and leaves behind is out of reach. The first case leaves two such names and expects both. In
    // the nested case total is found through the enclosing class and not by inheritance, so it is
    // named as a use of Outer. None of these programs has a p.Main: they are not compiled here.
    const AskedCase cases[] = {
        {"a method without the field it reads",
         {{"p/Leaf.java", "package p;\n\nclass Leaf {\n    private int count = 3;\n\n    int twice() {\n        return count * 2 + helper();\n    }\n\n"
                          "    int helper() {\n        return 1;\n    }\n}\n"}},
         "--extract-superclass p/Leaf.java:3:8 Base --members twice",
         {"twice uses count, which stays in class Leaf", "twice uses helper, which stays in class Leaf"}},
        {"a constant without the constant it is made of",
         {{"p/Leaf.java", "package p;\n\nclass Leaf {\n    static final String S = \"s\";\n    static final String T = S + \"t\";\n}\n"}},
         "--extract-superclass p/Leaf.java:3:8 Base --members T", {"T uses S, which stays in class Leaf"}},
        {"a nested class's method using its enclosing class",
         {{"p/Outer.java", "package p;\n\nclass Outer {\n    static int total = 7;\n\n    static class Leaf {\n        int report() {\n            return total + 1;\n        }\n    }\n}\n"}},
         "--extract-superclass p/Outer.java:6:18 Base --members report", {"report uses total of the enclosing class Outer"}},
    };
    for (const AskedCase& c : cases)
        expectAsked(c);
}

// A declarator that stays keeps its comments when the one after it moves.
TEST_F(ExtractSuperclassSoundnessTest, CommentsOfDeclaratorsThatStayAreKept)
{
    // The declaration is the first thing in class Box, members names the variables that move to
    // Base, and kept is the exact text that has to be left, spacing and line ends included.
    struct Case
    {
        const char* declaration;
        const char* members;
        const char* kept;
    };
    // The separator after the last variable that stays has to turn from a comma into a semicolon
    // in front of the comment: put behind "// first", it would be part of the comment and the
    // declaration would not end. In the third case the comment stands behind u, which moves, and
    // it stays with t all the same. In the fourth w stays as well, so the comma is kept.
    const Case cases[] = {
        {"    protected int u = 1, // first\n            v = 2;\n", "v", "    protected int u = 1; // first\n"},
        {"    protected int u = 1, /* first */ v = 2;\n", "v", "    protected int u = 1; /* first */\n"},
        {"    protected int t = 0, u = 1, // first\n            v = 2;\n", "u,v", "    protected int t = 0; // first\n"},
        {"    protected int u = 1, // first\n            v = 2,\n            w = 3;\n", "v", "    protected int u = 1, // first\n            w = 3;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        // sum() does not touch the variables, so the program prints 1 wherever they are declared;
        // what the case tests is that both classes compile and that the text is right.
        project({{QStringLiteral("p/Box.java"), QByteArray("package p;\n\npublic class Box {\n") + c.declaration + "\n    public int sum() {\n        return 1;\n    }\n}\n"},
                 {QStringLiteral("p/Main.java"), "package p;\n\npublic class Main {\n    public static void main(String[] args) {\n"
                                                 "        System.out.println(new Box().sum());\n    }\n}\n"}});
        // This ends with an undo, which takes away the very text to be looked at, hence the second
        // run below.
        expectSound(QStringLiteral("--extract-superclass p/Box.java:3:15 Base --members ") + QLatin1String(c.members));
        // Once more to look at what apply left.
        int exitCode = -1;
        run(QStringLiteral("--apply --extract-superclass p/Box.java:3:15 Base --members ") + QLatin1String(c.members), &exitCode);
        // Compared as a piece of the whole file, because the class header changes too.
        EXPECT_TRUE(read(QStringLiteral("p/Box.java")).contains(c.kept)) << read(QStringLiteral("p/Box.java")).toStdString();
    }
}

namespace {

// An old superclass with the names that the subclasses below declare as well: a field v, a method
// size with a parameter and a method m. Code moved into the class between them would find these in
// place of Leaf's own.
const QByteArray NodeWithField = "package p;\n\nclass Node {\n    int v = 5;\n\n    int size(int k) {\n        return k;\n    }\n\n"
                                 "    String m() {\n        return \"node\";\n    }\n}\n";

} // namespace

// A moved member that would bind a name elsewhere from the new type, or lose its access to it,
// and the class's own super calls that would reach what moved: asked about before anything is
// written, naming each use. Applied with --force, each of them breaks the build or the output.
TEST_F(ExtractSuperclassSoundnessTest, UsesThatWouldBindElsewhereOrLoseAccessAreAskedAbout)
{
    // Prints what show() gives, so that a program whose source is sound has output, which the loop
    // at the end of the test relies on.
    const QByteArray main = "package p;\n\npublic class Main {\n    public static void main(String[] args) {\n"
                            "        System.out.println(new Leaf(7).show());\n    }\n}\n";
    const auto leaf = [](const QByteArray& body) {
        return QByteArray("package p;\n\nclass Leaf extends Node {\n    Leaf(int i) {\n    }\n\n") + body + "\n    String show() {\n        return \"shown\";\n    }\n}\n";
    };
    // Some of these would compile and still do something else. get2 returns 99 in Leaf, but in
    // Base the name v would be Node's field and give 5. In n, super.m() gives node, and leaf once
    // m has moved into Base. Others would not compile: Base sees size(int) but no size(), a
    // private member of Leaf is out of its reach even through another instance, and Leaf's
    // constructor cannot assign a final field b of Base. An interface has no superclass to take
    // BASE from and does not see Part.
    const AskedCase cases[] = {
        {"a field that the old superclass's field of the name would shadow",
         {{"p/Node.java", NodeWithField}, {"p/Leaf.java", leaf("    int v = 99;\n\n    int get2() {\n        return v;\n    }\n")}, {"p/Main.java", main}},
         "--extract-superclass p/Leaf.java:3:8 Base --members get2",
         {"get2 uses v, which stays in class Leaf"}},
        {"an overload that stays, with an inherited one of the name",
         {{"p/Node.java", NodeWithField}, {"p/Leaf.java", leaf("    int size() {\n        return 3;\n    }\n\n    int sz() {\n        return size();\n    }\n")},
          {"p/Main.java", main}},
         "--extract-superclass p/Leaf.java:3:8 Base --members sz",
         {"sz uses size, which stays in class Leaf"}},
        {"a constant made of a private static reached through the class name",
         {{"p/Node.java", NodeWithField},
          {"p/Leaf.java", leaf("    private static final String S = \"s\";\n    static final String T = Leaf.S + \"t\";\n")},
          {"p/Main.java", main}},
         "--extract-superclass p/Leaf.java:3:8 Base --members T",
         {"T uses S, which is private in class Leaf"}},
        {"a private field read through another instance",
         {{"p/Node.java", NodeWithField},
          {"p/Leaf.java", leaf("    private int w = 2;\n\n    int triple(Leaf other) {\n        return other.w * 3;\n    }\n")},
          {"p/Main.java", main}},
         "--extract-superclass p/Leaf.java:3:8 Base --members triple",
         {"triple uses w, which is private in class Leaf"}},
        {"a final field without a value that the constructor gives it",
         {{"p/Node.java", NodeWithField},
          {"p/Leaf.java", "package p;\n\nclass Leaf extends Node {\n    final int b;\n\n    Leaf(int i) {\n        b = i;\n    }\n\n"
                          "    String show() {\n        return \"b \" + b;\n    }\n}\n"},
          {"p/Main.java", main}},
         "--extract-superclass p/Leaf.java:3:8 Base --members b",
         {"b is final without a value: class Leaf gives it one"}},
        {"a method made abstract whose override calls it through super",
         {{"p/Node.java", NodeWithField}, {"p/Leaf.java", leaf("    String m() {\n        return \"leaf \" + super.m();\n    }\n")}, {"p/Main.java", main}},
         "--extract-superclass p/Leaf.java:3:8 Base --abstract m",
         {"super.m in m would reach the abstract m of class Base"}},
        {"a super call that would reach the moved body",
         {{"p/Node.java", NodeWithField},
          {"p/Leaf.java", leaf("    String m() {\n        return \"leaf\";\n    }\n\n    String n() {\n        return super.m();\n    }\n")},
          {"p/Main.java", main}},
         "--extract-superclass p/Leaf.java:3:8 Base --members m",
         {"super.m in n would reach the m moved into class Base"}},
        {"an interface constant made of a private static",
         {{"p/Node.java", NodeWithField},
          {"p/Leaf.java", leaf("    private static final String S = \"s\";\n    public static final String T = S + \"t\";\n")},
          {"p/Main.java", main}},
         "--extract-interface p/Leaf.java:3:8 Shape --members T",
         {"T uses S, which stays in class Leaf"}},
        {"an interface constant made of a static the class inherits",
         {{"p/Node.java", "package p;\n\nclass Node {\n    static final int BASE = 4;\n}\n"},
          {"p/Leaf.java", leaf("    public static final int K = BASE + 1;\n")},
          {"p/Main.java", main}},
         "--extract-interface p/Leaf.java:3:8 Shape --members K",
         {"K uses BASE of class Node, which Shape does not inherit"}},
        {"an interface method whose result is a nested class of the class",
         {{"p/Node.java", NodeWithField},
          {"p/Leaf.java", leaf("    static class Part {\n    }\n\n    public Part make() {\n        return new Part();\n    }\n")},
          {"p/Main.java", main}},
         "--extract-interface p/Leaf.java:3:8 Shape --members make",
         {"make uses Part, which stays in class Leaf"}},
    };
    for (const AskedCase& c : cases) {
        expectAsked(c);
        // The files are untouched at this point, so output here proves that the case's program was
        // sound before and the question was not caused by a broken source. The name is added by
        // hand since the trace set in expectAsked has ended with that call.
        EXPECT_FALSE(compileAndRun().isEmpty()) << c.what << "\n" << dump().toStdString();
    }
}

// A comment inside the implements list stays a comment: the rewritten header and the new
// class's implements clause compile.
TEST_F(ExtractSuperclassSoundnessTest, CommentsInTheImplementsListStayComments)
{
    // The header is a whole class header up to its opening brace; it varies so that comments stand
    // before, between and after the interface names.
    struct Case
    {
        const char* header;
        const char* interfaces; // moved into the new class; null: none
    };
    // The line comment stands between implements and the first name. If the list were written
    // again on one line, the names after it would vanish into the comment. Moving Serializable
    // takes out the name right behind the comment, and moving Runnable the one between two
    // comments.
    const Case cases[] = {
        {"class Leaf implements // marker interfaces\n        java.io.Serializable, Cloneable {\n", nullptr},
        {"class Leaf implements // marker interfaces\n        java.io.Serializable, Cloneable {\n", "java.io.Serializable"},
        {"class Leaf extends Object implements /* one */ Runnable, // two\n        Cloneable {\n", "Runnable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // run() is there for the header with Runnable, whose implementation has to stay valid when
        // the interface moves to the new class; the other headers just carry it along.
        project({{QStringLiteral("p/Leaf.java"), QByteArray("package p;\n\n") + c.header + "    public void run() {\n    }\n\n"
                                                     "    String describe() {\n        return \"leaf\";\n    }\n}\n"},
                 {QStringLiteral("p/Main.java"), "package p;\n\npublic class Main {\n    public static void main(String[] args) {\n"
                                                 "        System.out.println(new Leaf().describe());\n    }\n}\n"}});
        QString arguments = QStringLiteral("--extract-superclass p/Leaf.java:3:8 Base --members describe");
        // Without the option no interface moves, and the whole list has to stay in Leaf's header.
        if (c.interfaces)
            arguments += QStringLiteral(" --interfaces ") + QLatin1String(c.interfaces);
        // Leaves the files undone, so the same arguments are applied once more to look at the
        // header.
        expectSound(arguments);
        int exitCode = -1;
        run(QStringLiteral("--apply ") + arguments, &exitCode);
        // Needed for the first two headers, where the comment must still end at its own line end.
        // The third has no such comment and passes by the second condition; for it the check in
        // expectSound that the result compiles has to do.
        EXPECT_TRUE(read(QStringLiteral("p/Leaf.java")).contains("// marker interfaces\n") || QByteArray(c.header).contains("// two"))
            << read(QStringLiteral("p/Leaf.java")).toStdString();
    }
}

// A member pushed down into the subclasses: a use that a subclass would bind to its own field
// or overload, a private member of the class it leaves, and the class's own uses of it are
// asked about before anything is written.
TEST_F(ExtractSuperclassSoundnessTest, PushDownUsesThatWouldChangeAreAskedAbout)
{
    // The class that receives the member. It declares a field v and an overload of size of its
    // own, which a pushed-down body would meet before those of A.
    const QByteArray sub = "package p;\n\nclass B extends A {\n    int v = 99;\n\n    int size(long k) {\n        return 2;\n    }\n}\n";
    const auto a = [](const QByteArray& body) { return "package p;\n\nclass A {\n    int v = 5;\n    private int w = 3;\n\n" + body + "}\n"; };
    // get returns 5 while it is in A, but in B the name v means the field with 99. In count, the
    // call size(4) fits both size(int) of A and size(long) of B. triple reads w, which is private
    // and so out of reach for B although it extends A. The last case is the reverse: one moves
    // away and two, which stays in A, can no longer call it.
    const AskedCase cases[] = {
        {"a field of the subclass of the name",
         {{"p/A.java", a("    int get() {\n        return v;\n    }\n")}, {"p/B.java", sub}},
         "--push-down p/A.java:7:9",
         {"get uses v, which the field of class B would take"}},
        {"an overload of the subclass of the name",
         {{"p/A.java", a("    int size(int k) {\n        return 1;\n    }\n\n    int count() {\n        return size(4);\n    }\n")}, {"p/B.java", sub}},
         "--push-down p/A.java:11:9",
         {"count uses size, which an overload of class B would take"}},
        {"a private field of the class",
         {{"p/A.java", a("    int triple() {\n        return w * 3;\n    }\n")}, {"p/B.java", sub}},
         "--push-down p/A.java:7:9",
         {"triple uses w, which is private in class A"}},
        {"a use in the class it leaves",
         {{"p/A.java", a("    int one() {\n        return 1;\n    }\n\n    int two() {\n        return one() + 1;\n    }\n")}, {"p/B.java", sub}},
         "--push-down p/A.java:7:9",
         {"two uses one, which leaves class A"}},
    };
    // The sources are classes A and B without a p.Main, so these cases check the question and the
    // untouched files but compile nothing.
    for (const AskedCase& c : cases)
        expectAsked(c);
}
