/*
 * Checks the rows the properties pane shows for the tree's nodes and what editing a row does on
 * disk. The fixture connects a properties pane to the loaded project pane; rowsOf finds a node by
 * its text, has the project pane show it and turns the grid into text for comparison. Other tests
 * hand an object or a document straight to the properties pane, without the tree. Edits go through
 * the grid by row caption, and their results are read from the file system, the tree, the grid and
 * the recorded prompts.
 */
#include "ProjectUiFixture.h"

#include "projectui/PanProperties.h"
#include "shell/kit/PropertyGrid.h"

#include "project/AdmFile.h"
#include "project/AdmGroup.h"
#include "project/AdmJspProject.h"
#include "project/AdmServer.h"
#include "project/CGlobalSetting.h"
#include "project/AdmSource.h"

namespace {

class PropertiesTest : public LoadedPaneTest {
protected:
    void SetUp() override
    {
        // The base has to run first, because it provides the pane that the properties pane is
        // attached to.
        LoadedPaneTest::SetUp();
        properties = std::make_unique<PanProperties>();
        // The project pane gets only a raw pointer; the fixture keeps ownership.
        pane->setPropertiesPane(properties.get());
    }
    // The rows of the node shown for a tree text, one "category/caption=value[ro]" a line.
    QString rowsOf(const QString& itemText)
    {
        ProjectTreeItem* item = findItem(pane->tree(), itemText);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the null item is caught by the return below.
        EXPECT_NE(item, nullptr) << itemText.toStdString();
        if (!item)
            return {};
        pane->ShowItemProperties(item);
        return rowsText();
    }
    QString rowsText() const
    {
        // The placeholder is told apart from a grid without rows, which would give an empty text.
        if (properties->placeholderShown())
            return "(placeholder)";
        QString out;
        // Only editable rows carry a mark, " [edit]"; read-only rows end after the value. The
        // workspace name thus reads "General/Workspace Name=ws [edit]", while its path has no
        // mark.
        for (const auto& r : properties->grid()->rows())
            out += r.category + "/" + r.caption + "=" + r.value + (r.readOnly ? "" : " [edit]") + "\n";
        return out.replace(fixture.root, "ROOT");
    }
    QString fileTime(const QString& path) const
    {
        // Read from the disk at the time of the check and put in the format of the grid, since the
        // fixture file's time is not known in advance.
        return QFileInfo(path).lastModified().toString("dd-MM-yy HH:mm:ss");
    }

