// The server profile editor on a profile of the settings: what the Classpath page shows, and
// what OK makes of its lines after the user moved, typed and excluded some.
#include "options/DlgServerClass.h"
#include "options/DlgServerGeneral.h"
#include "options/DlgServerMonitor.h"
#include "options/DlgServerProfile.h"
#include "options/ProfileIds.h"

#include "project/AdmClasspath.h"
#include "project/AdmLibrary.h"
#include "project/AdmServer.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/VemtoQJavaListBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Drives the server profile dialog and the server list dialog on settings kept in a temporary
// folder, and checks the containers, the results and the messages that come out. A backend that
// takes over PromptService records each question and answers OK, so no test waits for a user. The
// settings are one instance shared by the whole process: a test sets the file path first, then
// asks for the instance, fills it, runs the dialog, and at its end removes the instance and clears
// the path.
class QuietPrompts : public PromptService::Backend
{
public:
    // PromptService holds one backend at a time, so a test keeps one of these alive and declares
    // it before its dialogs; they are then destroyed while it can still answer.
    QuietPrompts() { PromptService::setBackend(this); }
    ~QuietPrompts() override { PromptService::setBackend(nullptr); }
    QStringList asked;
    int ask(QWidget*, const PromptService::Request& r) override
    {
        asked << r.text;
        return PromptService::IDOK;
    }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest&) override { return {}; }
    // A dialog opened through the service is not shown and counts as cancelled, so the calling
    // code goes on at once.
    int exec(QDialog*) override { return QDialog::Rejected; }
};

