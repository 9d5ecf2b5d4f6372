/*
 * Checks how the program's settings are read, corrected, written and shared between threads, along
 * with the JDK profiles, snippets, file types and text styles that go with them. Most tests put a
 * file in the sandbox, load it through the one CGlobalSetting instance and compare fields; those
 * about writing then save a section and inspect the file. Removing the instance between steps
 * matters, because only a new one starts from the defaults and shows what the file really holds.
 * RecordingRoles stands in for the user: it gives the prepared answers and records questions,
 * messages and opened addresses. The last two tests run lookups on other threads while the
 * instance is retired or the file-type table is rebuilt.
 */
#include "ProjectTestSupport.h"
#include "support/TrickyXml.h"

#include "project/AdmCompiler.h"
#include "project/AdmFileTypes.h"
#include "project/AdmServer.h"
#include "project/CGlobalSetting.h"

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // The instance is fetched again at every call and not kept in a member, because many tests
    // remove it halfway. A stored reference would then point to the removed object.
    CGlobalSetting& s() { return *CGlobalSetting::getInstance(); }

    SettingsSandbox sandbox;
    RecordingRoles host;
};

} // namespace

TEST_F(SettingsTest, MissingFileKeepsEveryDefault)
{
    // A missing file counts as success: loading returns true and leaves the fields as the
    // constructor set them.
    EXPECT_TRUE(s().loadSettings());
    EXPECT_TRUE(s().extToolProfiles.empty());
    EXPECT_TRUE(s().libraries.empty()) << "the servlet library comes only when asked for";
    EXPECT_TRUE(s().startupPage);
    EXPECT_TRUE(s().showLineNumber);
    EXPECT_EQ(s().port, 6000);
    EXPECT_EQ(s().generalTabColor, admRgb(100, 210, 150));
    EXPECT_EQ(s().tabAndIndent.tabWidth, 4);
    EXPECT_EQ(s().startupWindowPlacement.right, 1050);
    EXPECT_EQ(s().getAutoSaveInterval(1), 0);
    // The first request adds the library to the list, which was empty until here. The second
    // request must return the same pointer, not add another one.
    AdmLibrary* servlet = s().getServletLibrary();
    ASSERT_EQ(s().libraries.size(), 1u);
    EXPECT_EQ(servlet->getName(), QStringLiteral("Servlet Library"));
    EXPECT_EQ(servlet->isBuiltIn(), 1);
    EXPECT_EQ(s().getServletLibrary(), servlet);
}

TEST_F(SettingsTest, RootWithoutToolsMakesNineToolsAndTheServletLibrary)
{
    sandbox.useSettingsFile(QStringLiteral("settings/noexttools.xml"));
    EXPECT_TRUE(s().loadSettings());
    ASSERT_EQ(s().extToolProfiles.size(), 9u);
    EXPECT_EQ(s().extToolProfiles[0]->getName(), QStringLiteral("External Tool 1"));
    EXPECT_EQ(s().extToolProfiles[8]->getName(), QStringLiteral("External Tool 9"));
    // findLibrary only searches, so asking it does not create the library the way
    // getServletLibrary does.
    EXPECT_TRUE(s().findLibrary(QStringLiteral("servlet library")) == nullptr)
        << "without a libraries section the servlet library waits for its first request";
}

