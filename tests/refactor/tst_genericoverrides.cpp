// Override families through generic types, with the jrefactor tool: a method that implements a
// method of a generic interface or class (Visitor<String> for Visitor<T>, several levels deep,
// raw, anonymous, bounded, a third type argument) is one family with it from either end, so a
// rename or a signature change reaches both, compiles and prints what it printed, and undo
// restores every byte; a family that holds a library method reached through type arguments
// (Comparator<String>, Comparable<Item>, AbstractList<String>, an abstract class between) is
// refused for rename and signature change alike.

#include "JRefactorRun.h"
#include "JavaFixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

class GenericOverridesTest : public jrefactor::AppFolderTest
{
protected:
    void SetUp() override
    {
        copyApp(QStringLiteral(QUENDRAIL_TEST_DATA "/generics/app"));
    }
};

} // namespace

TEST_F(GenericOverridesTest, FamiliesThroughTypeArgumentsChangeTogetherOrAreRefused)
{
    struct Row
    {
        const char* arguments;
        // Applied: texts that must be in a file afterwards, as "File.java=text" (count 1 each);
        // refused: the library method the message names.
        std::vector<std::pair<const char*, const char*>> expected;
        const char* refusedFor = nullptr;
    };
    const Row rows[] = {
        // Visitor<T> and Printer implements Visitor<String>, from either end.
        {"--rename app/Printer.java:6:17 see", {{"Visitor.java", "void see(T item"}, {"Printer.java", "void see(String"}}},
        {"--rename app/Visitor.java:4:10 see", {{"Printer.java", "void see(String"}, {"Main.java", "printer.see(\"b\""}}},
        {"--signature app/Printer.java:6:17 --params 'depth;item'", {{"Visitor.java", "visit(int depth, T item)"}}},
        {"--signature app/Visitor.java:4:10 --params 'depth;item'", {{"Printer.java", "visit(int depth, String item)"}}},
        // Two levels: Counter extends Walker<Integer> implements Visitor<E>; raw; anonymous.
        {"--rename app/Counter.java:6:17 see", {{"Visitor.java", "void see(T item"}, {"Walker.java", "see(item, depth++)"}}},
        {"--rename app/RawPrinter.java:6:17 see", {{"Visitor.java", "void see(T item"}, {"Counter.java", "void see(Integer"}}},
        {"--rename app/Main.java:27:25 see", {{"Visitor.java", "void see(T item"}, {"Main.java", "doubles.see("}}},
        // A generic class: IntBox extends Box<Integer>.
        {"--rename app/IntBox.java:4:20 store", {{"Box.java", "public T store(T next"}, {"IntBox.java", "super.store("}}},
        {"--rename app/Box.java:6:14 store", {{"IntBox.java", "public Integer store(Integer"}}},
        {"--signature app/IntBox.java:4:20 --params 'times;next'", {{"Box.java", "put(int times, T next)"}}},
        // A bounded variable and an array of it.
        {"--rename app/WordRanker.java:4:16 position", {{"Ranker.java", "int position(T[] items"}}},
        {"--rename app/Ranker.java:4:9 position", {{"WordRanker.java", "int position(String[] items"}}},
        // The third type argument; the overload that does not implement stays.
        {"--rename app/Summer.java:4:20 reduce", {{"Fold.java", "R reduce(R acc"}, {"Summer.java", "fold(Integer acc, String item"}}},
        {"--rename app/Fold.java:4:7 reduce", {{"Summer.java", "reduce(Integer acc, Long item"}, {"Summer.java", "fold(Integer acc, String item"}}},
        // Order<T> with a class and an anonymous class; the anonymous Comparator<String> in
        // another file keeps its compare.
        {"--rename app/Order.java:4:9 order", {{"Alpha.java", "int order(String a"}, {"Lists.java", "public int compare(String a"}}},
        {"--rename app/Alpha.java:4:16 order", {{"Order.java", "int order(T a"}, {"Main.java", "longer.order("}}},
        {"--rename app/Main.java:47:24 order", {{"Alpha.java", "int order(String a"}, {"Lists.java", "public int compare(String a"}}},
        // Library methods reached through type arguments.
        {"--rename app/ByLength.java:6:16 measure", {}, "java.util.Comparator.compare("},
        {"--signature app/ByLength.java:6:16 --params 'b;a'", {}, "java.util.Comparator.compare("},
        {"--rename app/Item.java:10:16 weigh", {}, "java.lang.Comparable.compareTo("},
        {"--rename app/Names.java:18:17 insert", {}, ".add(int, "},
        {"--rename app/Descending.java:4:16 order", {}, "java.util.Comparator.compare("},
        {"--signature app/Descending.java:4:16 --params 'b;a'", {}, "java.util.Comparator.compare("},
        {"--rename app/Lists.java:10:24 order", {}, "java.util.Comparator.compare("},
    };
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply ") + QString::fromLatin1(row.arguments), &exitCode);
        if (row.refusedFor) {
            EXPECT_EQ(1, exitCode) << output.toStdString();
            EXPECT_TRUE(output.contains(QLatin1String("\nmessage This method overrides or implements "))) << output.toStdString();
            EXPECT_TRUE(output.contains(QLatin1String(row.refusedFor))) << output.toStdString();
            EXPECT_EQ(original, files());
            continue;
        }
        expectAppliedAndUndone(exitCode, output, row.expected, before);
    }
}
