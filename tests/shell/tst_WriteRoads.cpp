// Every road by which the program writes a user's file, onto a full file system: each reports
// the failure, keeps the old bytes, and none reports success. And where a road replaces a
// file, the file keeps its owner, mode, other names and user attributes.
#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/CGenericEditorView.h"
#include "editors/EditorHost.h"
#include "foundation/FileUtils.h"
#include "options/ProfilePageHandlers.h"
#include "project/CGlobalSetting.h"
#include "refactor/ApplyReport.h"
#include "refactor/CreateFileChange.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategy.h"
#include "refactor/RefactorUndoList.h"
#include "refactor/ReplaceChange.h"
#include "refactor/ui/EditorOpenDocuments.h"
#include "support/SmallFileSystem.h"

#include "editors/VemtoView.h"
#include "editors/search/DlgReplace.h"
#include "editors/search/VemtoDlgFindBase.h"
#include "foundation/FolderCopy.h"
#include "foundation/Log.h"
#include "foundation/LogCategory.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeDump.h"
#include "projectui/ProjectTreeItem.h"
#include "refactor/RefactorCommandIds.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "resources/ResourceIds.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputAnt.h"
#include "rundebug/ui/PanOutputs.h"
#include "shell/DlgAboutBox.h"
#include "shell/FrameTextSearch.h"
#include "shell/ShellIds.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTest>

#include <tinyxml.h>

#include <cerrno>
#include <map>
#include <memory>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include "support/TestProcess.h"

namespace {

// Treats each way of writing a file as a pair of steps: one that sets it up while there is room
// and one that writes and tells what it claimed. The first test runs the classes directly, on a
// small mounted file system or, where none can be mounted, with write errors injected; the third
// drives the running application and a command line tool and needs root. Both prepare all roads,
// record the files, fill the disk once, and then compare road by road. The second test has room
// throughout and checks that successful writes keep owner, mode, links and attributes.
const QString NoSpace = QStringLiteral("No space left on device");

// Makes the one file writer fail below a folder, for a system where no small file system can
// be mounted.
class FullBelow
{
public:
    // The fault function holds its own copy of root and compares the start of the path, so files
    // outside the folder are still written. The size is ignored: below the folder even a write of
    // one byte gets ENOSPC.
    explicit FullBelow(const QString& root)
    {
        setWriteFaultForTests([root](const QString& path, qint64) { return path.startsWith(root) ? ENOSPC : 0; });
    }
    // The fault function does not belong to this object, so it has to be cleared here; otherwise
    // it would go on failing writes after the test.
    ~FullBelow() { setWriteFaultForTests({}); }
};

struct QuietPrompts : RefactorPrompts
{
    void message(const QString& text) override { shown << text; }
    bool askOkCancel(const QString&) override { return true; }
    QStringList shown;
};

// A change of "Old" to "Renamed" at the start of a file's first line.
void renameAtStart(RefactorOperation& op, const QString& path)
{
    // The file has to begin with Old: a file holding Old a; becomes Renamed a; and grows by four
    // bytes. The rest of the text is left alone.
    addTextChange(op, std::make_unique<ReplaceChange>(0, 0, QByteArray("Old"), QByteArray("Renamed")), path, 65001);
}

std::unique_ptr<CGenericEditorDoc> openDocument(const QString& path)
{
    auto document = std::make_unique<CGenericEditorDoc>(nullptr, EditorHost::quiet());
    // Gives null when the file does not open, and the half-made document is dropped. A caller must
    // check before using the view, as the tests do with ASSERT_TRUE.
    if (!document->OnOpenDocument(path))
        return nullptr;
    return document;
}

// The role through which an apply reaches one open editor and saves it in its own way.
std::unique_ptr<EditorOpenDocuments> documentsOf(CGenericEditorDoc& document)
{
    // The functions refer to document and do not own it, so the document must outlive each call
    // made through the returned object. The first finds the view for the document's own path and
    // gives null for any other, which is how one operation can mix an open file with closed ones.
    // The second reads the document again from its file.
    return std::make_unique<EditorOpenDocuments>(
        [&document](const QString& path) -> CGenericEditorView* {
            return path == document.path() ? dynamic_cast<CGenericEditorView*>(document.GetView()) : nullptr;
        },
        [&document](CGenericEditorView*) { document.OnOpenDocument(document.path()); }, [](CGenericEditorView*) {}, 4);
}

QByteArray editorText(CGenericEditorDoc& document)
{
    return document.GetView()->SaveText();
}

// One road: what it writes is made while there is room; on the full disk it writes, and says
// whether it reported success and what it reported.
struct Road
{
    QString name;
    std::function<void()> prepare;
    // True means that the road claims to have written, which the loop takes as a failure. The text
    // goes out through reported, because some roads show a message, some fill a report and one
    // keeps a last error.
    std::function<bool(QString& reported)> write;
    QStringList files; // what keeps its bytes; a missing file must stay missing
    bool tellsTheReason = true; // false: the result alone says it failed (the reason is logged)
};

} // namespace