    std::unique_ptr<PanProperties> properties;
};

TEST_F(PropertiesTest, RowsOfEveryNodeKind)
{
    const QString main = fixture.root + "/App/src/com/acme/Main.java";
    const struct {
        const char* item;
        QString rows;
    } table[] = {
        { "Workspace ws", "General/Workspace Name=ws [edit]\nGeneral/Workspace Path=ROOT/ws.cws\nGeneral/Modified=No\n" },
        { "Project App",
          "General/Project Name=App\nGeneral/Project Path=ROOT/App/App.cpj\nGeneral/Project Type=Java Application\n"
          "General/Output Path for Classes=ROOT/App/output/classes\nGeneral/Output Path for JARs=ROOT/App/output/lib\n"
          "General/JDK Profile=\nGeneral/Validity=Valid\nGeneral/Modified=No\n"
          "Source/Source Path 1 :=ROOT/App/src\nSource/Source Path 2 :=ROOT/App/test\n"
          "Libraries/Classpath 1 :=ROOT/App/libs/a.jar\nLibraries/Classpath 2 :=ROOT/App/libs/classes\n" },
        { "Project NoJavac",
          "General/Project Name=NoJavac\nGeneral/Project Path=ROOT/NoJavac/NoJavac.cpj\nGeneral/Project Type=Java Application\n"
          "General/Validity=Broken\n" },
        { "Project Apt", "" },
        { "Source ./nowhere", "General/Source Path=ROOT/Gone/nowhere\nGeneral/Validity=Invalid\n" },
        { "acme", "General/Folder Name=acme [edit]\nGeneral/Folder Path=ROOT/App/src/com/acme\n" },
        { "Output ", "" },
        { "classes", "General/Folder Name=classes\nGeneral/Folder Path=ROOT/App/output/classes\n" },
        { "ROOT/App/libs/a.jar", "General/Classpath=ROOT/App/libs/a.jar\nGeneral/Validity=Valid\n" },
        { "ROOT/App/libs/classes", "General/Classpath=ROOT/App/libs/classes\nGeneral/Validity=Broken\n" },
        { "Main.java",
          "General/File Name=Main.java [edit]\nGeneral/File Path=ROOT/App/src/com/acme/Main.java\nGeneral/File Type=Java Source Code\n"
          "General/Last Modified Time=" + fileTime(main) + "\nGeneral/Size=" + QString::number(QFileInfo(main).size()) + " bytes\n"
          "General/Modified=No\nGeneral/Active=Yes\n" },
    };
    for (const auto& row : table) {
        // Library nodes have their full path as text, so ROOT in the table becomes the real root
        // before the lookup. The output goes the other way in rowsText.
        QString item = QString::fromLatin1(row.item).replace("ROOT", fixture.root);
        // An empty text means that the rows are not compared as a whole; for these nodes single
        // rows are checked after the loop.
        if (row.rows.isEmpty())
            continue; // checked below
        EXPECT_EQ(rowsOf(item), row.rows) << row.item;
    }
    // The applet project's type, the output folder's fixed name (first "Output " is App's).
    EXPECT_TRUE(rowsOf("Project Apt").contains("General/Project Type=Applet Application\n"));
    EXPECT_TRUE(rowsOf("Project Web").contains("General/Server Profile=(NULL)\n"));
    EXPECT_TRUE(rowsOf("Output ").startsWith("General/Folder Name=output\n"));
}

// The web project's server row names what the project runs on: its server profile by name.
TEST_F(PropertiesTest, TheServerRowNamesTheWebProjectsServerProfile)
{
    auto* web = dynamic_cast<AdmJspProject*>(host.ws->findProject("Web"));
    ASSERT_TRUE(web);
    AdmServerList& servers = CGlobalSetting::getInstance()->serverProfiles();
    auto profile = std::make_unique<AdmServerTC>();
    profile->setName("Private Tomcat");
    // The list takes over the profile. The raw pointer it returns is what the project refers to,
    // and it is valid only until the profile is removed.
    AdmServer* server = servers.append(std::move(profile));
    const struct {
        AdmServer* server;
        bool external;
        const char* shown;
    } table[] = {
        { nullptr, false, "(NULL)" },
        { server, false, "Private Tomcat" },
        { server, true, "External Server" },
    };
    for (const auto& row : table) {
        web->setServer(row.server);
        // The flag wins over the profile: with both set, the row says External Server and not the
        // profile's name.
        web->isExternalServer = row.external;
        EXPECT_TRUE(rowsOf("Project Web").contains(QStringLiteral("General/Server Profile=%1\n").arg(row.shown))) << row.shown;
    }
    // A profile removed from the settings leaves the project without one.
    web->isExternalServer = false;
    // The flag had to be cleared first, since External Server would hide whether the profile is
    // still there.
    web->setServer(server);
    // The project had this profile set and is not told separately. The row must still come out as
    // (NULL) instead of reading a profile that no longer exists.
    servers.remove(server);
    EXPECT_TRUE(rowsOf("Project Web").contains("General/Server Profile=(NULL)\n"));
}

TEST_F(PropertiesTest, FileTypeNamesAnUnknownExtensionOrSaysNotAvailable)
{
    writeFixtureFile(fixture.root + "/App/test/plain");
    writeFixtureFile(fixture.root + "/App/test/x.bin");
    AdmSource* test = host.ws->findProject("App")->sourceFolders()[1].get();
    AdmFile* plain = test->addFile("plain", true, false);
    AdmFile* bin = test->addFile("x.bin", true, false);
    // Selecting an object and showing it are two steps; the grid is read only after the second.
    properties->setSelectedObject(plain);
    properties->ShowProperties();
    // The name has no dot and so no extension to show. For x.bin, whose type is unknown, the
    // extension itself makes the text: ".bin file".
    EXPECT_EQ(properties->grid()->value("File Type"), "Not available.");
    properties->setSelectedObject(bin);
    properties->ShowProperties();
    EXPECT_EQ(properties->grid()->value("File Type"), ".bin file");
}

TEST_F(PropertiesTest, LibraryAndGroupShowThePlaceholderAndNothingSelectedToo)
{
    properties->setSelectedObject(&host.ws->otherFiles());
    properties->ShowProperties();
    // A group is a valid object but has no rows of its own, so it ends in the same placeholder as
    // no selection.
    EXPECT_TRUE(properties->placeholderShown());
    properties->setSelectedObject(nullptr);
    properties->ShowProperties();
    EXPECT_TRUE(properties->placeholderShown());
}

TEST_F(PropertiesTest, FileNameEditRenamesOnDiskAndATakenNameIsRefused)
{
    const QString dir = fixture.root + "/App/src/com/acme/";
    rowsOf("Main.java");
    EXPECT_TRUE(properties->grid()->editRow("File Name", "Start.java"));
    EXPECT_TRUE(QFileInfo::exists(dir + "Start.java"));
    EXPECT_FALSE(QFileInfo::exists(dir + "Main.java"));
    // One edit has to reach three places: the file on disk, the text of the tree node and the path
    // row of the grid.
    EXPECT_NE(findItem(pane->tree(), "Start.java"), nullptr);
    EXPECT_EQ(properties->grid()->value("File Path"), dir + "Start.java");
    EXPECT_TRUE(prompts.texts.isEmpty());

    writeFixtureFile(dir + "Taken.java", "taken\n");
    rowsOf("Start.java");
    // The result is true although the rename is refused, so it says only that the row took the
    // edit. Whether the rename worked shows in the prompt and on the disk.
    EXPECT_TRUE(properties->grid()->editRow("File Name", "Taken.java"));
    EXPECT_EQ(prompts.texts, QStringList{ "Error: Cannot rename file" });
    EXPECT_TRUE(QFileInfo::exists(dir + "Start.java"));
    QFile taken(dir + "Taken.java");
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    // Reading the content proves that the other file was not overwritten; its mere existence would
    // not.
    EXPECT_EQ(taken.readAll(), "taken\n");
    EXPECT_EQ(properties->grid()->value("File Name"), "Taken.java"); // the typed value stays
}

TEST_F(PropertiesTest, RefusedNamesLeaveTheDiskUnchanged)
{
    const QString acme = fixture.root + "/App/src/com/acme";
    // Covers the empty name, the two names that stand for directories, and names with a separator.
    // "../Main.java" would otherwise move the file one folder up instead of renaming it.
    for (const QString& name : { QString(), QString("."), QString(".."), QString("../Main.java"), QString("a/b") }) {
        // Emptied before each edit, so the comparison proves exactly one prompt for this name.
        prompts.texts.clear();
        // Shown anew in each round, because a refused edit leaves the typed value in the grid.
        rowsOf("Main.java");
        properties->grid()->editRow("File Name", name);
        EXPECT_EQ(prompts.texts, QStringList{ "Error: Cannot rename file" }) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(acme + "/Main.java"));
        prompts.texts.clear();
        rowsOf("acme");
        properties->grid()->editRow("Folder Name", name);
        EXPECT_EQ(prompts.texts, QStringList{ "Error: Cannot rename Folder" }) << name.toStdString();
        EXPECT_TRUE(QFileInfo(acme).isDir());
    }
    // A folder never replaces an existing (empty) folder of the new name.
    QDir().mkpath(fixture.root + "/App/src/com/other");
    prompts.texts.clear();
    rowsOf("acme");
    properties->grid()->editRow("Folder Name", "other");
    // A plain POSIX rename may replace an empty directory without an error, so the refusal cannot
    // be left to the rename call failing.
    EXPECT_EQ(prompts.texts, QStringList{ "Error: Cannot rename Folder" });
    EXPECT_TRUE(QFileInfo(acme + "/Main.java").exists());
}

