/*
 * Fills the Ant outline from small build files and compares the top-level texts of its tree with
 * the expected target names, or with the message shown when a file cannot be read. A test hands
 * the view its file with setFile, then calls Reload to build the tree, and sorts or refreshes it
 * through runCommand. The text comes from a temporary folder or from OpenText, which plays an open
 * editor. The file, the editors and the services are declared before the view that uses them, so
 * they outlive it.
 */
#include "assist/ui/OutlineEditors.h"
#include "assist/ui/OutlineHost.h"
#include "assist/ui/OutlineTreeText.h"
#include "assist/ui/PanAntView.h"
#include "project/AdmFile.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "support/TrickyXml.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A failed ASSERT leaves only this function, not the test that called it, which goes on with
// whatever is on disk.
void writeFile(const QString& path, const QByteArray& text)
{
    // The file closes when the function returns, so the view reads the complete text afterwards.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Gives the first column in the order of the tree, so a comparison checks the sorting as well as
// the names.
QStringList rootTexts(const PanAntView& view)
{
    QStringList texts;
    for (int i = 0; i < view.tree()->topLevelItemCount(); ++i)
        texts << view.tree()->topLevelItem(i)->text(0);
    return texts;
}

struct AntCase
{
    const char* name;
    const char* xml;
    // The rows of the tree from top to bottom; the message counts as a row, and an empty list
    // means an empty tree.
    QStringList expected;
};

const QString kNoBuildXml = QStringLiteral("(No valid build.xml found.)");

class AntViewTableTest : public ::testing::TestWithParam<AntCase>
{
};

// From the first target on only targets are read; a target without a name still fails.
TEST_P(AntViewTableTest, ListsTheTargets)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/build.xml");
    writeFile(path, GetParam().xml);
    AdmFile file(nullptr, AdmFile::Outside);
    file.setFileName(path);
    PanAntView view(OutlineServices::quiet());
    view.setFile(&file);
    view.Reload();
    EXPECT_EQ(rootTexts(view), GetParam().expected);
}

// In target_without_name the target init is already listed when the nameless one stops the
// reading, so the message follows it and late is never reached. A project without targets is valid
// and shows no message. The names of the rows become test names, for which GoogleTest takes only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BuildFiles, AntViewTableTest,
    ::testing::Values(
        AntCase{"properties_between_targets",
                "<project name=\"p\"><property name=\"a\" value=\"1\"/><target name=\"init\"/>"
                "<property name=\"b\" value=\"2\"/><target name=\"compile\"/></project>",
                {QStringLiteral("init"), QStringLiteral("compile")}},
        AntCase{"path_without_name_between_targets",
                "<project><target name=\"init\"/><path id=\"cp\"/><taskdef resource=\"x\"/><target name=\"compile\"/></project>",
                {QStringLiteral("init"), QStringLiteral("compile")}},
        AntCase{"target_without_name", "<project><target name=\"init\"/><target/><target name=\"late\"/></project>",
                {QStringLiteral("init"), kNoBuildXml}},
        AntCase{"no_targets", "<project><property name=\"a\" value=\"1\"/></project>", {}},
        AntCase{"no_project", "<other><target name=\"x\"/></other>", {kNoBuildXml}},
        AntCase{"not_xml", "<project><target name=\"x\">", {kNoBuildXml}}),
    [](const ::testing::TestParamInfo<AntCase>& info) { return std::string(info.param.name); });

TEST(AntViewTest, AMissingFileShowsTheMessage)
{
    AdmFile file(nullptr, AdmFile::Outside);
    // The path does not exist, so opening the file is what fails here, not reading its XML.
    file.setFileName(QStringLiteral("/nonexistent/build.xml"));
    PanAntView view(OutlineServices::quiet());
    view.setFile(&file);
    view.Reload();
    EXPECT_EQ(rootTexts(view), QStringList{kNoBuildXml});
    // The message row carries no image, which -1 stands for.
    EXPECT_EQ(OutlineTreeText::imageOf(view.tree()->topLevelItem(0)), -1);
}

// Sorting by location after sorting by name gives the file order back.
TEST(AntViewTest, SortsByNameAndByLocation)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/build.xml");
    // Each target has a line of its own, so its line number gives the order of the file: zeta 2,
    // Alpha 3, mid 4.
    writeFile(path, "<project>\n<target name=\"zeta\"/>\n<target name=\"Alpha\"/>\n<target name=\"mid\"/>\n</project>\n");
    AdmFile file(nullptr, AdmFile::Outside);
    file.setFileName(path);
    PanAntView view(OutlineServices::quiet());
    view.setFile(&file);
    view.Reload();
    ASSERT_TRUE(view.runCommand(AntViewIds::CmdSortByName));
    EXPECT_EQ(rootTexts(view), (QStringList{"Alpha", "mid", "zeta"}));
    ASSERT_TRUE(view.runCommand(AntViewIds::CmdSortByLocation));
    EXPECT_EQ(rootTexts(view), (QStringList{"zeta", "Alpha", "mid"}));
    // Item 1 is Alpha again, and its line is still 3, so sorting has moved the items without
    // losing their places in the file.
    EXPECT_EQ(view.targetOf(view.tree()->topLevelItem(1))->line, 3);
}

