/*
 * Checks how the nodes of the project tree follow the disk: scanning, lookup, renaming, moving,
 * deleting and binding to open documents. FolderTest writes a small real source tree, opens a
 * project over it and scans it, so every test starts with the same nodes. The model reaches the
 * outside through ModelHost, whose package manager, source objects and progress list record what
 * they were told. The tests then compare the nodes, the files on disk and those records.
 */
#include "ProjectTestSupport.h"

#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmGroup.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "support/FileKinds.h"

#include <QMap>
#include <QStandardPaths>

namespace {

// Turns calls into lines such as "package com.acme", which the tests look up with contains or
// last. Some arguments are left out, as the second one of registerSourcePackage.
class RecordingPackageManager : public ProjectPackageManager {
public:
    void setClassPath(PathKind kind, const QStringList& paths) override
    {
        calls.append(QStringLiteral("setClassPath %1 %2").arg(kind).arg(paths.join(QLatin1Char(','))));
    }
    void setClassesFolder(const QString& folder) override { calls.append(QStringLiteral("classes ") + folder); }
    void refreshClassPath() override { calls.append(QStringLiteral("refresh")); }
    void scanWebInf(const QString&) override { calls.append(QStringLiteral("scanWebInf")); }
    void readWebDescriptor() override { calls.append(QStringLiteral("readWebDescriptor")); }
    void registerSourcePackage(const QString& name, const QString&) override { calls.append(QStringLiteral("package ") + name); }
    void clear() override {}
    QStringList calls;
};

// Keeps the last path it was given, so a test can see whether a rename reached the existing
// object.
class RecordingSource : public ProjectSourceObject {
public:
    explicit RecordingSource(Kind k) : m_kind(k) {}
    Kind kind() const override { return m_kind; }
    void setFilePath(const QString& path) override { this->path = path; }
    QString path;

private:
    Kind m_kind;
};

class ModelHost : public RecordingRoles {
public:
    std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject&) override
    {
        auto pm = std::make_unique<RecordingPackageManager>();
        // Ownership goes to the caller; last only borrows the newest manager and is valid while
        // its owner keeps it.
        last = pm.get();
        return pm;
    }
    // Grants an object for whatever kind is asked, so a node without one shows that the model did
    // not ask or has let it go.
    std::shared_ptr<ProjectSourceObject> createSourceObject(AdmFile&, ProjectSourceObject::Kind kind) override
    {
        ++sourcesMade;
        return std::make_shared<RecordingSource>(kind);
    }
    void showStatusProgress(int done, int total, const QString& text) override
    {
        progress.append(QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(text));
    }
    AdmBoundDocument* findOpenDocument(const QString& path) override { return documents.value(path); }

    RecordingPackageManager* last = nullptr;
    int sourcesMade = 0;
    QStringList progress;
    QMap<QString, AdmBoundDocument*> documents;
};

// A document held by the test. Saving reports success without clearing modified, and nodes is a
// plain list, so a node bound twice would show up twice.
class FakeDocument : public AdmBoundDocument {
public:
    explicit FakeDocument(const QString& p) : path(p) {}
    QString documentPath() const override { return path; }
    bool isDocumentModified() const override { return modified; }
    void setDocumentModified() override { modified = true; }
    bool saveDocument(bool) override { return true; }
    void takePath(const QString& newPath) override { path = newPath; }
    void addBoundNode(AdmFile* node) override { nodes.append(node); }
    void removeBoundNode(AdmFile* node) override { nodes.removeAll(node); }
    QString path;
    bool modified = false;
    QList<AdmFile*> nodes;
};

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = tmp.path() + QStringLiteral("/proj");
        for (const char* dir : {"src/z", "src/com/acme", "src/.hidden"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(dir));
        // The names mix upper and lower case, a file without extension, a dot file and an unknown
        // extension; the expected orders and counts in the tests depend on this exact set.
        for (const char* file : {"src/B.java", "src/a", "src/A.txt", "src/.dotfile", "src/com/acme/Main.java",
                                 "src/com/acme/page.jsp", "src/com/acme/notes.foo", "src/z/Z.java"}) {
            QFile f(root + QLatin1Char('/') + QLatin1String(file));
            f.open(QIODevice::WriteOnly);
            f.write("class X {}\n");
        }
        project = createProjectOfType(0, host.roles());
        project->setPath(root + QStringLiteral("/P.cpj"));
        source = project->addSourceFolder(root + QStringLiteral("/src"));
        source->scanDirectory();
    }

    QStringList names(const AdmFolder& folder)
    {
        QStringList out;
        for (const auto& c : folder.children())
            out.append(c->getFileName());
        return out;
    }

    // Members are destroyed in reverse order: project goes first, while the temporary folder and
    // the host it calls still exist. settings comes first so that host clears the JDK list of the
    // new singleton.
    SettingsSandbox settings;
    ModelHost host;
    QTemporaryDir tmp;
    QString root;
    std::unique_ptr<AdmProject> project;
    AdmSource* source = nullptr;
};

} // namespace