TEST_F(PropertiesTest, WorkspaceNameRenamesTheWorkspaceFile)
{
    rowsOf("Workspace ws");
    // The name is typed without an extension; the file keeps its own, so ws.cws becomes
    // renamed.cws.
    EXPECT_TRUE(properties->grid()->editRow("Workspace Name", "renamed"));
    EXPECT_TRUE(QFileInfo::exists(fixture.root + "/renamed.cws"));
    EXPECT_FALSE(QFileInfo::exists(fixture.root + "/ws.cws"));
    EXPECT_TRUE(prompts.texts.isEmpty());
}

TEST_F(PropertiesTest, DocumentRowsOfAnUnsavedDocument)
{
    // A document that was never saved: it reports itself as modified, which gives the Modified=Yes
    // row, and its other overrides do nothing.
    class Doc : public ShellDocument {
    public:
        Doc() : ShellDocument(nullptr) {}
        bool isModified() const override { return true; }
        int changeState() const override { return 1; }
        void setChangeState(int) override {}
        bool OnOpenDocument(const QString&) override { return true; }
        bool SaveDocument(bool) override { return true; }
        QWidget* createView(QWidget*) override { return nullptr; }
        QWidget* view() const override { return nullptr; }
    } doc;
    properties->ShowDocumentProperties(&doc);
    // Without a path there is no file to ask, so type, time and size all read "Not available.". No
    // row carries the edit mark, not even the file name, which is editable for a saved project
    // file.
    EXPECT_EQ(rowsText(),
              "General/File Name=Untitled  (file not save)\nGeneral/File Path=\nGeneral/File Type=Not available.\n"
              "General/Last Modified Time=Not available.\nGeneral/Size=Not available.\nGeneral/Modified=Yes\n");
    // A document is not a project object, so showing one leaves nothing selected.
    EXPECT_EQ(properties->selectedObject(), nullptr);
    properties->grid()->editRow("File Name", "x"); // read-only: nothing
    EXPECT_TRUE(prompts.texts.isEmpty());
}

} // namespace
