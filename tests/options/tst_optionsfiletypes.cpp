/*
 * Drives the File Association and Ant pages of the options dialog inside the test process and
 * checks what they leave behind: the desktop's list of default programs, the bytes of the settings
 * file and the values in CGlobalSetting. The file type tests edit through SetItem, save with
 * accept or OnApply, then read the result back from outside the page. The AntHomeCheck tests need
 * no dialog; they call the static check on the installed Ant and on folders with small shell
 * scripts in its place. Those that need an installed Ant are skipped where there is none.
 */
#include "OptionsTestSupport.h"

#include "foundation/FileTypeAssociations.h"
#include "options/DlgOptionsAnt.h"
#include "options/DlgOptionsFileAssociation.h"
#include "shell/kit/PropertyGrid.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextStream>

namespace {

// An unreadable file gives an empty string, so a caller that looks for some text in it fails
// instead of passing unnoticed.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Makes the missing parent folders first, since QFile creates the file but not its folders. The
// ASSERT needs a void function, and when it fails it leaves only this helper, not the test that
// called it.
void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The sandbox is declared before the prompts, so it is set up first and torn down last. Both exist
// before a test body builds its first DlgOptions.
class FileTypePageTest : public ::testing::Test {
protected:
    DlgOptionsFileAssociation* fileTypes(DlgOptions& d)
    {
        return static_cast<DlgOptionsFileAssociation*>(d.pageAt(QStringLiteral("File Association")));
    }
    Qt::CheckState state(DlgOptions& d, const QString& name)
    {
        // The name must match a row of the list exactly: value(0) is a null pointer when nothing
        // is found, and it is used at once.
        return fileTypes(d)->typeList()->findItems(name, Qt::MatchExactly).value(0)->checkState();
    }
    FileTypeAssociations& fta() { return FileTypeAssociations::getInstance(); }

    OptionsSandbox sandbox;
    OptionPrompts prompts;
};

} // namespace

TEST_F(FileTypePageTest, TickingMakesTheProgramTheDefaultAndUntickingGivesTheBackupBack)
{
    const QString mime = fta().mimeTypeOf(QStringLiteral(".java"));
    ASSERT_FALSE(mime.isEmpty());
    // Another program is the default to begin with, so that there is an entry to back up when the
    // type is ticked and to give back when it is unticked.
    writeText(fta().mimeAppsListPath(), QStringLiteral("[Default Applications]\n%1=other-editor.desktop;\n").arg(mime));
    {
        // Each dialog lives in its own block. The second one is built after the first is gone, so
        // its tick must come from what was saved and not from a widget still around.
        DlgOptions d;
        EXPECT_EQ(state(d, QStringLiteral("Java Source Code")), Qt::Unchecked);
        ASSERT_TRUE(fileTypes(d)->SetItem(QStringLiteral("Java Source Code"), QStringLiteral("1")));
        d.accept();
    }
    EXPECT_TRUE(readText(fta().mimeAppsListPath()).contains(mime + QLatin1Char('=') + fta().desktopFileId(QStringLiteral("Edit"))));
    EXPECT_TRUE(fta().isAssociated(QStringLiteral(".java"), QStringLiteral("Edit")));
    {
        DlgOptions d;
        EXPECT_EQ(state(d, QStringLiteral("Java Source Code")), Qt::Checked);
        ASSERT_TRUE(fileTypes(d)->SetItem(QStringLiteral("Java Source Code"), QStringLiteral("0")));
        d.accept();
    }
    // Unticking must do more than remove the entry: the program that was the default before has to
    // be named again.
    EXPECT_TRUE(readText(fta().mimeAppsListPath()).contains(mime + QStringLiteral("=other-editor.desktop;")));
    EXPECT_FALSE(fta().isAssociated(QStringLiteral(".java"), QStringLiteral("Edit")));
}

