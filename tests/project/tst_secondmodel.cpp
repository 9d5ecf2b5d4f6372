// A second model of a project's file in the project's package manager (the editor's copy of
// an open file): its classes are further declarations of the project's classes, and when that
// model goes, the project's classes, their entries' stubs and the lookups through them stay
// with the project's own model. Over real java.util sources, with and without the project's
// parse worker running.

#include "JavaSourcesProject.h"
#include "ProjectTestSupport.h"

#include "analysis/SourceParseInput.h"
#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "platform/WaitWithMessagePump.h"

#include <gtest/gtest.h>

using namespace javasources;

namespace {

// Where a nested class of the project stands: its class's enclosing class and its stub's
// place in the lookups, both of which must be the project's own enclosing class.
struct NestedPlace {
    const CodeUnit* enclosing = nullptr;
    const CodeUnit* classParent = nullptr;
    const CodeUnit* stubParent = nullptr;
};

class SecondModelTest : public ::testing::Test, protected SourceProjectCopy {
protected:
    void SetUp() override
    {
        projectRoles = host.roles();
        ASSERT_GT(openCopy(), 200) << "the JDK's lib/src.zip could not be extracted";
        for (AdmFile* f : javaFiles(*project))
            if (f->getPath().endsWith(QStringLiteral("/java/util/Map.java")))
                mapFile = f;
        ASSERT_NE(mapFile, nullptr);
    }
    void TearDown() override { project.reset(); }

    PackageManager& manager() { return dynamic_cast<AdmPackageManagerBinding&>(*project->packageManager()).codeModel(); }

    // The editor's copy of a file: another model of it in the project's package manager,
    // parsed and dropped.
    void parseAndDropASecondModel(AdmFile& file)
    {
        AdmJavaSource second(file, manager());
        second.setFilePath(file.getPath());
        second.info().parse(SourceParseInput::fromFile(file.getPath(), 4));
    }

    NestedPlace placeOfMapEntry()
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        NestedPlace place;
        PackageInfoRef util(manager().getPackageIndex()->get(String("java.util")));
        if (!util)
            return place;
        ClassEntryRef map = util->findEntry(String("Map"));
        ClassEntryRef entry = util->findEntry(String("Map$Entry"));
        if (!map || !entry || !entry->details)
            return place;
        place.enclosing = map->details.get();
        place.classParent = entry->details->parent;
        place.stubParent = entry->stub->parent;
        return place;
    }

    void expectMapEntryInTheProjectsMap()
    {
        const NestedPlace place = placeOfMapEntry();
        ASSERT_NE(place.enclosing, nullptr) << "java.util.Map.Entry is not declared";
        EXPECT_EQ(place.classParent, place.enclosing) << "Map.Entry's class is enclosed by another model's Map";
        EXPECT_EQ(place.stubParent, place.enclosing) << "Map.Entry's stub stands in another model's Map";
    }

    ModelHost host;
    AdmFile* mapFile = nullptr;
};

TEST_F(SecondModelTest, DroppingIt_LeavesTheProjectsNestedClassesInTheProjectsClass)
{
    ASSERT_TRUE(mapFile->parse(true, false, true, {}));
    ASSERT_TRUE(hasModel(*mapFile));
    expectMapEntryInTheProjectsMap();

    parseAndDropASecondModel(*mapFile);
    expectMapEntryInTheProjectsMap();

    // The project's own file parsed again resolves its members' types from inside its
    // nested classes, through the stub of Map.Entry.
    ASSERT_TRUE(mapFile->parse(true, false, true, {}));
    EXPECT_TRUE(hasModel(*mapFile));
    expectMapEntryInTheProjectsMap();
    EXPECT_TRUE(manager().findClassByName(QStringLiteral("java.util.Map.Entry")));
}

TEST_F(SecondModelTest, DroppedWhileTheWorkerParses_ThenAnotherProjectOfTheSameSourcesParses)
{
    // Map.java has its project model; the editor's copies of it come and go while the worker
    // parses the rest of the tree, whose files resolve Map.Entry.
    ASSERT_TRUE(mapFile->parse(true, false, true, {}));
    ASSERT_TRUE(parseChildFilesInSeparateThread(project.get(), false));
    for (int i = 0; i < 5 && !project->parseDoneEvent().isSet(); ++i)
        parseAndDropASecondModel(*mapFile);
    ASSERT_TRUE(WaitWithMessagePump(project->parseDoneEvent(), 600000));
    ASSERT_TRUE(waitIdle(project->parseWorker()));
    expectMapEntryInTheProjectsMap();

    // Every file parsed again resolves its types through the classes that remain.
    for (AdmFile* f : javaFiles(*project))
        ASSERT_TRUE(f->parse(true, false, true, {})) << f->getPath().toStdString();

    // The project goes; another over the same sources parses completely.
    project.reset();
    SourceProjectCopy other;
    other.projectRoles = host.roles();
    ASSERT_GT(other.openCopy(), 200);
    parseCompletely(*other.project);
    for (AdmFile* f : javaFiles(*other.project))
        ASSERT_TRUE(hasModel(*f)) << f->getPath().toStdString();
}

} // namespace
