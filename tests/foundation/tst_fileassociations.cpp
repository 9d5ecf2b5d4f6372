/*
 * Checks how file extensions are tied to the program on a freedesktop system: which MIME type,
 * desktop entry and default application are written, and how they are taken back. Each test points
 * the XDG folders at a temporary directory, calls associate() or unassociate(), and then reads the
 * resulting files as plain bytes. All tests share one FileTypeAssociations instance, so its
 * program path and the environment are reset after each.
 */
#include "foundation/FileTypeAssociations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps the user's own associations out of reach by moving both XDG folders before a test body
// runs.
class FileAssociationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/config")).toUtf8());
        // The blank in this path is deliberate, as the Exec line must quote it.
        fta().setProgramPath(QStringLiteral("/opt/Quendrail IDE/quendrail"));
    }
    void TearDown() override
    {
        fta().setProgramPath(QString());
        restore("XDG_DATA_HOME", oldData);
        restore("XDG_CONFIG_HOME", oldConfig);
    }
    static void restore(const char* name, const QByteArray& value)
    {
        // qgetenv() gives a null array for a variable that was not set, which differs from an
        // empty value. Such a variable is removed again rather than left behind as empty.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    FileTypeAssociations& fta() { return FileTypeAssociations::getInstance(); }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeMimeApps(const QByteArray& bytes)
    {
        // The temporary directory starts out empty and QFile doesn't create folders, so the open
        // below would fail without this.
        QDir().mkpath(tmp.path() + QStringLiteral("/config"));
        QFile f(fta().mimeAppsListPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir tmp;
    QByteArray oldData, oldConfig;
};

} // namespace

TEST_F(FileAssociationsTest, OwnExtensionGetsAMimeTypeADesktopEntryAndTheDefault)
{
    EXPECT_FALSE(fta().isAssociated(QStringLiteral(".cws"), QStringLiteral("Open")));
    ASSERT_TRUE(fta().associate(QStringLiteral(".cws"), QStringLiteral("Open"))) << fta().lastError().toStdString();
    EXPECT_TRUE(fta().isAssociated(QStringLiteral(".cws"), QStringLiteral("Open")));
    // The verb counts as well as the extension: being the default for "Open" says nothing about
    // "Edit".
    EXPECT_FALSE(fta().isAssociated(QStringLiteral(".cws"), QStringLiteral("Edit")));
    const QString mime = fta().mimeTypeOf(QStringLiteral(".cws"));
    EXPECT_EQ(mime, QStringLiteral("application/x-razazediv-cws"));
    EXPECT_TRUE(read(fta().mimePackagePath()).contains("<glob pattern=\"*.cws\"/>"));
    const QByteArray desktop = read(fta().applicationsFolder() + QLatin1Char('/') + fta().desktopFileId(QStringLiteral("Open")));
    EXPECT_TRUE(desktop.contains("Exec=\"/opt/Quendrail IDE/quendrail\" %f")) << "a program path with blanks is quoted";
    EXPECT_TRUE(read(fta().mimeAppsListPath()).contains("application/x-razazediv-cws=RAZazEdiv.File-open.desktop;"));

    ASSERT_TRUE(fta().unassociate(QStringLiteral(".cws")));
    EXPECT_FALSE(fta().isAssociated(QStringLiteral(".cws"), QStringLiteral("Open")));
    EXPECT_FALSE(read(fta().mimeAppsListPath()).contains("x-razazediv-cws"));
}

TEST_F(FileAssociationsTest, ReplacedDefaultIsKeptOnceAndGivenBack)
{
    const QString mime = fta().mimeTypeOf(QStringLiteral(".java"));
    if (mime.isEmpty())
        GTEST_SKIP() << "the MIME database does not know .java here";
    // The lists hold an unrelated section and an unrelated type besides the default to be
    // replaced, to show that both survive the rewriting.
    writeMimeApps(("[Added Associations]\nx/y=other.desktop;\n\n[Default Applications]\n" + mime +
                   "=gedit.desktop;\ntext/plain=gedit.desktop;\n")
                      .toUtf8());
    ASSERT_TRUE(fta().associate(QStringLiteral(".java"), QStringLiteral("Edit")));
    // By now the current default is the program's own entry. Were the second call to back that up,
    // the user's first choice would be lost.
    ASSERT_TRUE(fta().associate(QStringLiteral(".java"), QStringLiteral("Edit")));
    EXPECT_TRUE(fta().isAssociated(QStringLiteral(".java"), QStringLiteral("Edit")));
    EXPECT_TRUE(read(fta().backupListPath()).contains((mime + "=gedit.desktop;").toUtf8()))
        << "the first default is the backup; associating again keeps it";
    ASSERT_TRUE(fta().unassociate(QStringLiteral(".java")));
    const QByteArray apps = read(fta().mimeAppsListPath());
    EXPECT_TRUE(apps.contains((mime + "=gedit.desktop;").toUtf8()));
    EXPECT_TRUE(apps.contains("[Added Associations]\nx/y=other.desktop;"));
    EXPECT_TRUE(apps.contains("text/plain=gedit.desktop;"));
    // Once the old default is given back, its backup entry must go.
    EXPECT_FALSE(read(fta().backupListPath()).contains(mime.toUtf8()));
}

TEST_F(FileAssociationsTest, AnotherProgramsDefaultIsNotOurs)
{
    // The type is the program's own, but its default is another desktop entry, so the test turns
    // on the entry and not on the type.
    writeMimeApps("[Default Applications]\napplication/x-razazediv-cpj=other.desktop;\n");
    EXPECT_FALSE(fta().isAssociated(QStringLiteral(".cpj"), QStringLiteral("Open")));
    EXPECT_FALSE(fta().unassociate(QStringLiteral(".cpj")));
    // An extension that was never associated gives false too, as there is nothing to undo.
    EXPECT_FALSE(fta().unassociate(QStringLiteral(".neverseen")));
}