TEST_F(FolderTest, ScanSortsFoldersFirstIgnoringCaseAndSkipsDotFiles)
{
    // Folders come before files, each group sorted without regard to case. A case-sensitive order
    // would put A.txt and B.java before a.
    EXPECT_EQ(names(*source), (QStringList{"com", "z", "a", "A.txt", "B.java"}));
    auto* com = dynamic_cast<AdmFolder*>(source->findByPath(root + QStringLiteral("/src/com")));
    ASSERT_TRUE(com);
    auto* acme = dynamic_cast<AdmFolder*>(com->findByPath(root + QStringLiteral("/src/com/acme")));
    ASSERT_TRUE(acme);
    EXPECT_EQ(names(*acme), (QStringList{"Main.java", "notes.foo", "page.jsp"}));
    EXPECT_EQ(acme->getKind(), AdmFolder::InSource);
    // The relative path joins the parts with dots, the package path with slashes.
    EXPECT_EQ(acme->getRelativePath(), QStringLiteral("com.acme"));
    EXPECT_EQ(acme->getPackagePath(), QStringLiteral("com/acme"));
    EXPECT_TRUE(host.last->calls.contains(QStringLiteral("package com.acme")));

    auto* main = dynamic_cast<AdmFile*>(source->findByPath(root + QStringLiteral("/src/com/acme/Main.java")));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->getPackagePath(), QStringLiteral("com/acme"));
    EXPECT_EQ(main->getSourceFolder(), source);
    EXPECT_EQ(main->getProject(), project.get());
    EXPECT_EQ(main->getKind(), AdmFile::InSourceFolder);
    ASSERT_TRUE(main->getSource());
    EXPECT_EQ(main->getSource()->kind(), ProjectSourceObject::Java);
    EXPECT_EQ(main->getSource()->kind(), ProjectSourceObject::Java);
    auto* notes = dynamic_cast<AdmFile*>(acme->findByPath(root + QStringLiteral("/src/com/acme/notes.foo")));
    ASSERT_TRUE(notes);
    EXPECT_FALSE(notes->getSource());
    auto* top = dynamic_cast<AdmFile*>(source->findByPath(root + QStringLiteral("/src/B.java")));
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->getPackagePath().isEmpty());
    EXPECT_EQ(source->findByPath(root + QStringLiteral("/src/.dotfile")), nullptr);
    EXPECT_EQ(source->findByPath(root + QStringLiteral("/SRC/B.java")), nullptr) << "paths compare with case";

    EXPECT_EQ(project->findSourceFile(root + QStringLiteral("/src/com/acme/Main.java")), main);
    EXPECT_EQ(project->findSourceByPackagePath(QStringLiteral("com/acme/Main.java"), true), main);
    EXPECT_EQ(project->findSourceSubfolder(root + QStringLiteral("/src/com/acme")), acme);
}