// A server home as the server runs from: its configuration and its start script.
bool makeServerHome(const QString& home)
{
    // For the first name the path is home/conf/server.xml and the folder to make is home/conf;
    // QFile::open creates a file but not its missing folders. The files stay empty, so the tests
    // rely on their presence and not on their content.
    for (const char* file : {"conf/server.xml", "bin/catalina.sh"}) {
        const QString path = home + QLatin1Char('/') + QLatin1String(file);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

QStringList linesOf(DlgServerProfile& dialog)
{
    QStringList lines;
    VemtoQJavaListBox* list = dialog.classPage()->list();
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

} // namespace

TEST(ServerProfileEditor, MovedLinesKeepTheirContainersAndOkTakesTheirOrder)
{
    QTemporaryDir dir;
    QuietPrompts prompts;
    CGlobalSetting::setSettingsFilePath(dir.path() + QStringLiteral("/settings.xml"));
    CGlobalSetting* settings = CGlobalSetting::getInstance();
    auto shared = std::make_unique<AdmLibrary>();
    shared->setName(QStringLiteral("Commons"));
    // Taken before the move: the unique_ptr changes hands but the library stays at its address, so
    // the pointer can be compared after OK.
    AdmLibrary* library = shared.get();
    settings->libraries.push_back(std::move(shared));
    const QString home = dir.path() + QStringLiteral("/tomcat");
    ASSERT_TRUE(makeServerHome(home));
    auto server = std::make_unique<AdmServerTC>();
    server->setName(QStringLiteral("T"));
    server->setHomePath(home);
    // The raw pointers serve to tell at the end whether OK kept these very containers or made new
    // ones with equal paths.
    auto* inside = new AdmClasspath(server.get());
    inside->setEntryPath(home + QStringLiteral("/lib/x.jar"));
    auto* outside = new AdmClasspath(server.get());
    outside->setEntryPath(QStringLiteral("/opt/y.jar"));
    server->libraryContainers().append(inside);
    server->libraryContainers().append(library);
    server->libraryContainers().append(outside);
    // From here the list owns the server and the local pointer is empty, so the test goes on with
    // the pointer that append returns.
    AdmServer* listed = settings->serverProfiles().append(std::move(server));

    DlgServerProfile dialog(listed);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Server Profile"));
    // A path below the home is shown relative to it, home/lib/x.jar as ./lib/x.jar; a library
    // shows its name and a path elsewhere stays absolute.
    EXPECT_EQ(linesOf(dialog), (QStringList{QStringLiteral("./lib/x.jar"), QStringLiteral("Commons"), QStringLiteral("/opt/y.jar")}));

    // The library line goes up twice (the second press does nothing), the outside entry is
    // excluded and a line is typed.
    VemtoQJavaListBox* list = dialog.classPage()->list();
    // The buttons carry their command id in decimal as object name, which is how findChild gets
    // them. click() runs the connected slots before it returns, so the next step sees the changed
    // list.
    auto press = [&](int id) { dialog.classPage()->findChild<QPushButton*>(QString::number(id))->click(); };
    // Row 1 is Commons. The first press takes it to row 0 and the selection has to follow it: if
    // row 1 stayed selected, the second press would lift ./lib/x.jar back above Commons.
    list->SetCurSel(1);
    press(ProfileIds::ServerClassUp);
    press(ProfileIds::ServerClassUp);
    // The rows are now Commons, ./lib/x.jar, /opt/y.jar, so row 2 is the outside entry.
    list->SetCurSel(2);
    press(ProfileIds::ServerClassExclude);
    // This row has no container behind it; accept() has to make one from the text alone.
    list->addItem(QStringLiteral("./lib/new.jar"));
    EXPECT_EQ(linesOf(dialog), (QStringList{QStringLiteral("Commons"), QStringLiteral("./lib/x.jar"), QStringLiteral("./lib/new.jar")}));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << prompts.asked.join(u'|').toStdString();

    const auto& items = listed->libraryContainers().items();
    // Three lines give three containers: the outside entry is gone and the typed one has come in.
    // The size is asserted because the indexes below depend on it.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], library) << "the settings' library itself, not a path named after it";
    EXPECT_EQ(items[1], inside) << "the moved entry stays the same container";
    auto* added = dynamic_cast<AdmClasspath*>(items[2]);
    ASSERT_NE(added, nullptr);
    // The relative text is resolved against the home, so ./lib/new.jar is stored as
    // home/lib/new.jar.
    EXPECT_EQ(added->getPath(), home + QStringLiteral("/lib/new.jar"));
    EXPECT_TRUE(settings->holdsLibrary(library)) << "a library leaves the server, never the settings";

    // The next test calls getInstance without removing anything first, so profiles left here would
    // show up in its list.
    CGlobalSetting::removeInstance();
    CGlobalSetting::setSettingsFilePath(QString());
}

// Two Tomcat profiles are one server only when their homes are the same path; on Linux a
// home that differs in case is another folder and another server.
TEST(ServerProfileEditor, OkRefusesOnlyAHomeThatIsTheSamePath)
{
    struct Case
    {
        const char* otherHome; // below the temporary folder
        bool refused;
    };
    // Spelling alone does not make another server: a trailing slash or a leading ./ still names
    // the first profile's folder, while a change of case names another one.
    const Case cases[] = {
        {"Tomcat", false},
        {"TOMCAT/", false},
        {"tomcat", true},
        {"tomcat/", true},
        {"./tomcat", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.otherHome);
        QTemporaryDir dir;
        QuietPrompts prompts;
        CGlobalSetting::setSettingsFilePath(dir.path() + QStringLiteral("/settings.xml"));
        CGlobalSetting* settings = CGlobalSetting::getInstance();
        // All three folders are valid homes of their own, so a case that expects acceptance cannot
        // fail because its home is missing or incomplete.
        for (const char* folder : {"tomcat", "Tomcat", "TOMCAT"})
            ASSERT_TRUE(makeServerHome(dir.filePath(QString::fromLatin1(folder))));
        auto first = std::make_unique<AdmServerTC>();
        first->setName(QStringLiteral("First"));
        first->setHomePath(dir.filePath(QStringLiteral("tomcat")));
        settings->serverProfiles().append(std::move(first));
        auto second = std::make_unique<AdmServerTC>();
        second->setName(QStringLiteral("Second"));
        // Joined as plain text, so that "./" and a trailing slash reach the profile as written and
        // the code under test has to level them out.
        second->setHomePath(dir.path() + QLatin1Char('/') + QString::fromLatin1(c.otherHome));
        AdmServer* edited = settings->serverProfiles().append(std::move(second));

        // The edited profile is itself in the list that is searched for the same home; the
        // accepted cases show that it does not count as its own duplicate.
        DlgServerProfile dialog(edited);
        dialog.accept();
        const QStringList refusal{QStringLiteral("Tomcat server with the same homepath is already added.")};
        // Comparing the whole list also proves that an accepted profile raises no question and a
        // refused one raises exactly one.
        EXPECT_EQ(c.refused ? refusal : QStringList(), prompts.asked);
        EXPECT_EQ(c.refused ? QDialog::Rejected : QDialog::Accepted, dialog.result());

        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(QString());
    }
}

// Add proposes no home; OK takes only a folder the server runs from, and a refusal says what
// such a folder holds.
TEST(ServerProfileEditor, AddProposesNoHomeAndOkTakesOnlyAFolderTheServerRunsFrom)
{
    QTemporaryDir dir;
    // A failed ASSERT leaves its test before the cleanup at the end, so settings that may be left
    // over are dropped first.
    CGlobalSetting::removeInstance();
    CGlobalSetting::setSettingsFilePath(dir.path() + QStringLiteral("/settings.xml"));
    class AddPrompts : public QuietPrompts
    {
    public:
        // Differs from an empty field, so the check below fails if Add never opens the profile
        // dialog.
        QString proposed = QStringLiteral("(not shown)");
        int exec(QDialog* dialog) override
        {
            // The field is read while the dialog exists; another kind of dialog gives a null cast
            // and leaves the text alone.
            if (auto* profile = qobject_cast<DlgServerProfile*>(dialog))
                proposed = profile->generalPage()->homeEdit()->text();
            return QDialog::Rejected;
        }
    } prompts;
    {
        DlgServerMonitor monitor;
        monitor.runCommand(ProfileListDialog::Add);
    }
    EXPECT_EQ(prompts.proposed, QString());

    ASSERT_TRUE(makeServerHome(dir.filePath(QStringLiteral("instance"))));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("new folder"))));
    ASSERT_TRUE(makeServerHome(dir.filePath(QStringLiteral("only conf"))));
    // Leaves conf/server.xml without a start script. With the full home, the empty folder and the
    // path never created, this makes the four kinds of folder tried below.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("only conf/bin/catalina.sh"))));
    const QString refusal = QStringLiteral("Error: Server Home not valid\nA server home holds conf/server.xml and bin/catalina.sh "
                                           "(or is an instance of the server at /usr/share/tomcat10).");
    const struct {
        const char* home; // below the temporary folder; empty for none ("only conf": an instance of the system's server)
        bool accepted;
    } cases[] = {{"", false}, {"new folder", false}, {"missing", false}, {"instance", true}, {"only conf", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home);
        // One recorder serves all these cases, so the messages of the case before have to go.
        prompts.asked.clear();
        auto server = std::make_unique<AdmServerTC>();
        server->setHomePath(QString());
        // Given a unique_ptr, the dialog owns a profile that is not in the settings' list yet; the
        // tests above pass a pointer to a listed one.
        DlgServerProfile dialog(std::move(server));
        // With a name filled in, the home is the one thing left to refuse.
        dialog.generalPage()->nameEdit()->setText(QStringLiteral("Mine"));
        // An empty name must give an empty field; joined to the folder it would name the temporary
        // folder itself.
        dialog.generalPage()->homeEdit()->setText(*c.home ? dir.filePath(QString::fromLatin1(c.home)) : QString());
        dialog.accept();
        EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(prompts.asked, c.accepted ? QStringList() : QStringList{refusal});
    }
    CGlobalSetting::removeInstance();
    CGlobalSetting::setSettingsFilePath(QString());
}

