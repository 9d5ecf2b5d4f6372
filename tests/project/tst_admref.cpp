// Handles on model objects: they read the object while it lives and nothing once it is gone,
// however it goes (with its folder, its project or the workspace).

#include "project/AdmAppProject.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmRef.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(AdmRefTest, ClearsWhenTheObjectOrItsOwnerGoes)
{
    QTemporaryDir dir;
    auto workspace = std::make_unique<AdmWorkspace>();
    auto owned = std::make_unique<AdmAppProject>();
    AdmAppProject* project = owned.get();
    project->setPath(dir.path() + QStringLiteral("/P/P.cpj"));
    project->addSourceFolder(dir.path() + QStringLiteral("/P/src"));
    workspace->addProject(std::move(owned), true);
    AdmSource* source = project->sourceFolders().front().get();
    AdmFolder* folder = source->addFolder(QStringLiteral("a"), nullptr, false);
    ASSERT_NE(folder, nullptr);
    AdmFile* inFolder = folder->addFile(QStringLiteral("A.java"), false, false);
    AdmFile* other = source->addFile(QStringLiteral("B.java"), false, false);
    ASSERT_TRUE(inFolder && other);

    const AdmRef<AdmFile> fileRef(inFolder);
    const AdmRef<AdmBase> asBase(inFolder); // another base of the same object
    const AdmRef<AdmFile> otherRef(other);
    const AdmRef<AdmProject> projectRef(project);
    const AdmRef<AdmWorkspace> workspaceRef(workspace.get());
    EXPECT_EQ(fileRef.get(), inFolder);
    EXPECT_EQ(asBase.get(), static_cast<AdmBase*>(inFolder));
    EXPECT_FALSE(AdmRef<AdmFile>().expired()) << "an empty handle held nothing";

    // The folder goes with the file below it; the file beside it stays.
    source->takeChild(folder).reset();
    EXPECT_EQ(fileRef.get(), nullptr);
    EXPECT_EQ(asBase.get(), nullptr);
    EXPECT_TRUE(fileRef.expired());
    EXPECT_EQ(otherRef.get(), other);

    // A new object at a reused address is not the one the handle held.
    AdmFile* again = source->addFile(QStringLiteral("C.java"), false, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(fileRef.get(), nullptr);

    ASSERT_TRUE(workspace->removeProject(project));
    EXPECT_EQ(projectRef.get(), nullptr);
    EXPECT_EQ(otherRef.get(), nullptr);
    EXPECT_EQ(workspaceRef.get(), workspace.get());
    workspace.reset();
    EXPECT_TRUE(workspaceRef.expired());
}

} // namespace