TEST_F(FolderTest, ScanningCountsFilesAndAddingExistingNodesAddsNothing)
{
    AdmSource fresh(project.get());
    fresh.setDirectory(root + QStringLiteral("/src"));
    int counter = 0;
    fresh.scanDirectory(&counter);
    // SetUp writes eight files; .dotfile is skipped, which leaves seven. Folders are not counted.
    EXPECT_EQ(counter, 7);
    const size_t before = fresh.children().size();
    AdmFolder* z = fresh.addFolder(QStringLiteral("z"), nullptr, false);
    EXPECT_EQ(z, fresh.findByPath(root + QStringLiteral("/src/z")));
    EXPECT_EQ(fresh.addFile(QStringLiteral("B.java"), false, false), fresh.findByPath(root + QStringLiteral("/src/B.java")));
    EXPECT_EQ(fresh.addFile(QStringLiteral("z"), false, false), nullptr) << "a folder node is no file";
    EXPECT_EQ(fresh.children().size(), before);
    // The children are com 0, z 1, a 2, A.txt 3, B.java 4. With true the name is placed among the
    // files: b falls before B.java at 4 and C.java at the end, 5. With false it is placed among
    // the folders: m lies between com and z at 1.
    EXPECT_EQ(fresh.findSortedPosition(QStringLiteral("b"), true), 4);
    EXPECT_EQ(fresh.findSortedPosition(QStringLiteral("C.java"), true), 5);
    EXPECT_EQ(fresh.findSortedPosition(QStringLiteral("m"), false), 1);
}

TEST_F(FolderTest, RenameOnDiskKeepsTheNodeSortedAndRebindsItsSource)
{
    auto* b = dynamic_cast<AdmFile*>(source->findByPath(root + QStringLiteral("/src/B.java")));
    ASSERT_TRUE(b);
    const auto sourceObject = b->getSource();
    ASSERT_TRUE(b->moveTo(root + QStringLiteral("/src/0First.java")));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/src/0First.java")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/src/B.java")));
    EXPECT_EQ(b->getFileName(), QStringLiteral("0First.java"));
    EXPECT_EQ(b->getPath(), root + QStringLiteral("/src/0First.java"));
    // The node moves to its new sorted place: the digit puts 0First.java before a, while the
    // folders stay ahead.
    EXPECT_EQ(names(*source), (QStringList{"com", "z", "0First.java", "a", "A.txt"}));
    EXPECT_EQ(b->getSource(), sourceObject) << "same file type keeps the source object";
    EXPECT_EQ(static_cast<RecordingSource*>(b->getSource().get())->path, root + QStringLiteral("/src/0First.java"));

    ASSERT_TRUE(b->moveTo(root + QStringLiteral("/src/0First.txt")));
    EXPECT_NE(b->getSource(), sourceObject) << "another file type drops the source object";
    EXPECT_FALSE(b->getSource());

    // The file still contains "class X {}", so the answer rests on the name, and its capitals do
    // not matter.
    ASSERT_TRUE(b->moveTo(root + QStringLiteral("/src/Build.XML")));
    EXPECT_TRUE(b->isAntBuildFile());

    EXPECT_FALSE(b->moveTo(root + QStringLiteral("/no/such/folder/X.java")));
    EXPECT_EQ(b->getFileName(), QStringLiteral("Build.XML")) << "a refused move changes nothing";
}

