/*
 * Checks the model built from each Java fixture in three ways: against a stored dump, against the
 * classes javac produces, and against the output of the javaparse tool. The fixtures are found by
 * listing the folder, and each file name without its ending becomes the parameter of all three
 * tests. For the comparison with javac, the compiled classes and the model are both reduced to
 * field and method names under each class's binary name. The tests that need the JDK or the tool
 * are skipped where it is not installed or built.
 */
#include "AnalysisFixtures.h"
#include "support/GoldenFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

// Every fixture under data/model is valid Java (checked with javac --release 8); its
// model, dumped as text, must equal the expected dump beside it.
class ModelGoldenTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(ModelGoldenTest, ModelMatchesExpectedDump)
{
    // A new fixture needs both files under this base name, the .java source and the .model dump.
    const std::string base = std::string(QUENDRAIL_TEST_DATA "/model/") + GetParam();
    ParsedFile parsed(base + ".java");
    parsed.parseFromDisk();
    const std::string actual = parsed.dump();
    EXPECT_TRUE(golden::matchesFile(base + ".model", actual));
}

// Runs while the tests are being registered, before any of them starts, so it cannot rely on a
// test's setup.
static std::vector<std::string> modelFixtures()
{
    std::vector<std::string> names;
    QDir dir(QStringLiteral(QUENDRAIL_TEST_DATA "/model"));
    // Sorted by name so that the order of the tests does not depend on the file system. Cutting 5
    // characters takes off ".java".
    for (const QString& f : dir.entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name))
        names.push_back(f.chopped(5).toStdString());
    return names;
}

// The file name becomes part of the test name, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, ModelGoldenTest, ::testing::ValuesIn(modelFixtures()),
                         [](const auto& info) { return info.param; });

#include "codemodel/ClassInfo.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <set>
#include "support/TestProcess.h"