TEST_F(FileTypePageTest, MixedTypeStaysAsItWas)
{
    // ".log" has a MIME type of its own; ".txt" and ".text" share text/plain.
    ASSERT_NE(fta().mimeTypeOf(QStringLiteral(".log")), fta().mimeTypeOf(QStringLiteral(".txt")));
    // Only one of the type's MIME types goes to this program, so the box can be neither ticked nor
    // empty.
    ASSERT_TRUE(fta().associate(QStringLiteral(".log"), QStringLiteral("Edit")));
    DlgOptions d;
    EXPECT_EQ(state(d, QStringLiteral("Plain Text Document")), Qt::PartiallyChecked);
    // Accepting without touching the box must not settle the mix either way: .log keeps its
    // program and .txt gains none.
    d.accept();
    EXPECT_TRUE(fta().isAssociated(QStringLiteral(".log"), QStringLiteral("Edit")));
    EXPECT_FALSE(fta().isAssociated(QStringLiteral(".txt"), QStringLiteral("Edit")));
}

TEST_F(FileTypePageTest, AnUnwritableListUnticksTheTypeAgain)
{
    // A folder in the list's place: nothing can write it, not even as root.
    QDir().mkpath(fta().mimeAppsListPath());
    DlgOptions d;
    // The edit itself succeeds even here. The failure appears only after accept, when the box is
    // found empty again.
    ASSERT_TRUE(fileTypes(d)->SetItem(QStringLiteral("Java Source Code"), QStringLiteral("1")));
    d.accept();
    EXPECT_EQ(d.lastSave(), DlgOptions::SaveResult::Saved) << "the page goes on and the element still lists the type";
    EXPECT_EQ(state(d, QStringLiteral("Java Source Code")), Qt::Unchecked);
}

TEST_F(FileTypePageTest, ExtensionBoxFollowsTheTypeAndTypedExtensionsGetTheirDots)
{
    DlgOptions d;
    DlgOptionsFileAssociation* p = fileTypes(d);
    struct Case {
        const char* name;
        bool readOnly;
        const char* text;
    } cases[] = {{"Quendrail Project File", true, ".cpj"}, {"Java Source Code", false, ".java"}};
    for (const Case& c : cases) {
        // The box shows the extensions of the current row, so each case selects its type before
        // reading it.
        p->typeList()->setCurrentItem(p->typeList()->findItems(QString::fromUtf8(c.name), Qt::MatchExactly).value(0));
        EXPECT_EQ(p->extensionEdit()->isReadOnly(), c.readOnly) << c.name;
        EXPECT_EQ(p->extensionEdit()->text(), QString::fromUtf8(c.text));
    }
    // Typed without dots on purpose. The list in memory gets them, as ".java" and ".jav", while
    // the settings file keeps the text as typed, "java;jav".
    ASSERT_TRUE(p->SetItem(QStringLiteral("Java Source Code/extensions"), QStringLiteral("java;jav")));
    d.OnApply();
    AdmFileType* t = nullptr;
    for (const auto& type : CGlobalSetting::getInstance()->fileTypes().types())
        if (type->getName() == QLatin1String("Java Source Code"))
            t = type.get();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->extensionList(), (QStringList{".java", ".jav"}));
    EXPECT_TRUE(sandbox.fileBytes().contains("extensions=\"java;jav\""));
}

// --- the Ant page's check of the chosen Ant ---

