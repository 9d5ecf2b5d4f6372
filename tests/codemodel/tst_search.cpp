// classdump's name search over this JDK's boot class path and a jar built with javac and jar.

#include "CodeModelFixtures.h"

#include <QProcess>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {

// Runs the built classdump program as a separate process and checks what its name search prints.
// runClassdump requires a zero exit within three minutes and returns the non-empty output lines;
// namesOf takes those lines, splits the closing summary from the names and checks one against the
// other. The test compiles one small class into a jar, then asks for an exact name over the JDK
// alone and for a caseless fragment and a prefix over JDK and jar together.
QStringList runClassdump(const QStringList& arguments)
{
    TestProcess process;
    process.start(QStringLiteral(QUENDRAIL_BIN_DIR "/classdump"), arguments);
    EXPECT_TRUE(process.waitForFinished(180000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The names before the closing "found=N ms=N" line, checking that N matches them.
QStringList namesOf(const QStringList& lines)
{
    EXPECT_FALSE(lines.isEmpty());
    // EXPECT_FALSE records the failure and carries on, so this return is what keeps last() from
    // being called on an empty list.
    if (lines.isEmpty())
        return {};
    const QString last = lines.last();
    EXPECT_TRUE(last.startsWith(QLatin1String("found="))) << last.toStdString();
    const QStringList names = lines.mid(0, lines.size() - 1);
    // Three names must be closed by "found=3 ms=...": section 0 of the last line is compared with
    // the number of lines above it.
    EXPECT_EQ(last.section(QLatin1Char(' '), 0, 0), QStringLiteral("found=%1").arg(names.size()));
    EXPECT_TRUE(last.section(QLatin1Char(' '), 1, 1).startsWith(QLatin1String("ms=")));
    return names;
}

TEST(ClassdumpSearchTest, FindsHashMapExactlyAndByCaselessContainment)
{
    QTemporaryDir dir;
    QString messages;
    ASSERT_TRUE(fixtures::compileSources(dir.path(), {{QStringLiteral("z/HashMapper.java"), "package z; public class HashMapper { public int hashMapSize; }"}},
                                         &messages))
        << messages.toStdString();
    const QString jar = dir.path() + QStringLiteral("/z.jar");
    ASSERT_TRUE(fixtures::makeJar(jar, dir.path() + QStringLiteral("/classes"), {QStringLiteral("z")}));
    const QString jdk = fixtures::jdkHome();

    const QStringList exact = namesOf(runClassdump({QStringLiteral("--jdk"), jdk, QStringLiteral("--find"), QStringLiteral("HashMap")}));
    EXPECT_EQ(exact, QStringList{QStringLiteral("java.util.HashMap")});

    const QStringList contains = namesOf(runClassdump({QStringLiteral("--jdk"), jdk, QStringLiteral("--cp"), jar, QStringLiteral("--search"),
                                                       QStringLiteral("HASHMAP"), QStringLiteral("--contains"), QStringLiteral("--ignore-case")}));
    for (const char* name : {"java.util.HashMap", "java.util.LinkedHashMap", "java.util.concurrent.ConcurrentHashMap", "z.HashMapper"})
        EXPECT_TRUE(contains.contains(QLatin1String(name))) << name;
    // Members enter the index when their class is read: the jar's field is not listed yet.
    EXPECT_FALSE(contains.contains(QStringLiteral("z.HashMapper.hashMapSize")));
    // Just the text after the last dot has to hold the fragment, so a hit that came from a package
    // name alone would fail here.
    for (const QString& name : contains)
        EXPECT_TRUE(name.section(QLatin1Char('.'), -1).contains(QLatin1String("hashmap"), Qt::CaseInsensitive)) << name.toStdString();

    const QStringList prefix = namesOf(runClassdump({QStringLiteral("--jdk"), jdk, QStringLiteral("--cp"), jar, QStringLiteral("--search"),
                                                     QStringLiteral("HashMapp"), QStringLiteral("--prefix")}));
    // HashMapp is one letter longer than HashMap, so java.util.HashMap drops out and the jar's
    // class is the single answer.
    EXPECT_EQ(prefix, QStringList{QStringLiteral("z.HashMapper")});
}

} // namespace