// A server this program started keeps its profile until it is turned off: Delete refuses it
// with the message Edit gives, and the list and the file keep it. One that is off goes.
TEST(ServerMonitor, DeleteRefusesAServerThatRunsAndDeletesOneThatIsOff)
{
    struct Case {
        bool started;
        QStringList asked;
        QStringList namesAfter;
    } cases[] = {{true, {QStringLiteral("Error: Server in use")}, {QStringLiteral("Main"), QStringLiteral("Other")}},
                 {false, {}, {QStringLiteral("Main")}}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QuietPrompts prompts;
        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(dir.path() + QStringLiteral("/settings.xml"));
        AdmServerList& servers = CGlobalSetting::getInstance()->serverProfiles();
        for (const char* name : {"Main", "Other"}) {
            auto server = std::make_unique<AdmServerTC>();
            server->setName(QString::fromLatin1(name));
            server->setHomePath(dir.path() + QLatin1Char('/') + QLatin1String(name));
            servers.append(std::move(server));
        }
        // Main is the default profile, so the one deleted below is not the default.
        servers.setDefaultProfile(servers.profiles().front().get());
        AdmServer* other = servers.profiles().back().get();
        other->setStarted(c.started);
        {
            DlgServerMonitor monitor;
            // Rows follow the order of the list, so row 1 is Other.
            monitor.selectRows({1});
            // True is expected for the refused deletion too, so the return value does not tell
            // whether a profile went.
            ASSERT_TRUE(monitor.runCommand(ProfileListDialog::Delete));
            // For the stopped server the expected list is empty: Delete asks for no confirmation.
            EXPECT_EQ(prompts.asked, c.asked) << c.started;
            QStringList rows;
            for (int r = 0; r < monitor.rowCount(); ++r)
                rows << monitor.rowTexts(r).value(0);
            EXPECT_EQ(rows, c.namesAfter) << c.started;
        }
        // Read again from the settings once the dialog is gone, so a change made to the rows alone
        // would be noticed.
        QStringList names;
        for (const auto& server : servers.profiles())
            names << server->getName();
        EXPECT_EQ(names, c.namesAfter) << c.started;
        // Only in this case is the profile still in the list; after a deletion the pointer must
        // not be used.
        if (c.started)
            other->setStarted(false);
        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(QString());
    }
}