namespace {

using MemberNames = std::pair<std::set<std::string>, std::set<std::string>>; // fields, methods

QString jdkTool(const char* name)
{
    return QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/bin/") + QLatin1String(name);
}

// Declared fields and methods of the named classes (no '$' followed by a digit) that javac
// made, with what the compiler adds (enum helpers, bridges' names are shared) left out.
std::map<std::string, MemberNames> compiledMembers(const QString& source, const QString& outDir)
{
    std::map<std::string, MemberNames> result;
    TestProcess javac;
    javac.start(jdkTool("javac"), {"--release", "8", "-Xlint:none", "-d", outDir, source});
    // A failed or overlong compile gives an empty map, which the caller must treat as an error and
    // not as a source without classes.
    if (!javac.waitForFinished(120000) || javac.exitCode() != 0)
        return result;
    QStringList classes;
    QDirIterator it(outDir, {"*.class"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString rel = QDir(outDir).relativeFilePath(it.next());
        rel.chop(6);
        // Anonymous and local classes have a digit after the dollar sign, as in Shop$1 or
        // Shop$1Local. The model side collects only member classes, so these would have no
        // partner.
        if (rel.contains(QRegularExpression(QStringLiteral("\\$\\d"))))
            continue;
        classes << rel.replace(QLatin1Char('/'), QLatin1Char('.'));
    }
    for (const QString& cls : classes) {
        TestProcess javap;
        // -p includes private members, and -v prints the flags that mark what the compiler added.
        javap.start(jdkTool("javap"), {"-p", "-v", "-cp", outDir, cls});
        javap.waitForFinished(120000);
        const QString simple = cls.section(QRegularExpression(QStringLiteral("[.$]")), -1);
        // Creates the entry even for a class without members, so that it still counts when the two
        // maps are compared in size.
        MemberNames& names = result[cls.toStdString()];
        const QStringList lines = QString::fromUtf8(javap.readAllStandardOutput()).split(QLatin1Char('\n'));
        bool inBody = false;
        for (int i = 0; i < lines.size(); ++i) {
            const QString& raw = lines[i];
            // Only a brace alone at the start of a line opens or closes the member list; what
            // javap prints before it, such as the constant pool, is passed over.
            if (raw == QLatin1String("{") || raw == QLatin1String("}")) {
                inBody = raw == QLatin1String("{");
                continue;
            }
            // A member's declaration is indented by exactly two spaces, while its descriptor,
            // flags and code are deeper.
            if (!inBody || !raw.startsWith(QLatin1String("  ")) || raw.startsWith(QLatin1String("   ")))
                continue;
            const QString line = raw.trimmed();
            if (line.startsWith(QLatin1String("static {}")))
                continue;
            // What the compiler adds (bridges, enum helpers, outer links) is marked synthetic.
            bool synthetic = false;
            // Looks ahead only through the deeper lines of this member and stops at the first
            // flags line, so the flags of the next member are not taken for this one's.
            for (int j = i + 1; j < lines.size() && lines[j].startsWith(QLatin1String("   ")); ++j)
                if (lines[j].trimmed().startsWith(QLatin1String("flags:"))) {
                    synthetic = lines[j].contains(QLatin1String("ACC_SYNTHETIC"));
                    break;
                }
            if (synthetic)
                continue;
            // A parenthesis tells a method from a field. "private int count;" gives count, and
            // "public shop.Shop(int);" gives shop.Shop, which the next step shortens to Shop.
            const int paren = line.indexOf(QLatin1Char('('));
            QString head = paren >= 0 ? line.left(paren) : line.left(line.indexOf(QLatin1Char(';')));
            QString name = head.section(QLatin1Char(' '), -1).section(QRegularExpression(QStringLiteral("[.$]")), -1);
            if (paren < 0) {
                names.first.insert(name.toStdString());
            } else {
                // javap prints a constructor under its class's name, while the model is expected
                // to call it <init>.
                if (name == simple)
                    name = QStringLiteral("<init>");
                // Overloads fall together in the set, so names are compared here, not signatures.
                names.second.insert(name.toStdString());
            }
        }
    }
    return result;
}

// Builds the same keys as the class files have, Outer$Inner, by going down through the member
// classes. The caller must hold the symbols lock. The reference to the entry stays valid during
// the recursion because inserting into a std::map moves no other entry.
void collectModel(const ClassInfo& cls, const std::string& binaryName, std::map<std::string, MemberNames>& out)
{
    MemberNames& names = out[binaryName];
    for (const auto& e : cls.fields)
        names.first.insert(e.second->getSymbolName().toStdString(65001));
    for (const auto& e : cls.methods)
        names.second.insert(e.second->getSymbolName().toStdString(65001));
    for (const auto& e : cls.innerClasses)
        if (auto inner = ClassInfoRef(e.second))
            collectModel(*inner, binaryName + "$" + inner->getSymbolName().toStdString(65001), out);
}

} // namespace

// javac agrees with the model: the same named classes, each with the same field and method
// names as the compiler declares for it.
TEST_P(ModelGoldenTest, JavacAgreesOnClassesAndMembers)
{
    const std::string base = std::string(QUENDRAIL_TEST_DATA "/model/") + GetParam();
    if (!QFile::exists(jdkTool("javac")))
        GTEST_SKIP() << "no JDK";
    QTemporaryDir out;
    auto compiled = compiledMembers(QString::fromStdString(base + ".java"), out.path());
    ASSERT_FALSE(compiled.empty());

    ParsedFile parsed(base + ".java");
    parsed.parseFromDisk();
    std::map<std::string, MemberNames> model;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        for (const auto& e : parsed.file->classes) {
            auto cls = ClassInfoRef(e.second);
            // Starts only from classes that belong directly to the package. Nested ones are
            // reached through their outer class, which gives them the right binary name.
            if (cls && cls->parent == static_cast<CodeUnit*>(parsed.file->package.get()))
                collectModel(*cls, cls->qualifiedName.toString().toStdString(65001), model);
        }
    }
    // With equal sizes, finding each compiled name in the model below is enough to show that both
    // hold the same classes.
    ASSERT_EQ(compiled.size(), model.size());
    // Not const, because implicit members are removed first. A class without a written constructor
    // has <init> only on the compiled side, so it is erased there; a written one stays and is
    // compared.
    for (auto& [name, members] : compiled) {
        ASSERT_TRUE(model.count(name)) << name;
        // The compiler's default constructor and an enum's values() and valueOf() are
        // not written in the source.
        for (const char* implicit : {"<init>", "values", "valueOf"})
            if (!model[name].second.count(implicit))
                members.second.erase(implicit);
        EXPECT_EQ(members.first, model[name].first) << name;
        EXPECT_EQ(members.second, model[name].second) << name;
    }
}

// The dump tool prints the same model for a fixture.
TEST_P(ModelGoldenTest, JavaparseToolPrintsTheModel)
{
    const QString tool = QStringLiteral(QUENDRAIL_BIN_DIR "/javaparse");
    if (!QFile::exists(tool))
        GTEST_SKIP() << "javaparse is not built";
    const std::string base = std::string(QUENDRAIL_TEST_DATA "/model/") + GetParam();
    TestProcess run;
    run.start(tool, {"--model", QString::fromStdString(base + ".java")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(0, run.exitCode());
    // Compares the complete standard output, so the tool may print nothing there besides the
    // model.
    EXPECT_EQ(readTextFile(base + ".model"), run.readAllStandardOutput().toStdString());
}
