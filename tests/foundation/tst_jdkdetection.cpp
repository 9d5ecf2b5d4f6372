/*
 * Checks the search for JDK homes and the lookup of a home's class library, using fake homes in
 * temporary folders and, where present, a real JDK 17. The Find functions append to the caller's
 * list, so several tests pass the same list again to show that a known home is not repeated. With
 * true as the last argument, the folder and path searches are expected to stop at the first home.
 * Checks that need the real JDK are skipped or bypassed when it is absent.
 */
#include "foundation/JdkDetection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kJdk17 = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

// A fake JDK home with an executable bin/javac.
QString makeFakeJdk(const QString& parent, const QString& name)
{
    const QString home = parent + QLatin1Char('/') + name;
    // mkpath also creates the missing parents, so callers may name a parent folder that does not
    // exist yet.
    QDir().mkpath(home + QStringLiteral("/bin"));
    QFile javac(home + QStringLiteral("/bin/javac"));
    javac.open(QIODevice::WriteOnly);
    javac.write("#!/bin/sh\n");
    javac.close();
    // A newly written file normally has no execute permission, so it is granted in a separate
    // step.
    javac.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return home;
}

} // namespace

TEST(JdkDetection, FindsThisMachinesJdk17ThroughThePathAndItsLinks)
{
    if (!QFileInfo(kJdk17 + QStringLiteral("/bin/javac")).exists())
        GTEST_SKIP() << "no JDK 17 installed here";
    QStringList homes;
    // /usr/bin/javac is a link chain through the alternatives system to the JDK's bin folder.
    FindJdkOnPathValue(homes, QStringLiteral("/nonexistent:/usr/bin"), false);
    ASSERT_FALSE(homes.isEmpty());
    // Both sides are made canonical, so a link anywhere in either path does not matter.
    EXPECT_EQ(QFileInfo(homes.first()).canonicalFilePath(), QFileInfo(kJdk17).canonicalFilePath());
    FindJdkOnPath(homes, true);
    EXPECT_EQ(homes.size(), 1) << "a home already listed is not added again";
}

TEST(JdkDetection, FindsInstalledJdksOnceEach)
{
    QStringList homes;
    FindInstalledJdks(homes, false);
    if (QFileInfo(kJdk17 + QStringLiteral("/bin/javac")).exists())
        EXPECT_TRUE(homes.contains(QFileInfo(kJdk17).canonicalFilePath())) << homes.join(' ').toStdString();
    const int found = homes.size();
    FindInstalledJdks(homes, false);
    EXPECT_EQ(homes.size(), found) << "a second search adds nothing";
}

TEST(JdkDetection, FakeInstallationsAndPathEntries)
{
    QTemporaryDir tmp;
    const QString a = makeFakeJdk(tmp.path() + QStringLiteral("/jvm"), QStringLiteral("jdk-a"));
    const QString b = makeFakeJdk(tmp.path() + QStringLiteral("/jvm"), QStringLiteral("jdk-b"));
    // This folder has a bin but no javac, so neither kind of search may accept it.
    QDir().mkpath(tmp.path() + QStringLiteral("/jvm/not-a-jdk/bin"));
    QFile::link(a, tmp.path() + QStringLiteral("/jvm/default-java")); // a link to a home already found

    QStringList homes;
    FindJdksInFolders(homes, {tmp.path() + QStringLiteral("/jvm")}, false);
    // Comparing the whole list covers three things: default-java resolves to jdk-a and adds no
    // third entry, not-a-jdk is left out, and the homes come back as canonical paths.
    EXPECT_EQ(homes, (QStringList{QFileInfo(a).canonicalFilePath(), QFileInfo(b).canonicalFilePath()}));

    QStringList first;
    FindJdksInFolders(first, {tmp.path() + QStringLiteral("/jvm")}, true);
    EXPECT_EQ(first.size(), 1);

    QStringList onPath;
    // The value has the form "b/bin/::a/bin", with a trailing slash and an empty entry to get
    // past. Both homes are valid, but b comes first and the search stops there.
    FindJdkOnPathValue(onPath, b + QStringLiteral("/bin/::") + a + QStringLiteral("/bin"), true);
    EXPECT_EQ(onPath, QStringList{QFileInfo(b).canonicalFilePath()});
    QStringList none;
    FindJdkOnPathValue(none, tmp.path() + QStringLiteral("/jvm/not-a-jdk/bin"), false);
    EXPECT_TRUE(none.isEmpty());
}

TEST(JdkDetection, ClassLibraryIsRtJarElseTheJmods)
{
    QTemporaryDir tmp;
    const QString old = makeFakeJdk(tmp.path(), QStringLiteral("old"));
    QDir().mkpath(old + QStringLiteral("/lib"));
    // The temporary QFile creates an empty file and closes it at the end of the statement. An
    // empty rt.jar is enough here, so its contents play no part in the result.
    QFile(old + QStringLiteral("/lib/rt.jar")).open(QIODevice::WriteOnly);
    EXPECT_EQ(JdkClassLibrary(old), QStringList{old + QStringLiteral("/lib/rt.jar")});
    EXPECT_TRUE(JdkClassLibrary(tmp.path() + QStringLiteral("/none")).isEmpty());

    // The skip leaves the test here, after the rt.jar and missing-home checks have already run on
    // any machine.
    if (!QFileInfo(kJdk17 + QStringLiteral("/jmods")).isDir())
        GTEST_SKIP() << "no JDK 17 jmods here";
    const QStringList jmods = JdkClassLibrary(kJdk17);
    EXPECT_TRUE(jmods.contains(kJdk17 + QStringLiteral("/jmods/java.base.jmod")));
    for (const QString& m : jmods)
        EXPECT_TRUE(m.endsWith(QStringLiteral(".jmod")));
}
