// A project's package manager as the project model sees it: paths reach the code model's
// manager, and a web project's descriptors are found under its web root.

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/TagLibraryRegistry.h"
#include "project/AdmAppProject.h"
#include "project/AdmJspProject.h"
#include "project/AdmPackageManagerBinding.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PackageManagerBindingTest, PathsReachTheCodeModel)
{
    // The temporary folder is removed with this object, so the paths set below hold for this test
    // alone.
    QTemporaryDir dir;
    AdmAppProject project;
    AdmPackageManagerBinding binding(project);
    int parses = 0;
    binding.onParseRequest = [&parses] { ++parses; };
    EXPECT_FALSE(binding.isWebProject());
    EXPECT_TRUE(getGlobalSymbolsDatabase().isRegistered(&binding.codeModel()));

    const QString lib = dir.path() + QStringLiteral("/lib");
    // The lib folder is made on disk before its path is set. The src and classes folders named
    // below are never created, and their paths are still expected in the lists as given.
    QDir().mkpath(lib);
    binding.setClassPath(ProjectPackageManager::LibraryPaths, {lib});
    binding.setClassPath(ProjectPackageManager::SourcePaths, {dir.path() + QStringLiteral("/src")});
    binding.setClassesFolder(dir.path() + QStringLiteral("/classes"));
    EXPECT_EQ(binding.codeModel().getList(PackageManager::ClassPathList), QStringList{lib});
    EXPECT_EQ(binding.codeModel().getList(PackageManager::SourcePathList), QStringList{dir.path() + QStringLiteral("/src")});
    EXPECT_EQ(binding.codeModel().getList(PackageManager::ClassesFolderList), QStringList{dir.path() + QStringLiteral("/classes")});
    // One request after three path changes means that setting the source path and the classes
    // folder asks for no parse.
    EXPECT_EQ(parses, 1); // the library folder was added

    binding.registerSourcePackage(QStringLiteral("com.acme"), dir.path() + QStringLiteral("/src"));
    // Finding the package here gives the check after clear() its meaning: the entry was there and
    // clear() took it away.
    EXPECT_TRUE(binding.codeModel().getPackageIndex()->get(String("com.acme")));
    binding.clear();
    EXPECT_FALSE(binding.codeModel().getPackageIndex()->get(String("com.acme")));
}

TEST(PackageManagerBindingTest, WebProjectDescriptors)
{
    QTemporaryDir dir;
    AdmJspProject project;
    project.setWebRoot(dir.path() + QStringLiteral("/web"));
    QDir().mkpath(project.getWebRoot() + QStringLiteral("/WEB-INF"));
    QFile tld(project.getWebRoot() + QStringLiteral("/WEB-INF/x.tld"));
    ASSERT_TRUE(tld.open(QIODevice::WriteOnly));
    tld.write("<taglib><uri>urn:x</uri></taglib>");
    // Closing flushes the buffered bytes. The scan opens the descriptor by its path and could
    // otherwise find it empty.
    tld.close();
    AdmPackageManagerBinding binding(project);
    EXPECT_TRUE(binding.isWebProject());
    EXPECT_EQ(binding.getLibDir(), project.getWebRoot() + QStringLiteral("/WEB-INF/lib"));
    binding.scanWebInf(QString());
    TagLibraryRegistry* registry = binding.codeModel().getTagLibraryRegistry();
    ASSERT_TRUE(registry);
    // The uri inside the descriptor is the key and the file's path is the value: urn:x leads to
    // web/WEB-INF/x.tld.
    EXPECT_EQ(registry->findLocation(QStringLiteral("urn:x")), tld.fileName());
    // The file itself stays on disk, so the entry has to go because of this notice and not because
    // the file is missing.
    binding.webFileRemoved(tld.fileName());
    EXPECT_TRUE(registry->findLocation(QStringLiteral("urn:x")).isEmpty());
}

} // namespace