TEST(AntHomeCheck, TheInstalledAntAndFoldersThatAreNoAnt)
{
    const QString installed = DlgOptionsAnt::DefaultAntHome();
    if (!QFileInfo(installed + QStringLiteral("/bin/ant")).isExecutable())
        GTEST_SKIP() << "no Ant on PATH";
    EXPECT_TRUE(DlgOptionsAnt::CheckAntHome(installed).startsWith(QLatin1String("Ant version: Apache Ant(TM) version ")))
        << qPrintable(DlgOptionsAnt::CheckAntHome(installed));

    QTemporaryDir dir;
    const QString empty = dir.path() + QStringLiteral("/empty");
    QDir().mkpath(empty);
    const QString failing = dir.path() + QStringLiteral("/failing");
    // The two scripts separate the two conditions of the check. This one prints a proper version
    // line but exits with 1; the chatty one exits with 0 but prints no version. Neither may pass,
    // so both the output and the exit code count.
    writeText(failing + QStringLiteral("/bin/ant"), QStringLiteral("#!/bin/sh\necho \"Apache Ant(TM) version 9\"\nexit 1\n"));
    // Without the execute right the script could not be started, and the case would fail for that
    // reason instead of its exit code.
    QFile::setPermissions(failing + QStringLiteral("/bin/ant"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString chatty = dir.path() + QStringLiteral("/chatty");
    writeText(chatty + QStringLiteral("/bin/ant"), QStringLiteral("#!/bin/sh\necho Buildfile: build.xml does not exist!\nexit 0\n"));
    QFile::setPermissions(chatty + QStringLiteral("/bin/ant"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Besides the scripts, the loop covers a folder without bin/ant and an empty path.
    for (const QString& home : {empty, failing, chatty, QString()})
        EXPECT_EQ(DlgOptionsAnt::CheckAntHome(home), QStringLiteral("Invalid ant home path.")) << qPrintable(home);
}

TEST(AntHomeCheck, ABuildFileInTheCurrentFolderIsNotRun)
{
    const QString installed = DlgOptionsAnt::DefaultAntHome();
    if (!QFileInfo(installed + QStringLiteral("/bin/ant")).isExecutable())
        GTEST_SKIP() << "no Ant on PATH";
    QTemporaryDir dir;
    const QString marker = dir.path() + QStringLiteral("/built");
    // The default target touches the marker, so the marker exists only if Ant has really run this
    // build file.
    writeText(dir.path() + QStringLiteral("/build.xml"),
              QStringLiteral("<project default=\"t\"><target name=\"t\"><touch file=\"%1\"/></target></project>\n").arg(marker));
    const QString old = QDir::currentPath();
    // The current folder belongs to the whole process. It is put back before the expectations and
    // before the scratch folder is removed, so later tests start where they should.
    QDir::setCurrent(dir.path());
    const QString result = DlgOptionsAnt::CheckAntHome(installed);
    QDir::setCurrent(old);
    EXPECT_TRUE(result.startsWith(QLatin1String("Ant version: ")));
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(AntPage, UseDefaultShowsTheAntOnPathReadOnlyAndSavesAnEmptyHome)
{
    OptionsSandbox sandbox;
    OptionPrompts prompts;
    // These values are set before the dialog is built, since the page is expected to show them
    // from the start: an editable folder that holds no Ant.
    CGlobalSetting::getInstance()->useDefaultAnt = false;
    CGlobalSetting::getInstance()->antHome = QStringLiteral("/nowhere");
    DlgOptions d;
    PropertyGrid* g = d.pageAt(QStringLiteral("Ant"))->findChild<PropertyGrid*>();
    EXPECT_FALSE(g->isReadOnly(QStringLiteral("Ant Home")));
    EXPECT_EQ(g->itemDescription(QStringLiteral("Ant Home")), QStringLiteral("Invalid ant home path."));
    ASSERT_TRUE(d.pageAt(QStringLiteral("Ant"))->SetItem(QStringLiteral("Use Default"), QStringLiteral("1")));
    EXPECT_TRUE(g->isReadOnly(QStringLiteral("Ant Home")));
    EXPECT_EQ(g->text(QStringLiteral("Ant Home")), DlgOptionsAnt::DefaultAntHome());
    if (QFileInfo(DlgOptionsAnt::DefaultAntHome() + QStringLiteral("/bin/ant")).isExecutable())
        EXPECT_TRUE(QTest::qWaitFor([&] { return g->itemDescription(QStringLiteral("Ant Home")).startsWith(QLatin1String("Ant version: ")); },
                                    15000))
            << "the check runs without holding the dialog up, and its result becomes the description";
    d.accept();
    // Memory and file differ by design: the setting holds the folder that was found, while the
    // file stores the flag with an empty home.
    EXPECT_EQ(CGlobalSetting::getInstance()->antHome, DlgOptionsAnt::DefaultAntHome());
    EXPECT_TRUE(sandbox.fileBytes().contains("<Ant useDefaultAnt=\"1\" antHome=\"\""));
    ASSERT_TRUE(d.pageAt(QStringLiteral("Ant"))->SetItem(QStringLiteral("Use Default"), QStringLiteral("0")));
    EXPECT_FALSE(g->isReadOnly(QStringLiteral("Ant Home")));
    EXPECT_EQ(g->text(QStringLiteral("Ant Home")), DlgOptionsAnt::DefaultAntHome()) << "the folder stays";
}