TEST(WriteRoadsTest, EveryRoadOntoAFullDiskReportsTheFailureAndKeepsTheOldBytes)
{
    SmallFileSystem disk;
    QTemporaryDir fallback;
    QTemporaryDir elsewhere; // a file system with room: the other files of a refactoring
    QTemporaryDir backups;
    // On a mounted disk the files lie in folders at its root and the disk is really filled.
    // Otherwise they lie in a folder named small below a temporary folder, and that prefix is what
    // FullBelow makes fail.
    const QString small = disk.mounted() ? disk.path() : fallback.path() + QStringLiteral("/small");
    ScriptedPrompts shellPrompts;
    QuietPrompts refactorPrompts;
    // Documents, roles and undo lists are made inside the roads' functions but must live on after
    // these return, so they are kept here. The write functions find their document by position, 0,
    // 1 and 2, which is the order in which the prepare functions add them; a new road that opens a
    // document between them shifts the numbers.
    std::vector<std::unique_ptr<CGenericEditorDoc>> documents;
    std::vector<std::unique_ptr<EditorOpenDocuments>> roles;
    std::vector<std::unique_ptr<RefactorUndoList>> undoLists;
    const QString free = elsewhere.path();
    // At 65536 characters it is longer than the old text wherever an editor gets it, so a save
    // cannot fit into the blocks the file already has.
    const QString big(64 * 1024, QLatin1Char('n'));
    // The message the shell showed last, when the road reports through it.
    const auto lastShown = [&shellPrompts] { return shellPrompts.asked.isEmpty() ? QString() : shellPrompts.asked.last().text; };

    std::vector<Road> roads;
    roads.push_back({QStringLiteral("save"),
                     [&] {
                         writeFile(small + QStringLiteral("/save/notes.txt"), "old text");
                         documents.push_back(openDocument(small + QStringLiteral("/save/notes.txt")));
                     },
                     [&, doc = 0](QString& reported) {
                         documents[doc]->GetView()->SendMessage(QsciScintillaBase::SCI_SETTEXT, 0, big.toUtf8().constData());
                         const bool saved = documents[doc]->SaveDocument(false);
                         reported = lastShown();
                         return saved;
                     },
                     {small + QStringLiteral("/save/notes.txt")}});
    roads.push_back({QStringLiteral("save with links"),
                     [&] {
                         // The second name is a hard link, so both names lead to one file: a write
                         // in place that stopped half way would spoil the 40000 bytes under each
                         // of them.
                         writeFile(small + QStringLiteral("/links/a.txt"), QByteArray(40000, 'o'));
                         ::link(QFile::encodeName(small + QStringLiteral("/links/a.txt")).constData(),
                                QFile::encodeName(small + QStringLiteral("/links/b.txt")).constData());
                         documents.push_back(openDocument(small + QStringLiteral("/links/a.txt")));
                     },
                     [&, doc = 1](QString& reported) {
                         documents[doc]->GetView()->SendMessage(QsciScintillaBase::SCI_SETTEXT, 0, big.toUtf8().constData());
                         const bool saved = documents[doc]->SaveDocument(false);
                         reported = lastShown();
                         return saved;
                     },
                     {small + QStringLiteral("/links/a.txt"), small + QStringLiteral("/links/b.txt")}});
    roads.push_back({QStringLiteral("refactoring apply"),
                     [&] {
                         // N.java lies where there is room, so its rename can succeed while that
                         // of A.java fails. Both are in the road's file list, and the check finds
                         // N.java changed if the apply does not put it back.
                         writeFile(free + QStringLiteral("/N.java"), "Old n;\n");
                         writeFile(small + QStringLiteral("/apply/A.java"), "Old a;\n" + big.toUtf8());
                     },
                     [&](QString& reported) {
                         RefactorOperation op;
                         renameAtStart(op, free + QStringLiteral("/N.java"));
                         renameAtStart(op, small + QStringLiteral("/apply/A.java"));
                         RefactorUndoList list(OpenDocuments::none(), refactorPrompts, backups.path());
                         ApplyReport report;
                         const bool applied = list.apply(op, RefactorStrategy::Rename, report) == RefactorUndoList::ApplyResult::Applied;
                         reported = report.failures();
                         // An undo entry left by a failed apply counts as a claim of success too,
                         // since there would be nothing to undo.
                         return applied || list.canUndo();
                     },
                     {free + QStringLiteral("/N.java"), small + QStringLiteral("/apply/A.java")}});
    roads.push_back({QStringLiteral("refactoring apply through the editor's save"),
                     [&] {
                         writeFile(free + QStringLiteral("/M.java"), "Old m;\n");
                         writeFile(small + QStringLiteral("/open/E.java"), "Old e;\n");
                         documents.push_back(openDocument(small + QStringLiteral("/open/E.java")));
                     },
                     [&, doc = 2](QString& reported) {
                         CGenericEditorDoc& document = *documents[doc];
                         const QByteArray before = editorText(document);
                         RefactorOperation op;
                         renameAtStart(op, free + QStringLiteral("/M.java"));
                         renameAtStart(op, document.path());
                         roles.push_back(documentsOf(document));
                         RefactorUndoList list(*roles.back(), refactorPrompts, backups.path());
                         ApplyReport report;
                         const bool applied = list.apply(op, RefactorStrategy::Rename, report) == RefactorUndoList::ApplyResult::Applied;
                         reported = report.failures();
                         // The editor shows the text its file still holds.
                         EXPECT_EQ(editorText(document), before);
                         return applied || list.canUndo();
                     },
                     {free + QStringLiteral("/M.java"), small + QStringLiteral("/open/E.java")}});
    roads.push_back({QStringLiteral("refactoring undo"),
                     [&] {
                         writeFile(small + QStringLiteral("/undo/U.java"), "Old u;\n");
                         RefactorOperation op;
                         renameAtStart(op, small + QStringLiteral("/undo/U.java"));
                         // The undo needs a refactoring that was applied while there was room, so
                         // the list that remembers it is kept in undoLists until the write step.
                         // The bytes to be kept are therefore those after the rename, Renamed u;
                         // and not the first text.
                         undoLists.push_back(std::make_unique<RefactorUndoList>(OpenDocuments::none(), refactorPrompts, backups.path()));
                         ApplyReport report;
                         ASSERT_EQ(undoLists.back()->apply(op, RefactorStrategy::Rename, report), RefactorUndoList::ApplyResult::Applied);
                     },
                     [&](QString& reported) {
                         RefactorUndoList& list = *undoLists.front();
                         ApplyReport report;
                         const bool undone = list.undoLast(report) == RefactorUndoList::UndoResult::Undone;
                         reported = report.failures();
                         EXPECT_TRUE(list.canUndo());
                         return undone;
                     },
                     {small + QStringLiteral("/undo/U.java")}});
    roads.push_back({QStringLiteral("file creation"),
                     [&] {
                         writeFile(free + QStringLiteral("/K.java"), "Old k;\n");
                         // The folder exists beforehand, so that the creation fails for want of
                         // room and not for want of a folder. New.java itself does not exist and
                         // is recorded as missing.
                         QDir().mkpath(small + QStringLiteral("/create"));
                     },
                     [&](QString& reported) {
                         RefactorOperation op;
                         renameAtStart(op, free + QStringLiteral("/K.java"));
                         addFileOperation(std::make_unique<CreateFileChange>(small + QStringLiteral("/create/New.java"), 65001,
                                                                             "interface New {}\n" + big.toUtf8(), 4),
                                          op);
                         RefactorUndoList list(OpenDocuments::none(), refactorPrompts, backups.path());
                         ApplyReport report;
                         const bool applied = list.apply(op, RefactorStrategy::ExtractInterface, report) == RefactorUndoList::ApplyResult::Applied;
                         reported = report.failures();
                         return applied || list.canUndo();
                     },
                     {free + QStringLiteral("/K.java"), small + QStringLiteral("/create/New.java")}});
    roads.push_back({QStringLiteral("settings"),
                     [&] {
                         QDir().mkpath(small + QStringLiteral("/user"));
                         // The settings are one shared object, so the old one is dropped before
                         // the path changes and getInstance then works with the file on the small
                         // disk. The path stays set after this road, and the next one relies on
                         // it.
                         CGlobalSetting::removeInstance();
                         CGlobalSetting::setSettingsFilePath(small + QStringLiteral("/user/settings.xml"));
                         ASSERT_TRUE(CGlobalSetting::getInstance()->loadSettings());
                         ASSERT_TRUE(CGlobalSetting::getInstance()->saveStartupPage());
                     },
                     [&](QString& reported) {
                         CGlobalSetting::getInstance()->port = 6123;
                         TiXmlElement general("general");
                         general.SetAttribute("padding", QByteArray(64 * 1024, 'p').constData());
                         // The settings log their reason; the caller is told by the result.
                         return CGlobalSetting::getInstance()->saveSettings(general);
                     },
                     {small + QStringLiteral("/user/settings.xml")}, false});
    // Nothing to prepare: this road writes the settings file that the settings road has set up, so
    // it must come after that one in the list. It lists the same file, whose bytes have to survive
    // both attempts.
    roads.push_back({QStringLiteral("profiles"), [] {},
                     [&](QString& reported) {
                         TiXmlElement compilers("compilers");
                         TiXmlElement profile("compiler");
                         profile.SetAttribute("name", QByteArray(64 * 1024, 'j').constData());
                         compilers.InsertEndChild(profile);
                         const bool saved = profilepages::SaveSettingsSection(compilers);
                         reported = lastShown();
                         return saved;
                     },
                     {small + QStringLiteral("/user/settings.xml")}});
    std::unique_ptr<AdmWorkspace> workspace;
    roads.push_back({QStringLiteral("workspace"),
                     [&] {
                         QDir().mkpath(small + QStringLiteral("/ws"));
                         workspace = std::make_unique<AdmWorkspace>();
                         workspace->setName(QStringLiteral("ws"));
                         workspace->setWorkspacePath(small + QStringLiteral("/ws/ws.cws"));
                         ASSERT_TRUE(workspace->saveWorkspaceFile(false));
                     },
                     [&](QString& reported) {
                         workspace->setName(QString(64 * 1024, QLatin1Char('w')));
                         workspace->setModified(true);
                         const bool saved = workspace->saveWorkspaceFile(false);
                         reported = workspace->lastError();
                         return saved;
                     },
                     {small + QStringLiteral("/ws/ws.cws")}});

    for (Road& road : roads)
        road.prepare();
    // An ASSERT inside a prepare function returns from that function only and the loop goes on, so
    // fatal failures are looked for here before the disk is filled.
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& document : documents)
        ASSERT_TRUE(document) << "a document did not open";
    // The bytes are recorded after all prepare steps and before the fill. A file that does not
    // exist gets a mark in place of its bytes, so that one which turns up later, even empty,
    // counts as a change.
    std::map<QString, QByteArray> before;
    for (const Road& road : roads)
        for (const QString& file : road.files)
            before[file] = QFileInfo::exists(file) ? SmallFileSystem::bytesOf(file) : QByteArray("<missing>");

    // Either the disk is really full or the fault stands in for it. The folder free is outside
    // small in both cases, so writes there still succeed. The object has to live until the end of
    // the loop, because its destructor lifts the fault.
    std::unique_ptr<FullBelow> injected;
    if (disk.mounted())
        ASSERT_TRUE(disk.fill());
    else
        injected = std::make_unique<FullBelow>(small);
    for (Road& road : roads) {
        SCOPED_TRACE(road.name.toStdString());
        // Without this, a road that shows nothing would pass on the message of the road before it,
        // as lastShown reads the last request.
        shellPrompts.asked.clear();
        QString reported;
        EXPECT_FALSE(road.write(reported)) << "the road reported success";
        // Two texts are accepted: the system's own reason, or a message saying that the file
        // cannot be written. An empty text contains neither, so a silent road fails here.
        if (road.tellsTheReason)
            EXPECT_TRUE(reported.contains(NoSpace) || reported.contains(QLatin1String("Cannot write"))) << reported.toStdString();
        for (const QString& file : road.files)
            EXPECT_EQ(QFileInfo::exists(file) ? SmallFileSystem::bytesOf(file) : QByteArray("<missing>"), before[file]) << file.toStdString();
    }
    // No temporary file is left on the full disk.
    for (const QString& folder : QDir(small).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& name : QDir(small + QLatin1Char('/') + folder).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(name.contains(QLatin1String(".java.")) || name.contains(QLatin1String(".txt.")) || name.contains(QLatin1String(".xml.")) || name.contains(QLatin1String(".cws.")))
                << name.toStdString();
    documents.clear();
    CGlobalSetting::removeInstance();
    CGlobalSetting::setSettingsFilePath(QString());
}

