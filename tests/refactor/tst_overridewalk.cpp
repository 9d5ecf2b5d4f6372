// The family of a method reaches every class that inherits it, whatever order the walk meets the
// classes in: an interface first met on the way up from one of its implementers (Resolved, through
// Mux, reaches Style before Mutable's walk has finished) still passes the family on to its other
// implementers (Named). Each change goes through the jrefactor tool: javac compiles it, java
// prints what it printed, undo restores every byte.

#include "JRefactorRun.h"
#include "JavaFixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

class OverrideWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(jrefactor::toolPath()));
        const QString from = QStringLiteral(QUENDRAIL_TEST_DATA "/families/app");
        QDir().mkpath(dir.filePath(QStringLiteral("app")));
        for (const QString& file : QDir(from).entryList(QDir::Files)) {
            const QString to = dir.filePath(QStringLiteral("app/") + file);
            ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + file, to));
            QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            sources << QStringLiteral("app/") + file;
        }
        original = files();
    }

    std::map<QString, QByteArray> files() const { return javafixture::files(dir.filePath(QStringLiteral("app"))); }
    QByteArray compileAndRun()
    {
        return javafixture::compileAndRun(dir.filePath(QStringLiteral("app")), dir.filePath(QStringLiteral("classes")), QStringLiteral("app.Main"));
    }

    QTemporaryDir dir;
    QStringList sources;
    std::map<QString, QByteArray> original;
};

} // namespace

TEST_F(OverrideWalkTest, AnInterfaceMetOnTheWayUpPassesTheFamilyOnToItsImplementers)
{
    struct Row
    {
        const char* arguments;
        const char* named; // in Named.java afterwards
    };
    const Row rows[] = {
        {"--rename app/Element.java:7:17 up", "public Attr up()"},
        {"--signature app/Element.java:7:17 --params '+int depth=0'", "public Attr parent(int depth)"},
    };
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        int exitCode = -1;
        const QString output = jrefactor::run(dir.path(), QStringLiteral("--apply ") + QLatin1String(row.arguments), sources, &exitCode);
        ASSERT_EQ(0, exitCode) << output.toStdString();
        EXPECT_TRUE(files()[QStringLiteral("Named.java")].contains(row.named)) << files()[QStringLiteral("Named.java")].toStdString();
        EXPECT_EQ(before, compileAndRun());
        jrefactor::run(dir.path(), QStringLiteral("--undo"), sources, &exitCode);
        EXPECT_EQ(0, exitCode);
        EXPECT_EQ(original, files());
    }
}
