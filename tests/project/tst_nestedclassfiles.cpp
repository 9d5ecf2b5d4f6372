// Nested classes read from class files on a project's class path: each hangs in its enclosing
// class's class and its stub stands there for the lookups. Whatever road lets the enclosing
// class go (a build reads the classes anew, the class folder leaves the class path, a jar
// comes before it, a source of the class is opened and closed, the project closes), nothing
// of the nested classes stays in the class let go, and the lookups find them again with
// their members. Compiled by the real JDK compiler.

#include "JavaSourcesProject.h"
#include "ProjectTestSupport.h"

#include "analysis/SourceParseInput.h"
#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/JavaTools.h"
#include "codemodel/MisplacedNestedClasses.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "project/AdmClasspath.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace javasources;

namespace {

// Covers the kinds of nesting that matter here: a static class, a class two levels deep, an inner
// class bound to an instance, and an anonymous class, which is compiled to Outer$1 and has no name
// to look it up by. Each named class has a field of its own, so a lookup can be told to have
// reached the right one.
const char* const OuterSource = R"(package p;

public class Outer {
    public int outerField;

    public static class Inner {
        public int innerField;

        public static class Deep {
            public int deepField;
        }
    }

    public class Member {
        public int memberField;
    }

    public Runnable task = new Runnable() {
        public void run() {
        }
    };
}
)";

// The source of the class as an editor may show it: an older version without Deep and Member.
const char* const OlderOuterSource = R"(package p;

public class Outer {
    public int outerField;

    public static class Inner {
        public int innerField;
    }
}
)";

// Names nested classes through their enclosing class and uses their fields, so parsing this source
// needs the members and not just the names.
const char* const UserSource = R"(package q;

import p.Outer;

public class User {
    Outer.Inner.Deep deep;
    Outer.Member member;

    int sum() {
        return deep.deepField + member.memberField;
    }
}
)";

// Creates the missing folders first, and reports success only if the number of bytes written
// equals the length of the text.
bool writeText(const QString& path, const char* text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == qint64(qstrlen(text));
}

class NestedClassFilesTest : public ::testing::Test {
protected:
    // Outer is compiled from lib/src, which is not a source folder of the project, so the project
    // knows it only from class files. The fatal checks keep the test body from running on a
    // half-built setup.
    void SetUp() override
    {
        const QString base = tmp.path();
        classes = base + QStringLiteral("/lib/classes");
        jar = base + QStringLiteral("/lib/outer.jar");
        olderOuter = base + QStringLiteral("/editor/p/Outer.java");
        ASSERT_TRUE(writeText(base + QStringLiteral("/lib/src/p/Outer.java"), OuterSource));
        ASSERT_TRUE(writeText(olderOuter, OlderOuterSource));
        ASSERT_TRUE(writeText(base + QStringLiteral("/src/q/User.java"), UserSource));
        QString messages;
        ASSERT_TRUE(javatools::compile({base + QStringLiteral("/lib/src/p/Outer.java")}, classes, &messages)) << messages.toStdString();
        // These two files show that the compiler wrote the deep and the anonymous class; without
        // them the test would pass over the cases it is meant for.
        ASSERT_TRUE(QFile::exists(classes + QStringLiteral("/p/Outer$Inner$Deep.class")));
        ASSERT_TRUE(QFile::exists(classes + QStringLiteral("/p/Outer$1.class")));
        // With -C the entries begin at "p/", the same layout as in the class folder, so the jar
        // can stand in for it on the class path.
        ASSERT_EQ(javatools::runTool(javatools::jdkTool(QStringLiteral("jar")),
                                     {QStringLiteral("cf"), jar, QStringLiteral("-C"), classes, QStringLiteral("p")}),
                  0);
    }

    // Can be called again after the project was reset. The source folder has to be added and
    // scanned before javaFiles can find User.java, the single file expected.
    void openProject(const QStringList& classPath)
    {
        project = createProjectOfType(0, host.roles());
        project->quietRelease = true;
        project->setPath(tmp.path() + QStringLiteral("/nested.cpj"));
        project->setName(QStringLiteral("nested"));
        project->addSourceFolder(tmp.path() + QStringLiteral("/src"));
        project->updateSourcePaths();
        project->sourceFolders().front()->scanDirectory();
        setClassPath(classPath);
        const std::vector<AdmFile*> files = javaFiles(*project);
        ASSERT_EQ(files.size(), 1u);
        userFile = files.front();
    }

    // Replaces the whole class path. The order of the list is the order of the entries, which the
    // case of the jar placed before the folder depends on. The library paths are updated only
    // after the last entry is in.
    void setClassPath(const QStringList& paths)
    {
        project->containers().clear();
        for (const QString& path : paths) {
            auto* entry = new AdmClasspath(project.get());
            entry->setEntryPath(path);
            project->containers().append(entry);
        }
        project->updateLibraryPaths();
    }