namespace {

QByteArray attribute(const QString& path, const char* name)
{
    char value[256];
    // The value is read without an ending zero, so its length comes from the call. A missing
    // attribute, and also a value over 256 bytes, makes getxattr return -1 and gives the mark;
    // kept is 4 bytes and fits.
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return n < 0 ? QByteArray("<none>") : QByteArray(value, int(n));
}

} // namespace

// A road that replaces a file keeps what the file is besides its text: its owner and group (the
// super-user may give them), its mode, its other names and its user attributes.
TEST(WriteRoadsTest, EveryRoadKeepsOwnerModeLinksAndUserAttributes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    QTemporaryDir dir;
    QTemporaryDir backups;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ScriptedPrompts shellPrompts;
    QuietPrompts refactorPrompts;
    const uid_t nobody = 65534;
    enum Kind { Save, Apply, ApplyThroughEditor, Undo };
    struct Case
    {
        const char* name;
        Kind kind;
        // With a second name, a replacement made by renaming a new file over the old one would
        // show: the other name would keep the old text and the link count would fall to 1.
        bool secondName;
    };
    const Case cases[] = {
        {"save", Save, false},
        {"save of a file with two names", Save, true},
        {"refactoring apply", Apply, false},
        {"refactoring apply to a file with two names", Apply, true},
        {"apply through the editor's save", ApplyThroughEditor, false},
        {"refactoring undo", Undo, false},
        {"refactoring undo of a file with two names", Undo, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, case1 to case7, so the owner and links one case
        // leaves do not reach the next.
        const QString path = dir.path() + QStringLiteral("/case%1/A.java").arg(++n);
        const QString link = path + QStringLiteral(".link");
        writeFile(path, "Old a;\n");
        const QByteArray native = QFile::encodeName(path);
        ASSERT_EQ(::chown(native.constData(), nobody, nobody), 0);
        ASSERT_EQ(::chmod(native.constData(), 0640), 0);
        if (::setxattr(native.constData(), "user.origin", "kept", 4, 0) != 0)
            GTEST_SKIP() << "no user attributes on this file system";
        if (c.secondName)
            ASSERT_EQ(::link(native.constData(), QFile::encodeName(link).constData()), 0);

        std::unique_ptr<CGenericEditorDoc> document;
        std::unique_ptr<EditorOpenDocuments> open;
        RefactorUndoList list(OpenDocuments::none(), refactorPrompts, backups.path());
        RefactorOperation op;
        renameAtStart(op, path);
        ApplyReport report;
        QByteArray expected = "Renamed a;\n";
        switch (c.kind) {
        case Save:
            document = openDocument(path);
            ASSERT_TRUE(document);
            document->GetView()->SendMessage(QsciScintillaBase::SCI_SETTEXT, 0, "saved;\n");
            ASSERT_TRUE(document->SaveDocument(false));
            expected = "saved;\n";
            break;
        case Apply:
            ASSERT_EQ(list.apply(op, RefactorStrategy::Rename, report), RefactorUndoList::ApplyResult::Applied) << report.failures().toStdString();
            break;
        case ApplyThroughEditor: {
            document = openDocument(path);
            ASSERT_TRUE(document);
            open = documentsOf(*document);
            RefactorUndoList editorList(*open, refactorPrompts, backups.path());
            ASSERT_EQ(editorList.apply(op, RefactorStrategy::Rename, report), RefactorUndoList::ApplyResult::Applied)
                << report.failures().toStdString();
            break;
        }
        case Undo:
            ASSERT_EQ(list.apply(op, RefactorStrategy::Rename, report), RefactorUndoList::ApplyResult::Applied);
            ASSERT_EQ(list.undoLast(report), RefactorUndoList::UndoResult::Undone) << report.failures().toStdString();
            expected = "Old a;\n";
            break;
        }
        EXPECT_EQ(SmallFileSystem::bytesOf(path), expected);
        struct stat st {};
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, nobody);
        EXPECT_EQ(st.st_gid, nobody);
        // The mask drops the bits for the file's type: a regular file with this mode has st_mode
        // 0100640, and 0640 is left.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(attribute(path, "user.origin"), QByteArray("kept"));
        if (c.secondName) {
            EXPECT_EQ(st.st_nlink, 2u);
            EXPECT_EQ(SmallFileSystem::bytesOf(link), expected);
        }
    }
}