TEST_F(SettingsTest, ReadsEveryOptionByItsRule)
{
    sandbox.useSettingsFile(QStringLiteral("settings/full.xml"));
    // The file mixes good, malformed and absent values. The expectations below therefore show
    // three outcomes: a value taken from the file, one kept from the defaults, and one that is
    // switched because its attribute is missing.
    ASSERT_TRUE(s().loadSettings());
    CGlobalSetting& c = s();
    ASSERT_EQ(c.extToolProfiles.size(), 2u) << "every element after the first tool is read as a tool";
    EXPECT_EQ(c.extToolProfiles[0]->getWorkingDirectory(), QStringLiteral("/tmp/répertoire"));
    EXPECT_TRUE(c.extToolProfiles[0]->allocateconsole);
    EXPECT_EQ(c.extToolProfiles[1]->getLocation(), QStringLiteral("/bin/true"));
    ASSERT_EQ(c.libraries.size(), 2u) << "junit once (names ignore case) and the servlet library";
    EXPECT_EQ(c.libraries[0]->docs(), QStringList{"/usr/share/doc/junit4/api"});
    EXPECT_EQ(c.defaultpath, QStringLiteral("/home/ü/Projekte"));
    EXPECT_EQ(c.maxRecentWorkspace, 8);
    EXPECT_EQ(c.maxRecentFile, 12);
    EXPECT_EQ(c.newDocPos, 2) << "a number attribute that is not a number keeps the value";
    EXPECT_TRUE(c.multilineTabBar);
    EXPECT_TRUE(c.showChildFrameToolbar) << "absent: unchanged";
    EXPECT_EQ(c.generalTabColor, admRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(c.tabAndIndent.tabWidth, 8);
    EXPECT_EQ(c.tabAndIndent.indentWidth, 2);
    EXPECT_EQ(c.tabAndIndent.useSpace, 1);
    EXPECT_EQ(c.tabAndIndent.backspaceUnindent, 0);
    EXPECT_EQ(c.tabAndIndent.smartHome, 1);
    EXPECT_TRUE(c.silentReload) << "tab_and_indent wins over System";
    EXPECT_EQ(c.curlineHighlight, admRgb(1, 2, 3));
    EXPECT_TRUE(c.foldImports);
    EXPECT_FALSE(c.foldMethods);
    EXPECT_EQ(c.port, 7000);
    EXPECT_EQ(c.initTimeout, 3000) << "malformed: kept";
    EXPECT_FALSE(c.promptForBuild);
    EXPECT_TRUE(c.saveBeforeExit);
    EXPECT_FALSE(c.loadLastOpenFiles);
    EXPECT_TRUE(c.showCompatibleFiles);
    // Argument 1 asks for the workspace interval, which saveWorkspaceInterval chooses. Its 3600
    // seconds are what choice 10 gives in the AutoSaveIntervalTable test.
    EXPECT_EQ(c.getAutoSaveInterval(1), 3600);
    EXPECT_EQ(c.getAutoSaveInterval(0), 600);
    EXPECT_EQ(c.antHome, QStringLiteral("/opt/änt"));
    EXPECT_TRUE(c.verbose);
    EXPECT_FALSE(c.quiet);
    // exit sections
    EXPECT_TRUE(c.showTabsAndSpace);
    // Absence has no single meaning here: it turns two of these options on and markCurrentLine
    // off, whereas showChildFrameToolbar above keeps its value.
    EXPECT_TRUE(c.showLineNumber) << "a missing showLineNumber turns it on";
    EXPECT_TRUE(c.indentationGuides) << "a missing indentationGuides turns it on";
    EXPECT_FALSE(c.markCurrentLine) << "a missing markCurrentLine turns it off";
    EXPECT_EQ(c.wrapFile, 1);
    EXPECT_EQ(c.startupWindowPlacement.showCmd, 3);
    EXPECT_EQ(c.startupWindowPlacement.bottom, 700);
    EXPECT_EQ(c.zoomlv, 2);
    EXPECT_EQ(c.lastVisitPath, QStringLiteral("/home/ü/zuletzt"));
    EXPECT_FALSE(c.startupPage);
    // styles
    EXPECT_EQ(c.textStyles.at(0).at(5)->fore, admRgb(255, 0, 0));
    EXPECT_FALSE(c.textStyles.at(0).at(5)->bold) << "a style element without bold turns bold off";
    // 343 is the length in bytes of the built-in Java keyword text, the same number the
    // BuiltInStylesAndReset test expects. The keywords under the misspelt type have therefore
    // replaced nothing.
    EXPECT_EQ(c.textStyles.getKeywords(1).size(), 343) << "type Java (capital J) is skipped";
    EXPECT_EQ(c.textStyles.getKeywords(6), QByteArray("color margin"));
    const EditorTextStyle* cssTag = c.textStyles.at(6).at(0);
    EXPECT_EQ(cssTag->fore, admRgb(0, 0, 255));
    EXPECT_EQ(cssTag->size, 14);
    EXPECT_EQ(cssTag->face, QByteArray("Mono"));
    EXPECT_TRUE(cssTag->bold && cssTag->underline && !cssTag->italic);
}

TEST_F(SettingsTest, NewerFileAsksAndOnlyContinueReadsOn)
{
    // Each row gives the user's answer and what must follow from it. Continue reads the file, so
    // the port becomes 7100. Exit and Upgrade both make loading return false with the port still
    // at 6000, and Upgrade alone opens one address.
    struct Case {
        ProjectPrompts::VersionAnswer answer;
        bool result;
        int port;
        int urls;
    } cases[] = {{ProjectPrompts::Continue, true, 7100, 0}, {ProjectPrompts::Exit, false, 6000, 0}, {ProjectPrompts::Upgrade, false, 6000, 1}};
    for (const Case& c : cases) {
        // A new instance per answer brings the port back to 6000. Otherwise the 7100 read in the
        // first round would still stand in the two rounds that must not read the file.
        CGlobalSetting::removeInstance();
        host.questions.clear();
        host.urls.clear();
        sandbox.useSettingsFile(QStringLiteral("settings/newer.xml"));
        host.versionAnswer = c.answer;
        EXPECT_EQ(s().loadSettings(host), c.result);
        ASSERT_EQ(host.questions.size(), 1);
        EXPECT_EQ(host.questions[0],
                  QStringLiteral("Configuration files of newer version are found.\nUpgrade your current version, or continue?"));
        EXPECT_EQ(s().port, c.port);
        EXPECT_EQ(host.urls.size(), c.urls);
    }
    CGlobalSetting::removeInstance();
    host.questions.clear();
    sandbox.useSettingsFile(QStringLiteral("settings/full.xml"));
    // The same call with a host and a file of the current version must succeed without a question,
    // so the prompt depends on the version and not on the host being passed.
    EXPECT_TRUE(s().loadSettings(host));
    EXPECT_TRUE(host.questions.isEmpty()) << "the current version asks nothing";
}

TEST_F(SettingsTest, UnreadableFilesLeaveDefaultsAndAreKeptAsideBeforeAWrite)
{
    // The two files fail in different ways: one breaks off, the other has an unexpected root
    // element. Both must end in the same result.
    for (const char* name : {"settings/truncated.xml", "settings/wrongroot.xml"}) {
        CGlobalSetting::removeInstance();
        sandbox.useSettingsFile(QString::fromLatin1(name));
        const QByteArray original = readAll(sandbox.settingsPath);
        EXPECT_TRUE(s().loadSettings()) << name;
        EXPECT_EQ(s().port, 6000) << name;
        EXPECT_TRUE(s().extToolProfiles.empty()) << name;

        // This loading has no host to tell, so the outcome is read from the backup path and the
        // files. The save then starts a new file whose only section is startupPage, with nothing
        // carried over from the unreadable one.
        s().saveStartupPage();
        const QString backup = s().lastBackupPath();
        ASSERT_FALSE(backup.isEmpty()) << name;
        EXPECT_EQ(readAll(backup), original) << "the unreadable file is kept whole: " << name;
        EXPECT_EQ(sectionNames(sandbox.settingsPath), QStringList{"startupPage"});
        QFile::remove(backup);
    }
}

// A settings file that cannot be read is moved aside when it is read, before anything can
// write the settings, and the user is told which file, what is wrong, where it is kept and that
// the defaults are used. Earlier kept copies stay as they are; a second read loses nothing.
TEST_F(SettingsTest, UnreadableFileIsKeptAsideAtReadBesideEarlierCopiesAndTheUserIsTold)
{
    // The fault is a piece of the message, not the whole of it. The broken-off file is reported
    // with a line position, while the wrong root is reported by the name of the element that was
    // expected.
    struct Case {
        const char* file;
        const char* fault; // what the message says is wrong
    } cases[] = {{"settings/truncated.xml", "(line "}, {"settings/wrongroot.xml", "no \"settings\" root element"}};
    for (const Case& c : cases) {
        CGlobalSetting::removeInstance();
        host.messages.clear();
        // The whole folder is emptied because the first round leaves copies behind. With its .bak2
        // still there, that name would already be taken in the second round.
        QDir(QFileInfo(sandbox.settingsPath).absolutePath()).removeRecursively();
        sandbox.useSettingsFile(QString::fromLatin1(c.file));
        const QByteArray original = readAll(sandbox.settingsPath);
        // A copy kept at an earlier start.
        const QString older = sandbox.settingsPath + QStringLiteral(".bak");
        {
            QFile f(older);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("an older copy");
        }
        EXPECT_TRUE(s().loadSettings(host)) << c.file;
        EXPECT_EQ(s().port, 6000) << c.file;
        // The name .bak is taken by the older copy, so the next free name, .bak2, is used and the
        // older copy is not overwritten.
        const QString kept = sandbox.settingsPath + QStringLiteral(".bak2");
        EXPECT_EQ(s().lastBackupPath(), kept) << c.file;
        EXPECT_EQ(readAll(kept), original) << "the unreadable file is kept whole: " << c.file;
        EXPECT_EQ(readAll(older), QByteArray("an older copy")) << c.file;
        // No save has been made yet, so the missing file shows that loading itself moves it away.
        EXPECT_FALSE(QFileInfo::exists(sandbox.settingsPath)) << "moved before any write: " << c.file;
        ASSERT_EQ(host.messages.size(), 1) << c.file;
        const QString text = host.messages[0];
        EXPECT_EQ(host.icons[0], ProjectPrompts::WarningIcon) << c.file;
        for (const QString& part : {sandbox.settingsPath, QString::fromUtf8(c.fault), QStringLiteral("It is kept as ") + kept,
                                    QStringLiteral("The default settings are used.")})
            EXPECT_TRUE(text.contains(part)) << c.file << ": " << qPrintable(part) << " not in: " << qPrintable(text);

        // The next start reads no file, writes a new one and keeps both copies.
        CGlobalSetting::removeInstance();
        host.messages.clear();
        EXPECT_TRUE(s().loadSettings(host));
        EXPECT_TRUE(host.messages.isEmpty()) << c.file;
        // The settings path is free after the move. This save creates a new file there and must
        // leave both kept copies as they were.
        ASSERT_TRUE(s().saveStartupPage());
        EXPECT_EQ(readAll(kept), original) << c.file;
        EXPECT_EQ(readAll(older), QByteArray("an older copy")) << c.file;
    }
}

// Numbers of the file outside the limits the option table declares are taken to the nearer
// limit, and so written back; a port that is no port takes its field's default instead.
TEST_F(SettingsTest, NumbersOutsideTheirLimitsAreReadAsTheNearerLimit)
{
    QDir().mkpath(QFileInfo(sandbox.settingsPath).absolutePath());
    {
        QFile f(sandbox.settingsPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text holds values below, above and within the limits side by side. One load then
        // shows that a correct neighbour, such as maxRecentWorkspace 8 beside maxRecentFile 500,
        // is not touched by the correction.
        f.write("<?xml version=\"1.0\"?><settings version=\"030001\"><options version=\"030001\">"
                "<tab_and_indent tabWidth=\"-4\" indentWidth=\"31\" /><editorCaret caretWidth=\"99\" caretBlinkingPeriod=\"600\" />"
                "<Debugger port=\"-5\" initTimeout=\"70000\" /><System maxRecentFile=\"500\" maxRecentWorkspace=\"8\" />"
                "</options><servers iDefault=\"0\"><serverprofile type=\"1\" name=\"A\" homepath=\"/a\" port=\"70000\" />"
                "<serverprofile type=\"1\" name=\"B\" homepath=\"/b\" port=\"-5\" />"
                "<serverprofile type=\"1\" name=\"C\" homepath=\"/c\" port=\"8081\" /></servers></settings>");
    }
    ASSERT_TRUE(s().loadSettings());
    // The values are read when the table is built, after loading. For example, tabWidth -4 rises
    // to 0, indentWidth 31 falls to 30 and initTimeout 70000 falls to 10000. The Debugger port -5
    // becomes 6000, its default, and not the lower limit.
    struct Case {
        const char* what;
        int read;
        int expected;
    } cases[] = {{"tabWidth", s().tabAndIndent.tabWidth, 0},
                 {"indentWidth", s().tabAndIndent.indentWidth, 30},
                 {"caretWidth", s().caretWidth, 3},
                 {"caretBlinkingPeriod (within)", s().caretBlinkingPeriod, 600},
                 {"port (no port: the default)", s().port, 6000},
                 {"initTimeout", s().initTimeout, 10000},
                 {"maxRecentFile", s().maxRecentFile, 16},
                 {"maxRecentWorkspace (within)", s().maxRecentWorkspace, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(c.read, c.expected) << c.what;
    // loadSettings does not fill the server profiles checked here; this separate call reads them
    // from the same file.
    s().loadServers();
    QList<int> ports;
    for (const auto& server : s().serverProfiles().profiles())
        if (!server->isCore)
            ports << server->getPort();
    EXPECT_EQ(ports, (QList<int>{AdmServer::DefaultPort, AdmServer::DefaultPort, 8081})) << "the default, a port the profile's dialog accepts";
}

// A settings file nested 100,000 levels deep is refused before it is parsed: the defaults hold,
// and the file is kept aside whole before the next write.
TEST_F(SettingsTest, SettingsNestedTooDeepAreRefusedAndKeptAside)
{
    CGlobalSetting::removeInstance();
    // Every opening tag gets its closing tag and the root is closed as well, so the text is
    // well-formed XML. Its depth is then the only thing it can be refused for.
    QByteArray deep("<?xml version=\"1.0\"?><settings version=\"030001\"><general port=\"7\"/>");
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    deep += "</settings>";
    QDir().mkpath(QFileInfo(sandbox.settingsPath).absolutePath());
    {
        QFile f(sandbox.settingsPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(deep);
    }
    EXPECT_TRUE(s().loadSettings());
    EXPECT_EQ(s().port, 6000);
    s().saveStartupPage();
    const QString backup = s().lastBackupPath();
    ASSERT_FALSE(backup.isEmpty());
    // The kept copy is compared byte for byte with the text built above, so a copy that was cut
    // off or written out again by a parser would fail.
    EXPECT_EQ(readAll(backup), deep);
    EXPECT_EQ(sectionNames(sandbox.settingsPath), QStringList{"startupPage"});
    QFile::remove(backup);
}

// The settings and the snippet files of the table are refused at once, whatever comes before
// their nesting: the user is told which file, what is wrong and where it is kept, the defaults
// hold, and the JDK and server profiles read from the same file read nothing.
TEST_F(SettingsTest, SettingsAndSnippetsThatHideTheirNestingAreToldAndKeptAside)
{
    // A file to spoil, the name of its root element, and the sentence the user must see about what
    // is used instead. The settings and the snippets share the root name but not the sentence.
    struct File {
        QString path;
        QByteArray root;
        QString used;
    };
    const File files[] = {{sandbox.settingsPath, "settings", QStringLiteral("The default settings are used.")},
                          {CGlobalSetting::snippetFilePath(), "settings", QStringLiteral("The default snippets are used.")}};
    QDir().mkpath(QFileInfo(sandbox.settingsPath).absolutePath());
    for (const File& file : files) {
        for (const TrickyXml& c : trickyXmlTable(file.root, "version=\"030001\"")) {
            // The trace adds the file and the case name to any failure inside the loop; without
            // it, a failed line would not tell which combination it belongs to.
            SCOPED_TRACE((file.path + QStringLiteral(": ") + c.name).toStdString());
            CGlobalSetting::removeInstance();
            {
                QFile f(file.path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(c.bytes);
            }
            // This host hides the fixture's member of the same name. A fresh one for each case
            // starts with no messages, so the count below belongs to this case alone.
            RecordingRoles host;
            EXPECT_TRUE(s().loadSettings(host));
            // The readers run one after another, three on the settings file and one on the
            // snippets. Exactly one message is expected from all four: the first reader to meet
            // the bad file moves it away, and those after it find nothing to complain about.
            s().loadCompilers();
            s().loadServers();
            s().loadSnippets(false, host);
            ASSERT_EQ(host.messages.size(), 1) << host.messages.join(QLatin1Char('|')).toStdString();
            const QString kept = s().lastBackupPath();
            for (const QString& part : {QStringLiteral("The file ") + file.path + QStringLiteral(" cannot be read: ") + trickyXmlFault(),
                                        QStringLiteral("It is kept as ") + kept, file.used})
                EXPECT_TRUE(host.messages[0].contains(part)) << part.toStdString() << " not in " << host.messages[0].toStdString();
            EXPECT_EQ(readAll(kept), c.bytes);
            // The check is for different bytes and not for a missing file, because loadCompilers
            // can store a default JDK profile and so create a new settings file at this path.
            EXPECT_NE(readAll(file.path), c.bytes) << "only a new file stands in its place";
            EXPECT_EQ(s().port, 6000);
            // The copy is removed so that it does not remain beside the file for the next case.
            QFile::remove(kept);
        }
    }
}

TEST_F(SettingsTest, SaveReplacesASectionAndMovesItToTheEnd)
{
    sandbox.useSettingsFile(QStringLiteral("settings/full.xml"));
    ASSERT_TRUE(s().loadSettings());
    TiXmlElement options("options");
    options.SetAttribute("version", "030001");
    TiXmlElement debugger("Debugger");
    debugger.SetAttribute("port", "7300");
    options.InsertEndChild(debugger);
    ASSERT_TRUE(s().saveSettings(options));
    // The second, identical save shows that a section is replaced and not added again: the list
    // below must name options once. It comes last because the old section is taken out and the new
    // one is put at the end.
    ASSERT_TRUE(s().saveSettings(options));
    EXPECT_EQ(sectionNames(sandbox.settingsPath),
              (QStringList{"extToolProfiles", "libraries", "compilers", "displays", "startupWindowPlacement", "startupPage",
                           "options"}));
    // A file that could be read is changed in place of being kept aside, so no backup path is set.
    EXPECT_TRUE(s().lastBackupPath().isEmpty());
    // The running instance may not be trusted to show the file's contents. A new one must read the
    // saved 7300, where the original file had 7000.
    CGlobalSetting::removeInstance();
    ASSERT_TRUE(s().loadSettings());
    EXPECT_EQ(s().port, 7300);
}

TEST_F(SettingsTest, ExitSectionsAndNonAsciiTextsRoundTrip)
{
    s().lastVisitPath = QStringLiteral("/home/ü/Ünïcödé");
    // Both options default to on, also when their attribute is missing, so reading back false is
    // possible only if the value was really written.
    s().showLineNumber = false;
    s().indentationGuides = false;
    s().wrapFile = 1;
    s().zoomlv = -3;
    s().startupWindowPlacement.left = 77;
    // One call writes three sections: displays, startupWindowPlacement and autoComplete. The tools
    // are not among them and need their own saveSettings call, which is why their section comes
    // last.
    s().saveViewSettings();
    auto tool = std::make_unique<AdmExtToolProfile>();
    tool->setName(QStringLiteral("Outil été"));
    tool->setArgument(QStringLiteral("--путь"));
    // The list owns its tools through unique_ptr. After the move, tool is null and must not be
    // used again.
    s().extToolProfiles.push_back(std::move(tool));
    s().saveSettings(s().extToolsToXml());
    EXPECT_EQ(sectionNames(sandbox.settingsPath),
              (QStringList{"displays", "startupWindowPlacement", "autoComplete", "extToolProfiles"}));

    CGlobalSetting::removeInstance();
    ASSERT_TRUE(s().loadSettings());
    EXPECT_EQ(s().lastVisitPath, QStringLiteral("/home/ü/Ünïcödé"));
    EXPECT_FALSE(s().showLineNumber);
    EXPECT_FALSE(s().indentationGuides);
    EXPECT_EQ(s().wrapFile, 1);
    EXPECT_EQ(s().zoomlv, -3);
    EXPECT_EQ(s().startupWindowPlacement.left, 77);
    ASSERT_EQ(s().extToolProfiles.size(), 1u);
    EXPECT_EQ(s().extToolProfiles[0]->getName(), QStringLiteral("Outil été"));
    EXPECT_EQ(s().extToolProfiles[0]->getArgument(), QStringLiteral("--путь"));
}

TEST_F(SettingsTest, FileWithByteOrderMarkKeepsIt)
{
    sandbox.useSettingsFile(QStringLiteral("settings/noexttools.xml"));
    QByteArray bytes = readAll(sandbox.settingsPath);
    QFile f(sandbox.settingsPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF" + bytes);
    // The file is closed before saving so that buffered bytes reach the disk. The save reads the
    // existing file first and would otherwise miss the mark or part of the text.
    f.close();
    s().saveStartupPage();
    EXPECT_TRUE(readAll(sandbox.settingsPath).startsWith("\xEF\xBB\xBF"));
}

TEST_F(SettingsTest, AutoSaveIntervalTable)
{
    // The first number is the position of a choice, not a time. Choice 3 gives 300 seconds, or
    // five minutes, and choice 14 gives 18000, or five hours. Choices outside 0 to 14, shown here
    // by 15 and -1, give 0.
    const std::pair<int, std::int64_t> table[] = {{0, 60}, {3, 300}, {9, 2700}, {10, 3600}, {14, 18000}, {15, 0}, {-1, 0}};
    for (const auto& [choice, seconds] : table) {
        s().saveWorkspaceInterval = choice;
        EXPECT_EQ(s().getAutoSaveInterval(1), seconds) << choice;
    }
}

TEST_F(SettingsTest, CompilersFollowTheVersionAndDefaultRules)
{
    sandbox.useSettingsFile(QStringLiteral("settings/full.xml"));
    // The profiles are read straight from the settings file, so no loadSettings call is needed
    // before this. They end up in the list that the host hands out.
    s().loadCompilers();
    AdmCompilerList& jdks = host.jdkProfiles();
    ASSERT_EQ(jdks.size(), 4);
    const AdmCompiler* old = jdks.profiles()[0].get();
    ASSERT_EQ(old->entries().size(), 1u) << "the relative rt.jar is made absolute before the old-version rule looks";
    EXPECT_EQ(old->entries()[0]->getPath(), QStringLiteral("/opt/jdk1.4/jre/lib/rt.jar"));
    const AdmCompiler* jdk17 = jdks.profiles()[1].get();
    EXPECT_TRUE(jdk17->entries().empty());
    EXPECT_TRUE(jdk17->isCustomEdit);
    EXPECT_EQ(jdk17->getCustomCommand(), QStringLiteral("javac -Xlint"));
    EXPECT_EQ(jdk17->docs().size(), 2);
    // Exactly one profile may be the default. When the file marks two, the earlier one is taken,
    // and the pointer comparison shows it is the very object in the list.
    EXPECT_EQ(jdks.defaultProfile(), jdk17) << "the first of two defaults wins";
    EXPECT_TRUE(jdks.profiles()[3]->getName().isEmpty());
    EXPECT_TRUE(jdks.profiles()[3]->entries().empty()) << "a classpath without path is skipped";

    TiXmlElement xml = jdk17->toXml();
    EXPECT_STREQ(xml.Attribute("default"), "1");
    int docs = 0;
    // The profile holds two documentation locations in memory, but one of them is blank. Counting
    // the written elements gives one, so a saved profile can come back with fewer locations than
    // it had.
    for (const TiXmlElement* d = xml.FirstChildElement("compilerdoc"); d; d = d->NextSiblingElement("compilerdoc"))
        ++docs;
    EXPECT_EQ(docs, 1) << "blank documentation locations are not written";
    // A profile that is not the default gets no default attribute at all, instead of one with the
    // value 0.
    EXPECT_EQ(jdks.profiles()[2]->toXml().Attribute("default"), nullptr);
}

TEST_F(SettingsTest, BootClassPathResolvesAgainstTheHomeByCleaning)
{
    AdmCompiler jdk;
    jdk.setHomePath(QStringLiteral("/opt/jdk"));
    jdk.addEntry(QStringLiteral("/abs/a.jar"));
    jdk.addEntry(QStringLiteral("./jre/lib/rt.jar"));
    jdk.addEntry(QStringLiteral("\\lib\\b.jar"));
    jdk.addEntry(QStringLiteral("../shared/c.jar"));
    // The absolute entry stays as it is. The leading ./ disappears after joining with /opt/jdk,
    // backslashes become slashes and \lib\b.jar still counts as relative to the home, and
    // ../shared/c.jar climbs to /opt/shared. Each path is put in quotes and followed by a colon,
    // the last one too.
    EXPECT_EQ(jdk.getBootClasspath(),
              QStringLiteral("\"/abs/a.jar\":\"/opt/jdk/jre/lib/rt.jar\":\"/opt/jdk/lib/b.jar\":\"/opt/shared/c.jar\":"));
    auto copy = jdk.clone();
    // No name was set on the source, and the copy answers with Untitled. The entries are copied
    // along with the home path, since the boot class path comes out equal.
    EXPECT_EQ(copy->getName(), QStringLiteral("Untitled"));
    EXPECT_EQ(copy->getBootClasspath(), jdk.getBootClasspath());
    // Entries are found by path: letter case matters, spelling does not.
    EXPECT_EQ(jdk.findClasspath(QStringLiteral("/abs//a.jar")), jdk.entries()[0].get());
    EXPECT_EQ(jdk.findClasspath(QStringLiteral("/ABS/A.JAR")), nullptr);
}

TEST_F(SettingsTest, SnippetsComeFromTheUserFileUnlessTheDefaultIsAsked)
{
    // The sandbox makes the snippet lookup use these two folders: the user's copy is looked for in
    // the first, the program's in the config folder of the second.
    const QString user = sandbox.tmp.path() + QStringLiteral("/user");
    const QString program = sandbox.tmp.path() + QStringLiteral("/program");
    QDir().mkpath(user);
    QDir().mkpath(program + QStringLiteral("/config"));
    QFile::copy(QStringLiteral(QUENDRAIL_TEST_DATA "/snippets/program/snippet.xml"), program + QStringLiteral("/config/snippet.xml"));
    // Only the start-up copy "snippet.xml" in the user folder: the program's file is read.
    QFile::copy(QStringLiteral(QUENDRAIL_TEST_DATA "/snippets/user/snippet.xml"), user + QStringLiteral("/snippet.xml"));
    // With false the user's file is preferred, but only under its versioned name. That name is
    // absent so far, so these three lists come from the program's file.
    s().loadSnippets(false);
    ASSERT_EQ(s().snippetsLists.size(), 3u) << "a list without lang is skipped";
    const AdmSnippetsList* java = s().findSnippetsList(89);
    ASSERT_TRUE(java);
    EXPECT_EQ(java->languageName, QStringLiteral("Java"));
    ASSERT_EQ(java->snippets().size(), 4u) << "a snippet without a name is skipped, one without code is kept";
    // The line ends \r\n and the tab inside the code survive reading, so the text can be inserted
    // as it was stored.
    EXPECT_EQ(java->findCode(QStringLiteral("fori")), QStringLiteral("for (int i = 0; i < n; i++) {\r\n\t\r\n}"));
    EXPECT_EQ(java->snippets()[1]->getAbbreviation(), QStringLiteral("no abbreviation"));
    EXPECT_TRUE(java->findCode(QStringLiteral("e")).isEmpty());
    // The code is read as written: "&gt;" typed in a snippet stays those four characters.
    EXPECT_EQ(java->findCode(QStringLiteral("gt")), QStringLiteral("a &gt; b"));
    // Names are compared with letter case. An unknown name gives an empty text and no error, the
    // same answer as for the name e above, so callers cannot tell the two cases apart from the
    // result.
    EXPECT_TRUE(java->findCode(QStringLiteral("FORI")).isEmpty());

    QFile::copy(QStringLiteral(QUENDRAIL_TEST_DATA "/snippets/user/snippet3.0.1.xml"), user + QStringLiteral("/snippet3.0.1.xml"));
    s().loadSnippets(false);
    // The user's file replaces the program's lists and is not merged with them: one list is left
    // of the former three.
    ASSERT_EQ(s().snippetsLists.size(), 1u);
    EXPECT_EQ(s().findSnippetsList(89)->findCode(QStringLiteral("m")), QStringLiteral("user snippet"));
    // Asking for the default passes over the user's file although it still exists, and the three
    // program lists return.
    s().loadSnippets(true);
    EXPECT_EQ(s().snippetsLists.size(), 3u);

    AdmSnippetsList copy(*s().findSnippetsList(89));
    EXPECT_EQ(copy.snippets().size(), 4u);
    // assign replaces the contents of the copy: it held the four Java snippets before and answers
    // from the third list afterwards.
    copy.assign(*s().snippetsLists[2]);
    EXPECT_EQ(copy.findCode(QStringLiteral("p")), QStringLiteral("<p>"));
}

TEST_F(SettingsTest, FileTypesFromSettingsOrBuiltIn)
{
    AdmFileTypes types;
    types.loadSettings(sandbox.settingsPath);
    // No settings file exists yet in the sandbox, so the thirteen built-in types are used.
    ASSERT_EQ(types.types().size(), 13u);
    EXPECT_EQ(types.findByFileName(QStringLiteral(".HTM"))->getName(), QStringLiteral("HTML Page"));
    // The question must be an extension with its dot. The form .HTM is found whatever its case,
    // while htm without the dot matches nothing.
    EXPECT_EQ(types.findByFileName(QStringLiteral("htm")), nullptr);
    EXPECT_EQ(types.types()[6]->getAction(), QStringLiteral("Open"));
    EXPECT_TRUE(types.isKnownExtension(QStringLiteral(".war")));

    sandbox.useSettingsFile(QStringLiteral("settings/full.xml"));
    types.loadSettings(sandbox.settingsPath);
    ASSERT_EQ(types.types().size(), 2u);
    // The second extension is expected with its extra dot and inner blank, so splitting the list
    // does not tidy up what stands between the separators.
    EXPECT_EQ(types.types()[1]->extensionList(), (QStringList{".java", ". .jsp"}));
    EXPECT_EQ(types.types()[1]->getAction(), QStringLiteral("Edit"));

    sandbox.useSettingsFile(QStringLiteral("settings/emptyfiletypes.xml"));
    types.loadSettings(sandbox.settingsPath);
    // A section without types is taken at its word and leaves the table empty, unlike a missing
    // file, which brings the built-in types. The types of the previous load are gone too.
    EXPECT_TRUE(types.types().empty());

    AdmFileType upper;
    upper.setExtensions(QStringLiteral(".HTM"));
    AdmFileTypes single;
    single.append(std::make_unique<AdmFileType>(upper));
    // Ignoring case works one way only. The table above finds a type for .HTM, but a type whose
    // own extension is stored in capitals is not found by the lower-case form.
    EXPECT_EQ(single.findByFileName(QStringLiteral(".htm")), nullptr);
}

TEST(EditorTextStyles, BuiltInStylesAndReset)
{
    EditorTextStylesInDocuments styles;
    styles.setDefaults();
    // The number of styles for each language, by index 0 to 6. The check of each count is fatal
    // because the later lines reach into these lists by position.
    const int counts[] = {14, 5, 4, 4, 6, 3, 13};
    for (int lang = 0; lang < 7; ++lang) {
        ASSERT_EQ(styles.at(lang).size(), counts[lang]) << lang;
        for (const auto& st : styles.at(lang).styles) {
            EXPECT_EQ(st->size, 11);
            EXPECT_EQ(st->face, QByteArray("Courier New"));
            EXPECT_TRUE(st->exported);
        }
    }
    EXPECT_EQ(styles.getKeywords(1).size(), 343);
    EXPECT_EQ(styles.getCommentKeywords(1).size(), 109);
    // Languages 1 and 4 share the same keyword text.
    EXPECT_EQ(styles.getKeywords(4), styles.getKeywords(1));
    EXPECT_TRUE(styles.getCommentKeywords(0).isEmpty());
    EXPECT_EQ(styles.at(1).at(0)->styleNumber, 17);
    EXPECT_EQ(styles.at(0).at(0)->styleNumber, -1);
    EXPECT_EQ(styles.at(0).at(12)->back, admRgb(0xff, 0xe0, 0x80));
    // The valid language indexes are 0 to 6. The values just outside, 7 and -1, must throw instead
    // of reading beyond the table.
    EXPECT_THROW(styles.getKeywords(7), std::invalid_argument);
    EXPECT_THROW(styles.getKeywords(-1), std::invalid_argument);

    const AdmColor keywordColour = styles.at(0).at(5)->fore;
    // A second call on filled styles is a reset and not a repeat of the first: sizes go from 11 to
    // 10 and exported turns off, while the keyword colour stays the same. Language 1 still has
    // five styles, so none were added twice.
    styles.setDefaults();
    EXPECT_EQ(styles.at(0).at(5)->fore, keywordColour);
    EXPECT_EQ(styles.at(0).at(5)->size, 10);
    EXPECT_FALSE(styles.at(0).at(5)->exported);
    EXPECT_EQ(styles.at(1).size(), 5);

    int index = -1;
    // The index comes back through the reference argument and the result tells whether the name
    // was known. Names are matched in lower case only, so css gives 6 and CSS is refused.
    EXPECT_TRUE(LookupDocumentLanguage("css", index));
    EXPECT_EQ(index, 6);
    EXPECT_FALSE(LookupDocumentLanguage("CSS", index));
}

TEST(EditorTextStyles, WrittenStylesReadBackTheSame)
{
    EditorTextStylesInDocuments styles;
    styles.setDefaults();
    // A colour, a flag and a keyword list are changed so that they differ from the defaults. The
    // second object starts with plain defaults, so these changes can reach it only through the
    // XML.
    styles.at(6).at(2)->fore = admRgb(1, 2, 3);
    styles.at(6).at(2)->italic = true;
    styles.at(5).setKeywords("let const");
    TiXmlElement xml = styles.toXml();
    EditorTextStylesInDocuments other;
    other.setDefaults();
    other.readXml(&xml);
    for (int lang = 0; lang < 7; ++lang) {
        EXPECT_EQ(other.getKeywords(lang), styles.getKeywords(lang));
        // The styles are compared by value through the pointers; comparing the pointers themselves
        // would always fail between two separate objects.
        for (int i = 0; i < styles.at(lang).size(); ++i)
            EXPECT_TRUE(*other.at(lang).at(i) == *styles.at(lang).at(i)) << lang << ":" << i;
    }
    // Red comes first, then green and blue, each as two lower-case hexadecimal digits. The blue
    // part 0x0f shows that the leading zero is kept.
    EXPECT_EQ(ColorToHtml(admRgb(0x12, 0xab, 0x0f)), QStringLiteral("#12ab0f"));
    EXPECT_EQ(HtmlToColor(QStringLiteral("#12ab0f")), admRgb(0x12, 0xab, 0x0f));
}

TEST_F(SettingsTest, InstalledDefaultSettingsLoad)
{
    // QFile::copy does not create folders, so the target folder has to exist first.
    QDir().mkpath(QFileInfo(sandbox.settingsPath).absolutePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDRAIL_SOURCE_DIR "/config/settings.xml"), sandbox.settingsPath));
    EXPECT_TRUE(s().loadSettings());
    EXPECT_EQ(s().extToolProfiles.size(), 9u);
    EXPECT_TRUE(host.questions.isEmpty());
}

TEST_F(SettingsTest, DefaultJdkProfileIsThisMachinesJdkWithItsClassLibrary)
{
    const QString jdk17 = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");
    // The expectations depend on what this machine has installed. Without that compiler the test
    // is skipped, not failed.
    if (!QFileInfo(jdk17 + QStringLiteral("/bin/javac")).exists())
        GTEST_SKIP() << "no JDK 17 installed here";
    s().loadCompilers(); // no settings file: the default profile is made and stored
    AdmCompilerList& jdks = host.jdkProfiles();
    ASSERT_EQ(jdks.size(), 1);
    AdmCompiler* jdk = jdks.defaultProfile();
    ASSERT_TRUE(jdk);
    EXPECT_EQ(jdk->getName(), QStringLiteral("Default_JDK"));
    // Canonical paths are compared because the same JDK can be reached through symbolic links, and
    // the profile may have been made from one of those names.
    EXPECT_EQ(QFileInfo(jdk->getHomePath()).canonicalFilePath(), QFileInfo(jdk17).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(jdk->getJavacPath()).isExecutable());
    ASSERT_FALSE(jdk->entries().empty());
    bool hasBase = false;
    for (const auto& e : jdk->entries())
        hasBase = hasBase || e->getPath().endsWith(QStringLiteral("/jmods/java.base.jmod"));
    EXPECT_TRUE(hasBase) << "a JDK without rt.jar uses its jmods";
    EXPECT_EQ(sectionNames(sandbox.settingsPath), QStringList{"compilers"});

    // The stored profile reads back as the default.
    const size_t entries = jdk->entries().size();
    // Clearing destroys the profiles, and jdk must not be used after it; this is why the number of
    // entries was saved beforehand. The second load then has to take the profile from the file.
    jdks.clear();
    s().loadCompilers();
    ASSERT_EQ(jdks.size(), 1);
    EXPECT_EQ(jdks.defaultProfile()->getName(), QStringLiteral("Default_JDK"));
    EXPECT_EQ(jdks.defaultProfile()->entries().size(), entries);
}

// Workers ask for the settings too: many threads asking at once all get the one instance, and
// a worker that still runs after the program ended reads the settings it ran with instead of
// making new ones; the program's own thread makes new settings for a new start.
TEST(GlobalSettingThreadTest, OneInstanceForAllThreadsAndNoneMadeByALateWorker)
{
    // There is no fixture here, so the test makes its own sandbox. It is declared first and
    // therefore outlives everything else in the body.
    SettingsSandbox sandbox;
    constexpr int threadCount = 8;
    std::vector<CGlobalSetting*> got(threadCount, nullptr);
    {
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < threadCount; ++i)
            threads.emplace_back([&, i] {
                // Each thread reports in and then spins until all eight have done so. Their calls
                // to getInstance then fall close together, which is when a race to create the
                // object would show.
                ++ready;
                while (ready.load() < threadCount) {
                }
                // The vector already has its full size and each thread writes only its own
                // element, so no lock is needed. The index i is captured by value because the loop
                // goes on changing it.
                got[size_t(i)] = CGlobalSetting::getInstance();
            });
        for (std::thread& t : threads)
            t.join();
    }
    CGlobalSetting* const running = CGlobalSetting::getInstance();
    for (CGlobalSetting* s : got)
        EXPECT_EQ(running, s);
    // The value 7 differs from the default 4 and so marks this instance. A worker that was given
    // new settings would read 4.
    running->tabAndIndent.tabWidth = 7;

    // A worker that outlives the program: it asks only after the settings were retired.
    std::promise<void> ended;
    std::shared_future<void> endedSignal = ended.get_future().share();
    CGlobalSetting* lateGot = nullptr;
    int lateTabWidth = 0;
    bool lateSawInstance = true;
    // The results are plain variables written by the thread. They are read only after join, which
    // makes the writes visible here.
    std::thread late([&] {
        endedSignal.wait();
        lateSawInstance = CGlobalSetting::hasInstance();
        lateGot = CGlobalSetting::getInstance();
        lateTabWidth = lateGot->tabAndIndent.tabWidth;
    });
    // The settings are retired before the signal is given, so the worker cannot ask too early.
    // From then on hasInstance answers false, yet getInstance on the worker still returns the
    // retired object, which must stay alive for it.
    CGlobalSetting::retireInstance();
    ended.set_value();
    late.join();
    EXPECT_FALSE(lateSawInstance);
    EXPECT_EQ(running, lateGot) << "the late worker made settings of its own";
    EXPECT_EQ(7, lateTabWidth);
    EXPECT_FALSE(CGlobalSetting::hasInstance());

    // A new start on the program's thread: new settings, with their defaults.
    CGlobalSetting* restarted = CGlobalSetting::getInstance();
    // On this thread the same call creates a new object instead of returning the retired one. The
    // tab width of 4 confirms that nothing was carried over from it.
    EXPECT_NE(running, restarted);
    EXPECT_EQ(4, restarted->tabAndIndent.tabWidth);
    EXPECT_EQ(restarted, CGlobalSetting::getInstance());
}

// The parse workers ask the file-type table about their files while the Options dialog
// rebuilds it on the user-interface thread.
TEST(FileTypesThreadTest, AnswersOnAnotherThreadWhileTheTableIsRebuilt)
{
    AdmFileTypes table;
    table.setDefaults();
    std::atomic<bool> stop{false};
    std::atomic<int> answers{0};
    std::thread reader([&] {
        while (!stop.load()) {
            // Nothing is asserted about the answers inside this loop. Between clear() and the last
            // append the table rightly has no .java type, so either answer is correct; the point
            // is that the lookups can run during the changes.
            if (table.hasTypeFor(QStringLiteral(".java")) || table.isKnownExtension(QStringLiteral(".jsp")))
                answers.fetch_add(1);
        }
    });
    for (int round = 0; round < 300; ++round) {
        table.clear();
        // The type the reader asks for is the last of the forty, number 39. It is missing for most
        // of each round, and a lookup that finds it has to pass the other thirty-nine.
        for (int i = 0; i < 40; ++i) {
            auto t = std::make_unique<AdmFileType>();
            t->setName(QStringLiteral("Kind %1").arg(i));
            t->setExtensions(i == 39 ? QStringLiteral(".java;.jsp") : QStringLiteral(".k%1").arg(i));
            // The extensions are split before the type is appended, while no other thread can
            // reach it. The move then hands a finished object over to the table.
            t->splitExtensions();
            table.append(std::move(t));
        }
    }
    table.setDefaults();
    // The reader uses the table and both atomics by reference, so it must be stopped and joined
    // before they go out of scope.
    stop.store(true);
    reader.join();
    EXPECT_TRUE(table.hasTypeFor(QStringLiteral(".java")));
    EXPECT_TRUE(table.isKnownExtension(QStringLiteral(".jsp")));
    // setDefaults replaces the contents: the extension .k3 from the last round is gone and is not
    // left beside the built-in types.
    EXPECT_FALSE(table.hasTypeFor(QStringLiteral(".k3")));
}