    // Asked for anew at each use, because closing and reopening the project replaces the manager.
    // The cast to a reference throws on a wrong type instead of giving null.
    PackageManager& manager() { return dynamic_cast<AdmPackageManagerBinding&>(*project->packageManager()).codeModel(); }

    // Lists the nested classes that do not hang where they belong; an empty list is the good
    // result. A package that is not there also gives an empty list, so the lookups in
    // expectNestedClassesFound are needed beside it.
    std::vector<std::string> misplaced()
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        PackageInfoRef package(manager().getPackageIndex()->get(String("p")));
        return package ? misplacedNestedClasses(*package) : std::vector<std::string>{};
    }

    // The nested classes found by their names, each in the class found for its enclosing
    // name, with their members.
    void expectNestedClassesFound()
    {
        // One lock spans the lookups and the comparisons, so they all see the same state of the
        // symbols.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        const ClassInfoRef outer = manager().findClassByName(QStringLiteral("p.Outer"));
        const ClassInfoRef inner = manager().findClassByName(QStringLiteral("p.Outer.Inner"));
        const ClassInfoRef deep = manager().findClassByName(QStringLiteral("p.Outer.Inner.Deep"));
        const ClassInfoRef member = manager().findClassByName(QStringLiteral("p.Outer.Member"));
        // Stops here if a class is not found, as the lines below dereference all four.
        ASSERT_TRUE(outer && inner && deep && member);
        // Compares addresses, not names: a nested class still hanging in an earlier Outer has the
        // right name but the wrong parent.
        EXPECT_EQ(inner->parent, outer.get());
        EXPECT_EQ(deep->parent, inner.get());
        EXPECT_EQ(member->parent, outer.get());
        EXPECT_TRUE(outer->fields.get(String("outerField")));
        EXPECT_TRUE(inner->fields.get(String("innerField")));
        EXPECT_TRUE(deep->fields.get(String("deepField")));
        EXPECT_TRUE(member->fields.get(String("memberField")));
        // The way down must lead to the same objects as the way up. The cast to the base class
        // makes the two pointers comparable.
        EXPECT_EQ(outer->findMemberClass(String("Inner")).get(), static_cast<LSymbol*>(inner.get()));
        EXPECT_EQ(inner->findMemberClass(String("Deep")).get(), static_cast<LSymbol*>(deep.get()));
    }

    void parseUser()
    {
        ASSERT_TRUE(userFile->parse(true, false, true, {}));
        ASSERT_TRUE(hasModel(*userFile));
    }

    // Declared first and so destroyed last, which keeps the files on disk until the project is
    // gone.
    QTemporaryDir tmp;
    QString classes;
    QString jar;
    QString olderOuter;
    // Stands before the project, whose creation is given its roles, and therefore outlives it.
    ModelHost host;
    std::unique_ptr<AdmProject> project;
    // Points into the current project and does not own the file. It is stale once the project is
    // reset, until openProject sets it again.
    AdmFile* userFile = nullptr;
};

TEST_F(NestedClassFilesTest, TheEnclosingClassLetGoTakesNothingOfItsNestedClassesWithIt)
{
    // One way for the enclosing class to be let go: the class path to start with, and the step
    // that does it.
    struct Road {
        const char* name;
        QStringList classPath;
        std::function<void()> letGo;
    };
    // Built inside the test because classes and jar get their values in SetUp. The steps capture
    // the fixture, so they act on whichever project is open when they run.
    const Road roads[] = {
        {"a build reads the classes anew",
         {classes},
         [this] { dynamic_cast<AdmPackageManagerBinding&>(*project->packageManager()).resetLoadedClasses(); }},
        {"the class folder leaves the class path; a jar after it holds the classes",
         {classes, jar},
         [this] { setClassPath({jar}); }},
        {"a jar holding the classes comes before the class folder",
         {classes},
         [this] { setClassPath({jar, classes}); }},
        {"an older source of the class is opened and closed",
         {classes},
         [this] {
             // The older source lacks Deep and Member. It is closed when this local object goes
             // out of scope at the end of the step, and after that both classes must come from the
             // class files again.
             AdmJavaSource editor(*userFile, manager());
             editor.setFilePath(olderOuter);
             editor.info().parse(SourceParseInput::fromFile(olderOuter, 4));
         }},
        {"the project closes and opens again",
         {classes},
         [this] {
             // The old project is destroyed before the new one is created, so the two never exist
             // side by side.
             project.reset();
             openProject({classes});
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        openProject(road.classPath);
        parseUser();
        expectNestedClassesFound();
        // The state before the step is checked too, so a later failure can be blamed on the step
        // itself.
        EXPECT_EQ(misplaced(), std::vector<std::string>{});

        road.letGo();
        // Comes before any new lookup, because a lookup may load the classes again and hide what
        // was left behind.
        EXPECT_EQ(misplaced(), std::vector<std::string>{});
        expectNestedClassesFound();
        parseUser();
        EXPECT_EQ(misplaced(), std::vector<std::string>{});
        // Each road starts with a project of its own and inherits no loaded classes from the one
        // before.
        project.reset();
    }
}

} // namespace