namespace {

// What a file is besides its text, and its text: compared before and after a failed write.
struct FileState
{
    QByteArray bytes;
    QByteArray otherName; // the text under the file's second name
    nlink_t links = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    qint64 modified = 0; // nanoseconds: a write that failed does not pass for a change
    QByteArray origin; // the user attribute

    static FileState of(const QString& path)
    {
        // Fields that cannot be read keep their zero values, so a file that is gone differs from
        // one that was there by its bytes, links and mode, and no error path is needed.
        FileState s;
        s.bytes = QFileInfo::exists(path) ? SmallFileSystem::bytesOf(path) : QByteArray("<missing>");
        s.otherName = SmallFileSystem::bytesOf(path + QStringLiteral(".other"));
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            s.links = st.st_nlink;
            s.owner = st.st_uid;
            s.group = st.st_gid;
            s.mode = st.st_mode & 07777;
            s.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        }
        s.origin = attribute(path, "user.origin");
        return s;
    }
    // Compares all fields, so a field added above is checked without further work; PrintTo has to
    // be extended by hand.
    bool operator==(const FileState&) const = default;
};

// GoogleTest finds this function by the type of its argument, so it must stay in the namespace of
// FileState; without it a failed comparison would print raw bytes. The mode is written in octal,
// 0640 as 640, and the stream is set back to decimal because the setting sticks.
void PrintTo(const FileState& s, std::ostream* os)
{
    *os << "{" << s.bytes.left(40).toStdString() << "… (" << s.bytes.size() << " bytes), other name " << s.otherName.size()
        << " bytes, " << s.links << " links, owner " << s.owner << ':' << s.group << ", mode " << std::oct << s.mode << std::dec
        << ", modified " << s.modified << ", origin " << s.origin.toStdString() << "}";
}