// The text of an open editor is what Refresh shows.
class OpenText : public OutlineEditors
{
public:
    QString path;
    QString text;
    // For a path that is not open the result is a null string, and the view then shows what is on
    // disk.
    QString openDocumentText(const QString& p) const override { return p == path ? text : QString(); }
};

TEST(AntViewTest, RefreshShowsTheUnsavedEditorText)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/build.xml");
    writeFile(path, "<project><target name=\"old\"/></project>");
    AdmFile file(nullptr, AdmFile::Outside);
    file.setFileName(path);
    OpenText editors;
    OutlineServices services;
    services.editors = &editors;
    PanAntView view(services);
    view.setFile(&file);
    view.Reload();
    EXPECT_EQ(rootTexts(view), QStringList{"old"});
    // The editor gets its path only now, so the first Reload found no open text and read "old"
    // from disk.
    editors.path = path;
    editors.text = QStringLiteral("<project><target name=\"edited\"/><target name=\"second\"/></project>");
    // The file on disk still holds "old", so the new names can only come from the editor.
    ASSERT_TRUE(view.runCommand(AntViewIds::CmdRefresh));
    EXPECT_EQ(rootTexts(view), (QStringList{"edited", "second"}));
}

// Focus reloads after an outside save, and not again without a change.
TEST(AntViewTest, FocusReloadsOnlyAfterAnOutsideSave)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/build.xml");
    writeFile(path, "<project><target name=\"first\"/></project>");
    AdmFile file(nullptr, AdmFile::Outside);
    file.setFileName(path);
    // Starts at the file's own modification time in whole seconds, so the first load counts as no
    // older than the file.
    qint64 clock = QFileInfo(path).lastModified().toSecsSinceEpoch();
    int loads = 0;
    PanAntView view(OutlineServices::quiet());
    // The view asks the clock as it loads, so counting the calls counts the loads. The first
    // ASSERT on loads confirms that setFile and Reload together ask once.
    view.setClock([&] {
        ++loads;
        return clock;
    });
    view.setFile(&file);
    view.Reload();
    ASSERT_EQ(loads, 1);
    view.checkForChange();
    EXPECT_EQ(loads, 1) << "unchanged file: no reload";
    writeFile(path, "<project><target name=\"saved\"/></project>");
    {
        // Opened without truncating, so the text just written stays; Qt can set the time only on
        // an open file.
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
        // The save would otherwise fall in the same second as the first load and could not be told
        // from it. Ten seconds ahead makes the change plain without waiting.
        ASSERT_TRUE(saved.setFileTime(QDateTime::fromSecsSinceEpoch(clock + 10), QFileDevice::FileModificationTime));
    }
    view.checkForChange();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(rootTexts(view), QStringList{"saved"});
    // The clock catches up with the file's new time. Without this the next load would still carry
    // a time before the save, and the file would go on looking newer.
    clock += 10;
    view.Reload();
    // The count so far is the baseline, so the check does not depend on how many loads came
    // before.
    const int before = loads;
    view.checkForChange();
    EXPECT_EQ(loads, before) << "a second focus without a change does not reload";
}

} // namespace

// A build file of the table, on disk or as the text of its open editor, shows the message of a
// build file that cannot be read, without a crash.
TEST(AntViewTest, BuildFilesThatHideTheirNestingShowTheMessage)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/build.xml");
    for (const TrickyXml& c : trickyXmlTable("project", "name=\"p\"")) {
        // Each row runs twice with a new file and view, so nothing carries over from one way of
        // reading to the other.
        for (const bool inEditor : {false, true}) {
            SCOPED_TRACE((c.name + (inEditor ? QStringLiteral(" in the editor") : QStringLiteral(" on disk"))).toStdString());
            // In the editor pass the disk holds a valid file with the target saved. Seeing the
            // message then shows that the editor's text was read and that the view did not fall
            // back to the file.
            writeFile(path, inEditor ? QByteArray("<project><target name=\"saved\"/></project>") : c.bytes);
            AdmFile file(nullptr, AdmFile::Outside);
            file.setFileName(path);
            OpenText editors;
            // Without a path the editors answer with a null string, so the disk pass goes through
            // the same services but reads the file.
            if (inEditor) {
                editors.path = path;
                editors.text = QString::fromUtf8(c.bytes);
            }
            OutlineServices services;
            services.editors = &editors;
            PanAntView view(services);
            view.setFile(&file);
            view.Reload();
            EXPECT_EQ(rootTexts(view), QStringList{kNoBuildXml});
        }
    }
}
