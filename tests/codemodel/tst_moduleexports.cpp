// Module descriptors of this JDK's jmods: which packages each module opens to other code,
// and the boot class path's packages marked by them.

#include "CodeModelFixtures.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/JarReader.h"
#include "codemodel/ModuleExports.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Pulls the compiled module-info.class out of a module's jmod and checks which package names
// readModuleExports collects from its bytes. This helper holds the model's write lock for the
// whole read and returns an empty vector when the jmod does not open or has no such entry, so
// callers assert that the bytes are there before parsing them. The first two tests feed the parser
// directly, with whole, cut and unsuitable input. The last one looks at the other end, the
// moduleHidden flag on packages of the boot class path, and so needs a booted JDK.
std::vector<uint8_t> moduleDescriptor(const QString& module)
{
    std::vector<uint8_t> bytes;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    JarReader jar{String(fixtures::jdkHome() + QStringLiteral("/jmods/") + module + QStringLiteral(".jmod"))};
    if (jar.open() && jar.locateFile(String("classes/module-info.class")))
        jar.readCurrentEntry(bytes);
    return bytes;
}

TEST(ModuleExportsTest, DescriptorsOfTheJdkModules)
{
    struct Case
    {
        const char* module;
        const char* package;
        bool exported;
    };
    // java.base and jdk.compiler each appear with both answers, so a parser that reported every
    // package, or none, would fail.
    const Case cases[] = {
        {"java.base", "java.util", true},
        {"java.base", "java.lang.reflect", true},
        {"java.base", "jdk.internal.misc", false}, // exported to named modules only
        {"java.base", "sun.nio.ch", false},
        {"jdk.compiler", "com.sun.source.tree", true},
        {"jdk.compiler", "com.sun.tools.javac.util", false},
        {"java.desktop", "java.awt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.package);
        const std::vector<uint8_t> bytes = moduleDescriptor(QLatin1String(c.module));
        ASSERT_FALSE(bytes.empty());
        QSet<QString> exported;
        ASSERT_TRUE(readModuleExports(bytes.data(), bytes.size(), exported));
        EXPECT_EQ(c.exported, exported.contains(QLatin1String(c.package)));
    }
}

TEST(ModuleExportsTest, MalformedDescriptorsGiveNoExports)
{
    const std::vector<uint8_t> bytes = moduleDescriptor(QStringLiteral("java.base"));
    ASSERT_FALSE(bytes.empty());
    // Every truncation, and a class file that is no module descriptor.
    for (size_t size = 0; size < bytes.size(); size += 7) {
        // A new set for each cut length (0, 7, 14 and so on), so names left behind by a failed
        // parse would show: a failure must also leave the set empty.
        QSet<QString> exported;
        EXPECT_FALSE(readModuleExports(bytes.data(), size, exported)) << size;
        EXPECT_TRUE(exported.isEmpty()) << size;
    }
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    JarReader jar{String(fixtures::jdkHome() + QStringLiteral("/jmods/java.base.jmod"))};
    ASSERT_TRUE(jar.open());
    ASSERT_TRUE(jar.locateFile(String("classes/java/util/Map.class")));
    std::vector<uint8_t> plainClass;
    ASSERT_TRUE(jar.readCurrentEntry(plainClass));
    // Map.class is a well-formed class file without a Module attribute, so the parser has to
    // answer false, not true with an empty set.
    QSet<QString> exported;
    EXPECT_FALSE(readModuleExports(plainClass.data(), plainClass.size(), exported));
}

TEST(ModuleExportsTest, BootClassPathPackagesFollowTheirModules)
{
    ASSERT_TRUE(fixtures::ensureJdkBooted());
    SymbolsTable* index = getGlobalSymbolsDatabase().getCoreManager().getPackageIndex();
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // The flag is the reverse of an export: java.util is exported and so not hidden, while
    // jdk.internal.misc, exported to named modules only, counts as hidden.
    const std::pair<const char*, bool> cases[] = {
        {"java.util", false}, {"java.awt", false}, {"com.sun.source.tree", false},
        {"com.sun.tools.javac.util", true}, {"jdk.internal.misc", true},
    };
    for (const auto& [name, hidden] : cases) {
        PackageInfoRef package(index->get(String(name)));
        ASSERT_TRUE(package) << name;
        EXPECT_EQ(hidden, package->moduleHidden) << name;
    }
}

} // namespace