// The file a road writes over: old text (unless the road gave it a text of its own), a second
// name, another owner, its own mode and a user attribute. False when the file system cannot
// hold them.
bool makeUsersFile(const QString& path)
{
    // A text that prepare has written stays, as the Replace roads need theirs in a certain
    // encoding and the undo road needs the result of its rename.
    if (!QFileInfo::exists(path))
        writeFile(path, "the user's old text\n");
    const QByteArray native = QFile::encodeName(path);
    constexpr uid_t nobody = 65534;
    // The steps run in order and stop at the first that fails. Owner, mode and attribute belong to
    // the file and so show under both names. Making the link fails if the .other name exists
    // already, so two roads must not name the same file.
    return ::link(native.constData(), QFile::encodeName(path + QStringLiteral(".other")).constData()) == 0
           && ::chown(native.constData(), nobody, nobody) == 0 && ::chmod(native.constData(), 0640) == 0
           && ::setxattr(native.constData(), "user.origin", "kept", 4, 0) == 0;
}

// A road that writes over a user's file, driven through the program's own entry point. prepare
// makes what the road needs while the disk has room (the file's own text too, where the road
// reads it) and names the file it writes over; write drives it on the full disk and gives what
// the user was told, and whether the road said (or its exit status said) that it had written.
struct OverwriteRoad
{
    QString name;
    std::function<QString()> prepare;
    // True means that the road said it had written; the loop expects false and, besides, the
    // system's reason in told.
    std::function<bool(QString& told)> write;
};

class OverwriteRoadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "giving a file to another user and mounting a small file system need root";
        if (!disk.mounted())
            GTEST_SKIP() << SmallFileSystem::skipMessage();
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // After a skip in SetUp the test body is not run but TearDown still is; frame is then null
        // and there is no application to end.
        if (!frame)
            return;
        // Room is given back first, so that whatever the application writes while it ends does not
        // meet a full disk.
        disk.empty();
        endOffscreen(app);
    }

    ProjectTreeItem* item(const QString& text) const
    {
        // The match must be exact and the only one. Two nodes with the same text give null, just
        // as no node does, so select reports false and no command acts on a node that merely came
        // first.
        const QList<QTreeWidgetItem*> hits = frame->projectManager()->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return hits.size() == 1 ? ProjectManagerTreeCtrl::asItem(hits.first()) : nullptr;
    }
    bool select(const QString& text) const
    {
        ProjectTreeItem* found = item(text);
        if (!found)
            return false;
        frame->projectManager()->tree()->selectOnly(found);
        return true;
    }
    // Every message shown since the last call.
    QString toldSinceLast()
    {
        QStringList texts;
        for (const PromptService::Request& r : prompts.asked)
            texts << r.text;
        prompts.asked.clear();
        return texts.join(QLatin1Char('\n'));
    }

    SmallFileSystem disk;
    QTemporaryDir free; // a file system with room: what the roads copy
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
};

} // namespace