TEST_F(FolderTest, MovingAFolderMovesItOnDiskAndRegistersItsPackage)
{
    auto* z = dynamic_cast<AdmFolder*>(source->findByPath(root + QStringLiteral("/src/z")));
    ASSERT_TRUE(z);
    ASSERT_TRUE(z->moveTo(root + QStringLiteral("/src/y")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/src/y/Z.java")).isFile());
    EXPECT_EQ(z->getPath(), root + QStringLiteral("/src/y"));
    // The child was not moved itself; its path follows from the folder's new one.
    EXPECT_EQ(z->children().front()->getPath(), root + QStringLiteral("/src/y/Z.java"));
    // Looking at the last record shows that the move registered the new package name, after
    // whatever the scan had registered.
    EXPECT_EQ(host.last->calls.last(), QStringLiteral("package y"));
}

TEST_F(FolderTest, DeleteMovesToTheTrash)
{
    QTemporaryDir xdg;
    // The trash of the freedesktop standard lies under XDG_DATA_HOME, so the deleted file goes to
    // a temporary folder and not into the user's own trash.
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    auto* a = dynamic_cast<AdmFile*>(source->findByPath(root + QStringLiteral("/src/a")));
    ASSERT_TRUE(a);
    const bool trashed = a->deleteToRecycleBin();
    // The environment is shared by the whole process, so the variable is taken back before the
    // skip, which returns at once.
    qunsetenv("XDG_DATA_HOME");
    if (!trashed)
        GTEST_SKIP() << "no trash can be made here";
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/src/a")));
}

// Files added to a workspace group stand outside the projects: the node has no project and no
// source object, and adding the same path again returns the node already there.
TEST_F(FolderTest, GroupHoldsEachPathOnce)
{
    AdmWorkspace ws(host.roles());
    AdmFile* f = ws.otherFiles().addFile(root + QStringLiteral("/src/a"));
    EXPECT_EQ(ws.otherFiles().addFile(root + QStringLiteral("/src/a")), f);
    EXPECT_EQ(f->getKind(), AdmFile::InGroup);
    EXPECT_EQ(f->getPath(), root + QStringLiteral("/src/a"));
    EXPECT_EQ(f->getProject(), nullptr);
    EXPECT_FALSE(f->getSource());
    EXPECT_TRUE(ws.otherFiles().removeFile(f));
    EXPECT_TRUE(ws.isModified());
    EXPECT_FALSE(ws.otherFiles().removeFile(f));
}

TEST_F(FolderTest, OutputFolderMakesOutputNodesAndJavaFilesAreListed)
{
    // The output root lies inside the source tree here, so src/com/acme/Main.java gets a node in
    // both trees, and only the kind tells them apart.
    project->setOutputRoot(root + QStringLiteral("/src/com"));
    EXPECT_TRUE(host.last->calls.contains(QStringLiteral("classes ") + root + QStringLiteral("/src/com/classes")));
    AdmOutput* out = project->outputFolder();
    out->scanDirectory();
    auto* acme = dynamic_cast<AdmFolder*>(out->findByPath(root + QStringLiteral("/src/com/acme")));
    ASSERT_TRUE(acme);
    EXPECT_EQ(acme->getKind(), AdmFolder::InOutput);
    auto* main = dynamic_cast<AdmFile*>(acme->findByPath(root + QStringLiteral("/src/com/acme/Main.java")));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->getKind(), AdmFile::InOutput);
    EXPECT_EQ(main->getProject(), project.get());

    QString list;
    // These are B.java, Main.java and Z.java; page.jsp does not count. The list holds each path in
    // quotes on a line of its own.
    EXPECT_EQ(source->collectJavaFiles(list), 3);
    EXPECT_TRUE(list.contains(QLatin1Char('"') + root + QStringLiteral("/src/z/Z.java\"\n")));
}

TEST_F(FolderTest, TextFilesAreToldFromBinaryOnes)
{
    auto* b = dynamic_cast<AdmFile*>(source->findByPath(root + QStringLiteral("/src/B.java")));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isTextFile());
    QFile f(b->getPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the text holds a zero byte: without it the array would end after
    // "bin". 3 + 1 + 3 makes 7.
    f.write(QByteArray("bin\0ary", 7));
    // Written out before the time is set, as a later write on close would replace it with the
    // current time.
    f.flush();
    // Both writes can fall into the same tick of the file clock. Five seconds ahead makes the
    // change visible to a check that compares modification times.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_FALSE(b->isTextFile());
}

TEST_F(FolderTest, NewFileNodeGoesToTheFolderThatHoldsIt)
{
    QFile f(root + QStringLiteral("/src/com/acme/New.java"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    AdmFile* node = AddProjectNodeForFile(source, root + QStringLiteral("/src/com/acme/New.java"));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getPath(), root + QStringLiteral("/src/com/acme/New.java"));
    EXPECT_EQ(node->getParentFolder()->getFileName(), QStringLiteral("acme"));
    EXPECT_EQ(AddProjectNodeForFile(source, root + QStringLiteral("/elsewhere/X.java")), nullptr);

    // A package made after the tree was read: its folders get their nodes on the way.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/src/org/fresh/pkg")));
    QFile(root + QStringLiteral("/src/org/fresh/pkg/Made.java")).open(QIODevice::WriteOnly);
    AdmFile* made = AddProjectNodeForFile(source, root + QStringLiteral("/src/org/fresh/pkg/Made.java"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getKind(), AdmFile::InSourceFolder);
    EXPECT_EQ(source->findByPath(root + QStringLiteral("/src/org/fresh/pkg/Made.java")), made);
    EXPECT_EQ(made->getParentFolder()->getPackagePath(), QStringLiteral("org/fresh/pkg"));
    EXPECT_EQ(AddProjectNodeForFile(source, root + QStringLiteral("/src/org/fresh/pkg/Made.java")), made) << "no second node";
}

TEST_F(FolderTest, ProgressIsShownEveryTenFilesAndAtTheExpectedTotal)
{
    // Twelve files added to the seven of SetUp give 19, the total set below.
    for (int i = 0; i < 12; ++i)
        QFile(root + QStringLiteral("/src/z/F%1.txt").arg(i)).open(QIODevice::WriteOnly);
    project->fileTotal = 19;
    AdmSource fresh(project.get());
    fresh.setDirectory(root + QStringLiteral("/src"));
    int counter = 0;
    fresh.scanDirectory(&counter);
    EXPECT_EQ(counter, 19);
    // Reports come at 10, a multiple of ten, and at 19, where the total is reached; the exact list
    // also rules out others, such as one from the scan in SetUp.
    EXPECT_EQ(host.progress, (QStringList{"10/19 Initializing files...", "19/19 Initializing files..."}));
}

TEST_F(FolderTest, NodesBindToTheOpenDocumentOfTheirPath)
{
    FakeDocument doc(root + QStringLiteral("/src/com/acme/Open.java"));
    // Entered before the node is made, so that findOpenDocument can answer for its path.
    host.documents.insert(doc.path, &doc);
    QFile(doc.path).open(QIODevice::WriteOnly);
    AdmFile* node = AddProjectNodeForFile(source, doc.path);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getDocument(), &doc);
    EXPECT_EQ(doc.nodes, QList<AdmFile*>{node});
    EXPECT_FALSE(node->isModified());
    doc.modified = true;
    EXPECT_TRUE(node->isModified());

    // Renamed in its folder: the document follows; moved elsewhere: it keeps its path.
    ASSERT_TRUE(node->moveTo(root + QStringLiteral("/src/com/acme/Renamed.java")));
    EXPECT_EQ(doc.path, root + QStringLiteral("/src/com/acme/Renamed.java"));
    ASSERT_TRUE(node->moveTo(root + QStringLiteral("/src/Moved.java")));
    EXPECT_EQ(doc.path, root + QStringLiteral("/src/com/acme/Renamed.java"));

    auto* acme = node->getParentFolder();
    auto owned = acme->takeChild(node);
    QFile::remove(root + QStringLiteral("/src/Moved.java"));
    doc.modified = false;
    // Destroying the node must also remove it from doc.nodes, or the document would keep a pointer
    // to a dead object.
    owned.reset();
    EXPECT_TRUE(doc.nodes.isEmpty()) << "a dying node leaves its document";
}

// A named pipe or a device under a source's name (directly or by a link) is listed, but the
// parse threads and the text test pass over it at once: nothing waits for a writer of the
// pipe, nothing reads the device without end.
TEST_F(FolderTest, APipeOrADeviceInASourceFolderIsPassedOverByTheParseAndTheTextTest)
{
    const QString src = root + QStringLiteral("/src/");
    struct Case
    {
        const char* name;
        std::function<int(const QByteArray& path)> make;
    };
    const Case cases[] = {
        {"P.java", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0644); }},
        {"D.java", [](const QByteArray& p) { return ::mknod(p.constData(), S_IFCHR | 0644, makedev(1, 5)); }},
        {"L.java", [](const QByteArray& p) { return ::symlink("/dev/zero", p.constData()); }},
    };
    // Making a device node usually needs special rights, and one entry that cannot be made skips
    // the whole test.
    for (const Case& c : cases)
        if (c.make(QFile::encodeName(src + QLatin1String(c.name))) != 0)
            GTEST_SKIP() << FileKinds::skipMessage();
    // SetUp scanned before these entries existed, so the tree is read again.
    source->scanDirectory();
    for (const Case& c : cases) {
        auto* file = dynamic_cast<AdmFile*>(source->findByPath(src + QLatin1String(c.name)));
        ASSERT_TRUE(file) << c.name;
        // The calls run under a time limit, so a hang in one of them gives an empty answer and a
        // failed assertion instead of a stuck test program. file is captured by value and does not
        // depend on the loop variable.
        const std::optional<QString> answer = runBounded([file] {
            file->parse(true, false, true);
            file->checkErrors();
            return file->isTextFile() ? QStringLiteral("text") : QStringLiteral("no text");
        });
        ASSERT_TRUE(answer.has_value()) << c.name << ": the parse or the text test did not end";
        EXPECT_EQ(*answer, QStringLiteral("no text")) << c.name;
    }
}