// Every road that writes over a user's file, onto a full disk: the file keeps every byte, its
// second name, owner, mode, time and attribute; the user is told why; nothing says it was
// written.
TEST_F(OverwriteRoadsTest, AFullDiskLeavesTheOverwrittenFileWholeAndTellsWhy)
{
    const QString small = disk.path();
    const QString big(64 * 1024, QLatin1Char('n'));
    writeFile(small + QStringLiteral("/Demo/src/demo/A.java"), "package demo;\npublic class A {}\n");
    writeFile(small + QStringLiteral("/Demo/src/demo/Big.txt"), big.toUtf8());
    const QString workspace = writeOneProjectWorkspace(small, QStringLiteral("Demo"));
    ASSERT_FALSE(workspace.isEmpty());
    const QString demo = small + QStringLiteral("/Demo/src/demo");
    QString antText;

    std::vector<OverwriteRoad> roads;
    roads.push_back({QStringLiteral("Import Files with Overwrite"),
                     [&] {
                         // The source has the same file name as the target and lies on the disk
                         // with room, so the command meets an existing file and can read what it
                         // is to copy.
                         writeFile(free.filePath(QStringLiteral("import/Imported.txt")), big.toUtf8());
                         return demo + QStringLiteral("/Imported.txt");
                     },
                     [&](QString& told) {
                         prompts.files = {free.filePath(QStringLiteral("import/Imported.txt"))};
                         prompts.answers = {PromptService::IDYES}; // Overwrite
                         EXPECT_TRUE(select(QStringLiteral("demo")));
                         EXPECT_TRUE(frame->projectManager()->OnCmdMsg(ProjectUiIds::ID_PM_IMPORT_FILES));
                         told = toldSinceLast();
                         // Anything without Error counts as a claim of success, so a command that
                         // fails silently, with told empty, is caught by the loop.
                         return !told.contains(QLatin1String("Error"));
                     }});
    roads.push_back({QStringLiteral("Paste of a file with Overwrite"),
                     [&] {
                         writeFile(free.filePath(QStringLiteral("paste/Pasted.txt")), big.toUtf8());
                         return demo + QStringLiteral("/Pasted.txt");
                     },
                     [&](QString& told) {
                         frame->projectManager()->tree()->copyFilesToClipboard({free.filePath(QStringLiteral("paste/Pasted.txt"))}, false);
                         prompts.answers = {PromptService::IDYES}; // Overwrite
                         EXPECT_TRUE(select(QStringLiteral("demo")));
                         EXPECT_TRUE(frame->projectManager()->OnCmdMsg(ProjectUiIds::ID_PM_PASTE));
                         told = toldSinceLast();
                         return !told.contains(QLatin1String("Error"));
                     }});
    roads.push_back({QStringLiteral("Paste of a folder over a folder with Overwrite"),
                     [&] {
                         writeFile(free.filePath(QStringLiteral("tree/lib/data.txt")), big.toUtf8());
                         return demo + QStringLiteral("/lib/data.txt");
                     },
                     [&](QString& told) {
                         frame->projectManager()->tree()->copyFilesToClipboard({free.filePath(QStringLiteral("tree/lib"))}, false);
                         prompts.answers = {PromptService::IDYES}; // Overwrite
                         EXPECT_TRUE(select(QStringLiteral("demo")));
                         EXPECT_TRUE(frame->projectManager()->OnCmdMsg(ProjectUiIds::ID_PM_PASTE));
                         // The folder is copied by threads, so the outcome may not be known when
                         // the command returns. After the threads end, events are run until a
                         // second request arrives; the first is the question about overwriting.
                         EXPECT_TRUE(WaitForFolderCopyThreads(30000));
                         runUntil([&] { return prompts.asked.size() > 1; }, 5);
                         told = toldSinceLast();
                         return !told.contains(QLatin1String("Error"));
                     }});
    roads.push_back({QStringLiteral("Save Copy As of a project file"),
                     [&] { return small + QStringLiteral("/copies/Copy.txt"); },
                     [&](QString& told) {
                         EXPECT_TRUE(select(QStringLiteral("Big.txt")));
                         frame->show();
                         frame->activateWindow();
                         frame->projectManager()->tree()->setFocus();
                         // The command goes through the frame, and the tree has to have the focus
                         // for it to mean the selected project file. An empty prompts.files
                         // afterwards shows that the name was taken from the queue.
                         EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == frame->projectManager()->tree(); }, 5000));
                         prompts.files = {small + QStringLiteral("/copies/Copy.txt")};
                         EXPECT_TRUE(frame->routeCommand(ShellIds::ID_SAVE_AS));
                         EXPECT_TRUE(prompts.files.isEmpty()) << "the tree's Save As did not ask for the name";
                         told = toldSinceLast();
                         return !told.contains(QLatin1String("Error"));
                     }});
    roads.push_back({QStringLiteral("build.xml Replace"),
                     [&] { return small + QStringLiteral("/Demo/output/build.xml"); },
                     [&](QString& told) {
                         prompts.answers = {PromptService::IDYES}; // Regenerate Ant Script
                         EXPECT_TRUE(select(QStringLiteral("Project Demo")));
                         EXPECT_TRUE(frame->projectManager()->OnCmdMsg(ProjectUiIds::ID_PM_GENERATE_ANT_SCRIPT));
                         // This takes the warning out of the list of requests and checks it. The
                         // outcome itself is written to the Ant pane, so told is read from there
                         // and the success text is looked for in it, letter by letter.
                         EXPECT_TRUE(toldSinceLast().contains(QLatin1String("Warning: build.xml already existed.")));
                         told = frame->outputsPane()->antPane()->edit()->toPlainText();
                         return told.contains(QLatin1String("is generated sucessfully"));
                     }});
    roads.push_back({QStringLiteral("Log Export"),
                     [&] { return small + QStringLiteral("/logs/exported.log"); },
                     [&](QString& told) {
                         // The log itself is kept on the disk with room, so that the export alone
                         // meets the full one. It is closed again before the messages are read,
                         // and the next road starts without it.
                         LogOpenIn(free.path());
                         LogLine(LogCategories::Unspecified, LogLevel::Info) << "a line of the log";
                         DlgAboutBox about{QString(), QString()};
                         prompts.files = {small + QStringLiteral("/logs/exported.log")};
                         auto* button = about.findChild<QPushButton*>(QStringLiteral("301"));
                         EXPECT_NE(button, nullptr);
                         if (button)
                             QTest::mouseClick(button, Qt::LeftButton);
                         LogClose();
                         told = toldSinceLast();
                         return !told.contains(QLatin1String("Error"));
                     }});
    roads.push_back({QStringLiteral("webassist --save"),
                     [&] { return small + QStringLiteral("/web/page.html"); },
                     [&](QString& told) {
                         // The tool is a process of its own and tells its reason on standard
                         // error. A crash does not count as a claim of success, but the loop still
                         // wants the reason in told, and so a crash without it fails.
                         TestProcess tool;
                         tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/webassist"),
                                    {QStringLiteral("--type"), QStringLiteral("x"), small + QStringLiteral("/web/page.html:1:1"), QStringLiteral("--save")});
                         EXPECT_TRUE(tool.waitForFinished(120000));
                         told = QString::fromUtf8(tool.readAllStandardError());
                         return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
                     }});

    // Edit > Replace: Replace All of "old" by "new" in the closed file named in Look in. The
    // closing message counts what was replaced.
    const auto replaceAllIn = [&](const QString& path, QString& told) {
        EXPECT_TRUE(frame->routeCommand(ShellIds::ID_EDIT_REPLACE));
        DlgReplace* page = frame->textSearch().replacePage();
        auto* replacement = page ? page->findChild<QLineEdit*>(QStringLiteral("36058")) : nullptr;
        EXPECT_TRUE(page && replacement);
        if (!page || !replacement)
            return true;
        page->findBox()->clearEditText();
        QTest::keyClicks(page->findBox(), QStringLiteral("old"));
        replacement->clear();
        QTest::keyClicks(replacement, QStringLiteral("new"));
        QLineEdit* lookIn = page->lookInList()->lineEdit();
        lookIn->clear();
        QTest::keyClicks(lookIn, path);
        emit lookIn->editingFinished(); // as leaving the box does
        QTest::mouseClick(page->button(2), Qt::LeftButton); // "Replace &All"
        frame->textSearch().findDialog()->hide();
        told = toldSinceLast();
        // The closing message must begin with a count of zero. Any other count, and also no
        // message at all, is taken as a claim that something was replaced.
        return !told.startsWith(QLatin1String("0 occurrence(s) replaced."));
    };
    // The word old occurs once, and the accented letter has a different form in each encoding:
    // byte E9 in ANSI, C3 A9 in UTF-8, E9 00 in UTF-16. A file written back in the wrong encoding
    // therefore differs in its bytes.
    const QString userText = QString::fromUtf8("the user's old text, caf\u00e9\r\n");
    const struct
    {
        const char* name;
        QByteArray bytes;
    } encodings[] = {
        {"ANSI", userText.toLatin1()}, // Windows-1252
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + userText.toUtf8()},
        {"UTF-16 with mark", QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(userText)},
    };
    for (const auto& encoding : encodings) {
        // The encoding's name without spaces makes the file name, so UTF-8 with mark gives
        // UTF-8withmark.txt, and no two of these roads share a target.
        const QString path = small + QStringLiteral("/replace/%1.txt").arg(QString::fromLatin1(encoding.name).remove(QLatin1Char(' ')));
        const QByteArray bytes = encoding.bytes;
        roads.push_back({QStringLiteral("Replace in Files of a closed %1 file").arg(QLatin1String(encoding.name)),
                         [path, bytes] {
                             writeFile(path, bytes);
                             return path;
                         },
                         [&, path](QString& told) { return replaceAllIn(path, told); }});
    }
    // A rename applied from the Refactor Preview while there is room; its other file, on a disk
    // with room, is restored first. All or nothing: that file keeps what the refactoring left
    // in it, and the undo stays to be repeated.
    const QString undone = demo + QStringLiteral("/Undone.java");
    const QString other = free.filePath(QStringLiteral("refactor/Other.java"));
    roads.push_back({QStringLiteral("Undo Refactoring"),
                     [&] {
                         writeFile(other, "Old o;\n");
                         writeFile(undone, "Old u;\n");
                         auto op = std::make_unique<RefactorOperation>();
                         renameAtStart(*op, other);
                         renameAtStart(*op, undone);
                         frame->refactorPreview()->ShowOperation(std::move(op), RefactorStrategy::Rename, false);
                         EXPECT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
                         EXPECT_EQ(SmallFileSystem::bytesOf(undone), QByteArray("Renamed u;\n"));
                         return undone;
                     },
                     [&](QString& told) {
                         EXPECT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_UNDO));
                         told = toldSinceLast();
                         // Counts as written when the other file no longer holds the renamed text
                         // or when the undo command is no longer enabled: either would mean that
                         // half of the undo was kept or that it cannot be repeated.
                         return SmallFileSystem::bytesOf(other) != "Renamed o;\n" || !frame->queryCommand(RefactorCommandIds::ID_REFACTOR_UNDO).enabled;
                     }});

    // Keyed by the road's name, so the names must differ; two alike would share one target and one
    // recorded state.
    std::map<QString, QString> targets;
    for (OverwriteRoad& road : roads) {
        const QString target = road.prepare();
        ASSERT_TRUE(makeUsersFile(target)) << "the small file system takes no user attributes";
        targets[road.name] = target;
    }
    // The workspace is opened after the files have been made, so they are there when the project
    // tree is built, and the tree is expanded because select searches its nodes by text.
    ASSERT_TRUE(frame->openWorkspaceOrProject(workspace));
    ExpandWholeProjectTree(*frame->projectManager()->tree());
    std::map<QString, FileState> before;
    for (const auto& [name, target] : targets)
        before[name] = FileState::of(target);

    ASSERT_TRUE(disk.fill());
    for (OverwriteRoad& road : roads) {
        SCOPED_TRACE(road.name.toStdString());
        QString told;
        EXPECT_FALSE(road.write(told)) << "the road said it wrote";
        // Stricter than the first test: the system's own reason must reach the user, and a general
        // message that the file cannot be written is not enough.
        EXPECT_TRUE(told.contains(NoSpace)) << told.toStdString();
        EXPECT_EQ(FileState::of(targets[road.name]), before[road.name]);
    }
    // Nothing half written is left beside the files.
    QDirIterator it(small, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.endsWith(QLatin1String(".other")))
            continue; // a file's second name
        // An extension followed by another dot marks a left-over: build.xml.x1 matches and
        // build.xml does not. Copy.txt.other would match as well, hence the exception above.
        EXPECT_FALSE(name.contains(QRegularExpression(QStringLiteral("\\.(txt|xml|log|html|java)\\.")))) << name.toStdString();
    }
}
