// Run profiles: their command lines and macros, the project file's "runprofiles"
// section, and real runs with the JDK (console input, the JDWP listener, applets).
#include "BuildTestSupport.h"

#include "foundation/PathUtils.h"
#include "project/AdmAppRunProfile.h"
#include "project/AdmAptRunProfile.h"
#include "project/AdmClasspath.h"
#include "project/AdmXml.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Starts with a blank because it is put directly after the word java. With suspend=y the JVM waits
// for a debugger before it runs the main class.
const QString kJdwp = QStringLiteral(" -agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:6000");

// Gives each test a new project P with the source folder src, the test JDK and a recording host.
// The helpers build the quoted pieces of the expected command lines.
class RunProfileTest : public ::testing::Test {
public:
    void SetUp() override
    {
        project = makeProject(dir("P"), QStringLiteral("P"), {QStringLiteral("src")}, host.jdk(), host.roles());
        // Points into the project, which holds the profile. It is valid only as long as that
        // project lives.
        profile = static_cast<AdmAppRunProfile*>(project->getDefaultRunProfile());
    }
    QString dir(const QString& rel) const { return tmp.path() + QLatin1Char('/') + rel; }
    QString java() const { return QLatin1Char('"') + kJdkHome + QStringLiteral("/bin/java\""); }
    // The colon belongs to the piece: an entry of the class path is followed by its separator even
    // when nothing comes after it, which is why the expected commands have a colon before the main
    // class.
    QString classes() const { return QLatin1Char('"') + dir("P/output/classes") + QStringLiteral("\":"); }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // project goes before the host whose roles it was given, and the folder on disk goes last.
    QTemporaryDir tmp;
    SettingsSandbox settings;
    BuildHost host;
    std::unique_ptr<AdmAppProject> project;
    AdmAppRunProfile* profile = nullptr;
};

TEST_F(RunProfileTest, ApplicationCommandLines)
{
    struct Case {
        const char* name;
        // Receives the host as well as the profile, because the cases without a main class depend
        // on the main classes that the host reports.
        std::function<void(AdmAppRunProfile&, BuildHost&)> setup;
        bool debug;
        bool backup;
        // A function, because the expected text holds paths that exist only once the fixture is
        // set up.
        std::function<QString(const RunProfileTest&)> expected;
    };
    // The cases fix three rules. A custom command counts only with its flag set and some text
    // other than blanks, and is then used without replacing macros. The debug option goes behind
    // "java" only where a blank or, for the quoted launcher, the closing quote ends the word, so
    // javaw gets none. A missing main class falls back to the last one of the host's list, then to
    // the project's name.
    const std::vector<Case> cases = {
        {"defaults", [](auto& p, auto&) { p.setMainClass("app.Main"); }, false, false,
         [](const auto& t) { return t.java() + " -classpath " + t.classes() + " app.Main"; }},
        {"debug inserts the JDWP option after the launcher", [](auto& p, auto&) { p.setMainClass("app.Main"); }, true, false,
         [](const auto& t) { return t.java() + kJdwp + " -classpath " + t.classes() + " app.Main"; }},
        {"arguments follow the main class", [](auto& p, auto&) { p.setMainClass("app.Main"); p.setMainClassParameter("-x \"a b\""); }, false, false,
         [](const auto& t) { return t.java() + " -classpath " + t.classes() + " app.Main -x \"a b\""; }},
        {"backup build replaces the classes folder", [](auto& p, auto&) { p.setMainClass("M"); }, false, true,
         [](const auto& t) { return t.java() + " -classpath \"" + t.dir("P/backupBuild") + "\": M"; }},
        {"every class-path macro is replaced", [](auto& p, auto&) { p.setMainClass("M"); p.setClassPath("[$CLASSPATH]/x:[$CLASSPATH]"); }, false, false,
         [](const auto& t) { return t.java() + " -classpath " + t.classes() + "/x:" + t.classes() + " M"; }},
        {"custom command of blanks is not used", [](auto& p, auto&) { p.setMainClass("M"); p.setCustomEdit(true); p.setCustomCommand("   "); }, false, false,
         [](const auto& t) { return t.java() + " -classpath " + t.classes() + " M"; }},
        {"custom command without the flag is not used", [](auto& p, auto&) { p.setMainClass("M"); p.setCustomCommand("sh x"); }, false, false,
         [](const auto& t) { return t.java() + " -classpath " + t.classes() + " M"; }},
        {"custom command is used as stored, macros and all", [](auto& p, auto&) { p.setCustomEdit(true); p.setCustomCommand(" [$JAVAHOME]/x "); }, true, false,
         [](const auto&) { return QStringLiteral(" [$JAVAHOME]/x "); }},
        {"debug option goes after java inside a custom command", [](auto& p, auto&) { p.setCustomEdit(true); p.setCustomCommand("sh -c java -version"); }, true, false,
         [](const auto&) { return QStringLiteral("sh -c java") + kJdwp + QStringLiteral(" -version"); }},
        {"a launcher other than java gets no debug option", [](auto& p, auto&) { p.setMainClass("M"); p.setJavaExe("\"[$JAVAHOME]/bin/javaw\""); }, true, false,
         [](const auto& t) { return "\"" + kJdkHome + "/bin/javaw\" -classpath " + t.classes() + " M"; }},
        {"java without a blank after it stays unchanged", [](auto& p, auto&) { p.setCustomEdit(true); p.setCustomCommand("/usr/bin/java"); }, true, false,
         [](const auto&) { return QStringLiteral("/usr/bin/java"); }},
        {"no main class: the last one of the project", [](auto&, auto& h) { h.mainClasses = {"a.First", "b.Second"}; }, false, false,
         [](const auto& t) { return t.java() + " -classpath " + t.classes() + " b.Second"; }},
        {"no main class anywhere: the project's name", [](auto&, auto&) {}, false, false,
         [](const auto& t) { return t.java() + " -classpath " + t.classes() + " P"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new profile for each case, so that no setter of an earlier case has an effect here.
        AdmAppRunProfile p(project.get());
        // The host is shared by the cases, so its list is emptied before setup, which may fill it.
        host.mainClasses.clear();
        c.setup(p, host);
        // getCommandLine takes this flag by reference and can change it, as the applet test shows.
        // A copy is passed so that the table's value remains for the comparison.
        bool debug = c.debug;
        EXPECT_EQ(p.getCommandLine(debug, c.backup), c.expected(*this));
        // An application profile leaves the flag as it was, even where the command had no place
        // for the debug option.
        EXPECT_EQ(debug, c.debug);
    }
}

TEST_F(RunProfileTest, ProjectAndJdkClassPathEntriesFollowTheClassesFolder)
{
    auto* entry = new AdmClasspath(project.get());
    // Both relative entries begin with a dot but have different bases: this one is resolved
    // against the project's folder, the JDK's extra.jar against the JDK's home /opt/jdk.
    entry->setEntryPath(QStringLiteral("./lib/a.jar"));
    project->containers().append(entry);
    AdmCompiler jdk;
    jdk.setHomePath(QStringLiteral("/opt/jdk"));
    jdk.addEntry(QStringLiteral("./lib/extra.jar"));
    project->setCompiler(&jdk);
    profile->setMainClass(QStringLiteral("M"));
    bool debug = false;
    // The order is classes folder, project entries, JDK entries. The first placeholder stands
    // without quotes because classes() brings its own quotes and colon.
    EXPECT_EQ(profile->getCommandLine(debug, false),
              QStringLiteral("\"/opt/jdk/bin/java\" -classpath %1\"%2\":\"/opt/jdk/lib/extra.jar\": M").arg(classes(), dir("P/lib/a.jar")));
    // The project was given the address of a local object and outlives it, so the pointer is taken
    // back before the function ends.
    project->setCompiler(nullptr);
}

TEST_F(RunProfileTest, WithoutAnyJdkTheCommandIsEmptyAndSaysWhy)
{
    project->setCompiler(nullptr);
    // Both places a JDK can come from must be emptied: the project's own compiler above and the
    // host's default profile here.
    host.jdkProfiles().setDefaultProfile(nullptr);
    bool debug = true;
    EXPECT_EQ(profile->getCommandLine(debug, false), QString());
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Error: No jdk is assigned for the profile.")});
}

TEST_F(RunProfileTest, AppletCommandLinesAreNeverDebugged)
{
    auto applet = makeProject<AdmAptProject>(dir("Ap"), QStringLiteral("Ap"), {QStringLiteral("src")}, host.jdk(), host.roles());
    auto* run = static_cast<AdmAptRunProfile*>(applet->getDefaultRunProfile());
    EXPECT_EQ(run->getMainClass(), QStringLiteral("./Ap.html"));
    // Goes in as true and must come back false, which tells the caller that no debugger is to be
    // started for this run.
    bool debug = true;
    EXPECT_EQ(run->getCommandLine(debug, false),
              QStringLiteral("\"%1/bin/appletviewer\" \"%2\"").arg(kJdkHome, dir("Ap/output/Ap.html")));
    EXPECT_FALSE(debug);

    // A page generated for an applet class goes to the private temporary folder.
    run->setUsesAppletClass(true);
    // With an applet class in use, the main class parameter carries the class name, and the
    // generated page shows it in its code attribute.
    run->setMainClassParameter(QStringLiteral("a.b.Demo"));
    debug = false;
    const QString page = GetTempFolder() + QStringLiteral("Ap.html");
    EXPECT_EQ(run->getCommandLine(debug, false), QStringLiteral("\"%1/bin/appletviewer\" \"%2\"").arg(kJdkHome, page));
    // The text is taken before the page is removed, and the checks below work on this copy.
    const QString html = QString::fromUtf8(readAll(page));
    QFile::remove(page);
    // This page lies away from the project, so its codebase has to be an absolute file address.
    // The page in the output folder further down can use the relative ./classes.
    EXPECT_THAT(html.toStdString(), HasSubstr("codebase=\"file://" + dir("Ap/output/classes").toStdString() + "\""));
    // The tab and the blank after the class name are part of the page's text, so the comparison
    // depends on that exact spacing.
    EXPECT_THAT(html.toStdString(), HasSubstr("code\t= \"a.b.Demo \""));

    // The project manager's page for a class without package lands in the output folder.
    EXPECT_EQ(AdmAptProject::createAppletPage(applet.get(), QStringLiteral("Demo"), false), dir("Ap/output/Demo.html"));
    const QString local = QString::fromUtf8(readAll(dir("Ap/output/Demo.html")));
    EXPECT_EQ(local, AdmAptProject::builtInAppletPage().replace("[$CODEBASE]", "./classes").replace("[$PROJECTNAME]", "Demo"));

    // The template installed beside the program wins over the built-in page.
    writeText(settings.tmp.path() + QStringLiteral("/program/pTemplates/002JavaApplet/ProjectName.html"),
              "<p>[$CODEBASE] [$PROJECTNAME] [$PROJECTNAME]</p>");
    // The last part of the class name names the file, so x.Y gives Y.html, while the full name
    // fills both name macros in the text.
    EXPECT_EQ(AdmAptProject::createAppletPage(applet.get(), QStringLiteral("x.Y"), false), dir("Ap/output/Y.html"));
    EXPECT_EQ(readAll(dir("Ap/output/Y.html")), QByteArray("<p>./classes x.Y x.Y</p>"));
}

// ---------------------------------------------------------------- the "runprofiles" section

TEST_F(RunProfileTest, SavedProfilesRoundTripWithTheirDefault)
{
    // The project already has its auto-created profile in memory, yet the section is written with
    // no child and no default.
    EXPECT_EQ(project->writeRunProfiles().FirstChildElement(), nullptr);
    EXPECT_EQ(project->writeRunProfiles().Attribute("default"), nullptr); // the auto-created one is never written

    // Ownership passes to the project. The returned pointer is used to fill in the profile.
    auto* first = project->appendRunProfile(std::make_unique<AdmAppRunProfile>(project.get()));
    first->setName(QStringLiteral("first"));
    first->setMainClass(QStringLiteral("a.Main"));
    auto* second = project->appendRunProfile(std::make_unique<AdmAppRunProfile>(project.get()));
    second->setName(QStringLiteral("second"));
    second->setMainClassParameter(QStringLiteral("\u00e9t\u00e9"));
    second->setCustomEdit(true);
    second->setCustomCommand(QStringLiteral("sh run.sh"));
    project->setDefaultRunProfile(second);
    const TiXmlElement section = project->writeRunProfiles();
    // Saved profiles count from 1. This is also the position in the project's list, where the
    // auto-created profile takes place 0.
    EXPECT_STREQ(section.Attribute("default"), "2");
    TiXmlPrinter printer;
    // Stream printing leaves out line breaks and indentation, so the element can be compared as
    // one string.
    printer.SetStreamPrinting();
    section.FirstChildElement()->NextSiblingElement()->Accept(&printer);
    // The order of the attributes is part of the check. TinyXML puts a value that holds a double
    // quote between single quotes, which is why javaexe looks different from its neighbours. The
    // accented letters come out as UTF-8 bytes and not as character references.
    EXPECT_EQ(printer.Str(), "<runprofile name=\"second\" mainclass=\"\" mainclassparameter=\"\xc3\xa9t\xc3\xa9\" "
                             "javaexe='&quot;[$JAVAHOME]/bin/java&quot;' classpath=\"[$CLASSPATH]\" isCustomEdit=\"1\" "
                             "customcommand=\"sh run.sh\" />");

    AdmAppProject reread(host.roles());
    // Called before reading, so the auto-created profile has place 0 and the two saved ones follow
    // at 1 and 2.
    reread.createDefaultRunProfile();
    reread.readRunProfiles(&section);
    ASSERT_EQ(reread.runProfiles().size(), 3u);
    EXPECT_EQ(reread.runProfiles()[1]->getMainClass(), QStringLiteral("a.Main"));
    EXPECT_EQ(reread.getDefaultRunProfile(), reread.runProfiles()[2].get());
    EXPECT_EQ(reread.getDefaultRunProfile()->getName(), QStringLiteral("second"));
    EXPECT_EQ(reread.getDefaultRunProfile()->getMainClassParameter(), QStringLiteral("\u00e9t\u00e9"));
    EXPECT_TRUE(reread.getDefaultRunProfile()->isCustomEdit());
    EXPECT_FALSE(reread.getDefaultRunProfile()->isAutoCreated());
}

TEST_F(RunProfileTest, ABadDefaultIndexIsIgnored)
{
    // The section holds two profiles, so 1 and 2 would be valid. The values are one too high,
    // negative, not a number, and empty.
    for (const char* bad : {"3", "-1", "x", ""}) {
        SCOPED_TRACE(bad);
        TiXmlDocument doc;
        const std::string xml = std::string("<target name=\"runprofiles\" default=\"") + bad
                                + "\"><runprofile name=\"one\" mainclass=\"M\"/><runprofile name=\"two\"/></target>";
        doc.Parse(xml.c_str());
        AdmAppProject p(host.roles());
        p.createDefaultRunProfile();
        // Remembered before the read, to show that the default stays on this very object while
        // both saved profiles are still added to the list.
        AdmRunProfile* autoCreated = p.getDefaultRunProfile();
        EXPECT_TRUE(p.readRunProfiles(doc.RootElement()));
        EXPECT_EQ(p.runProfiles().size(), 3u);
        EXPECT_EQ(p.getDefaultRunProfile(), autoCreated);
    }
}

TEST_F(RunProfileTest, AppletProfilesKeepTheirAttributeOrder)
{
    // No project is needed to write or copy a profile, so none is given.
    AdmAptRunProfile p(nullptr);
    p.setName(QStringLiteral("page"));
    p.setMainClass(QStringLiteral("./x.html"));
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    p.toXml().Accept(&printer);
    // For an applet profile the main class is written as appletURL, and appletClass stays empty
    // because no main class parameter was set.
    EXPECT_EQ(printer.Str(), "<runprofile name=\"page\" appletexe='&quot;[$JAVAHOME]/bin/appletviewer&quot;' "
                             "classpath=\"[$CLASSPATH]\" isCustomEdit=\"0\" customcommand=\"\" appletUsingAppletClass=\"0\" "
                             "appletURL=\"./x.html\" appletClass=\"\" />");
    auto copy = p.clone();
    EXPECT_EQ(copy->getName(), AdmAptRunProfile(nullptr).getName()); // the caller names the copy
    EXPECT_EQ(copy->getMainClass(), QStringLiteral("./x.html"));
}

// ---------------------------------------------------------------- real runs

// The pre-run check and the compile's source list read the source folders on disk: a
// folder whose files the tree never read still has sources to compile. A class file counts
// where the compiler writes it: in the folder of the package that the source declares.
TEST_F(RunProfileTest, TheUpToDateCheckAsksOnlyForClassFilesThatAreMissingOrOlder)
{
    const QString src = dir("P/src");
    const QString classes = dir("P/output/classes");
    // Files written one after another have nearly the same time, so older and newer must be set by
    // hand. A failed assertion leaves only this lambda and not the whole test.
    auto write = [](const QString& path, const QByteArray& text, int secondsAgo) {
        writeText(path, text);
        QFile f(path);
        // Changing the time needs an open file, and ReadWrite keeps the text that was just
        // written, where WriteOnly would empty it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
    };
    struct File {
        const char* path;
        const char* text;
        // Counted back from now: the smaller number is the newer file, so a class of age 50 is
        // newer than a source of age 100.
        int age; // seconds
    };
    const char* shopGreeter = "package shop.deep;\npublic class Greeter {}\n";
    // Each row pairs sources with class files. A source is up to date when the class files of its
    // top-level classes lie in the folder of its declared package and are no older. So
    // backup/Main.java with package shop.app needs shop/app/Main.class. Mixed.java needs A, Note,
    // R, E and I, but not Inner, nor the names in its comments, its string and its text block.
    const struct {
        const char* name;
        std::vector<File> sources;
        std::vector<File> classFiles;
        bool upToDate;
    } table[] = {
        {"never compiled", {{"shop/deep/Greeter.java", shopGreeter, 100}}, {}, false},
        {"class older than its source", {{"shop/deep/Greeter.java", shopGreeter, 50}}, {{"shop/deep/Greeter.class", "", 100}}, false},
        {"class as new as its source", {{"shop/deep/Greeter.java", shopGreeter, 100}}, {{"shop/deep/Greeter.class", "", 100}}, true},
        {"class newer than its source", {{"shop/deep/Greeter.java", shopGreeter, 100}}, {{"shop/deep/Greeter.class", "", 50}}, true},
        {"a hidden folder is no source", {{".hidden/Skipped.java", "class Skipped {}\n", 10}}, {}, true},
        {"the default package of a file in a folder",
         {{"tools/Main.java", "/* package x; */ // package y;\npublic class Main {}\n", 100}}, {{"Main.class", "", 50}}, true},
        {"a package other than the folder's",
         {{"backup/Main.java", "\xEF\xBB\xBF// copy\npackage  shop /* here */ . app ;\npublic class Main {}\n", 100}},
         {{"shop/app/Main.class", "", 50}}, true},
        {"a package other than the folder's, compiled where the folder says",
         {{"backup/Main.java", "package shop.app;\npublic class Main {}\n", 100}}, {{"backup/Main.class", "", 50}}, false},
        {"a package description gives no class", {{"shop/package-info.java", "/** Shop. */\npackage shop;\n", 10}}, {}, true},
        {"a name that only begins with package", {{"Packager.java", "packageless = 1;\nclass Packager {}\n", 100}},
         {{"Packager.class", "", 50}}, true},
        {"a source that holds a class of another name", {{"shop/Misc.java", "package shop;\nclass Other {}\n", 100}},
         {{"shop/Other.class", "", 50}}, true},
        {"every top-level class counts", {{"shop/Two.java", "package shop;\nclass Two {}\nclass Three {}\n", 100}},
         {{"shop/Two.class", "", 50}}, false},
        {"names in comments, literals, bodies and class literals are no top-level classes",
         {{"shop/Mixed.java",
           "package shop;\n// class Gone {}\n/* class Gone2 */\n"
           "class A { String s = \"class B {\"; char c = '{'; String t = \"\"\"\n  class C { \\\"\"\"\n  \"\"\";\n"
           "  class Inner {} Object o = A.class; }\n"
           "@interface Note {}\nrecord R(int x) {}\nenum E { X }\ninterface I<T> {}\n",
           100}},
         {{"shop/A.class", "", 50}, {"shop/Note.class", "", 50}, {"shop/R.class", "", 50}, {"shop/E.class", "", 50}, {"shop/I.class", "", 50}},
         true},
        {"a top-level class without its class file", {{"shop/Mixed.java", "package shop;\nclass A {}\nenum E { X }\n", 100}},
         {{"shop/A.class", "", 50}}, false},
    };
    for (const auto& row : table) {
        // Both trees are removed so that a file of the row before cannot satisfy or spoil this
        // one. Just the source folder is made again, and a row without class files therefore
        // starts with no classes folder.
        QDir(src).removeRecursively();
        QDir(classes).removeRecursively();
        QDir().mkpath(src);
        // Nothing of the folder is in the project's tree: it was never read.
        for (const File& f : row.sources)
            write(src + QLatin1Char('/') + QLatin1String(f.path), f.text, f.age);
        // Written after the sources. In the row with equal ages the two times are taken one after
        // the other, so the class can never come out older than its source.
        for (const File& f : row.classFiles)
            write(classes + QLatin1Char('/') + QLatin1String(f.path), f.text, f.age);
        // Shows that the project's tree holds nothing, so the answer below must come from the
        // files on disk.
        ASSERT_TRUE(project->sourceFolders().front()->children().empty()) << row.name;
        EXPECT_EQ(project->areClassFilesUpToDate(), row.upToDate) << row.name;
    }
    // The compile's list: the files on disk in the tree's order, folders first.
    QDir(src).removeRecursively();
    // At each level folders come before files, so a/b/X.java precedes a/Y.java, and A.java of the
    // top level comes last. The hidden folder and the text file are left out, which leaves 4 of
    // the 6 files.
    for (const char* path : {"b/Z.java", "A.java", "a/Y.java", "a/b/X.java", ".hidden/H.java", "notes.txt"})
        write(src + QLatin1Char('/') + QLatin1String(path), "class X {}\n", 10);
    QString list;
    // Returns the number of files and appends one quoted path for each, ended by a line break.
    EXPECT_EQ(project->sourceFolders().front()->collectJavaFiles(list), 4);
    EXPECT_EQ(list, QStringLiteral("\"%1/a/b/X.java\"\n\"%1/a/Y.java\"\n\"%1/b/Z.java\"\n\"%1/A.java\"\n").arg(src));
}

// Adds what a real run needs: a workspace that takes over the project, and a program that can be
// compiled, started and fed with input.
class RunTest : public RunProfileTest {
protected:
    void SetUp() override
    {
        // The base part comes first, because the lines below use the project and the profile it
        // creates.
        RunProfileTest::SetUp();
        ws.setWorkspacePath(dir("ws.cws"));
        host.workspace = &ws;
        // The program reports "ready" with its arguments, then waits for one line of input and
        // prints it back. A test can thus tell that the JVM is up before it sends anything. Input
        // and final output name UTF-8 explicitly, so the platform's own encoding has no effect.
        writeText(dir("P/src/app/Echo.java"),
                  "package app;\nimport java.io.*;\npublic class Echo { public static void main(String[] a) throws Exception {\n"
                  " System.out.println(\"ready \" + String.join(\",\", a)); System.out.flush();\n"
                  " BufferedReader in = new BufferedReader(new InputStreamReader(System.in, \"UTF-8\"));\n"
                  " String line = in.readLine();\n"
                  " PrintStream out = new PrintStream(new FileOutputStream(FileDescriptor.out), true, \"UTF-8\");\n"
                  " out.println(\"got [\" + line + \"]\"); } }\n");
        scanSources(*project);
        profile->setMainClass(QStringLiteral("app.Echo"));
        profile->setMainClassParameter(QStringLiteral("x y"));
        // Taken before the move below, which leaves the project member empty. The tests of this
        // class use this pointer. The profile pointer stays valid, because the project object
        // itself does not move, only its ownership.
        raw = project.get();
        ws.addProject(std::move(project), true);
    }
    // Built after the base class's host and destroyed before it, so the workspace and the project
    // it holds never outlive the host they were given.
    AdmWorkspace ws{host.roles()};
    AdmProject* raw = nullptr;
};

TEST_F(RunTest, ARunWaitsForItsCompileAndReceivesConsoleInput)
{
    // Without the prompt the compile starts at once. The test of the skipped rebuild below keeps
    // the prompt and answers it.
    CGlobalSetting::getInstance()->promptForBuild = false;
    EXPECT_FALSE(profile->run(false)); // classes are missing: compile first, the run is queued
    EXPECT_EQ(ws.peekBuildTask(), 2);
    // The parameter "x y" must arrive as two arguments, which the program joins with a comma. When
    // the wait fails, the compiler's output is shown, since a failed compile is the likely cause.
    ASSERT_TRUE(waitUntil([&] { return host.launcher.text(AdmProcessLauncher::Run).contains("ready x,y"); }))
        << host.launcher.text(AdmProcessLauncher::Build).toStdString();
    EXPECT_EQ(host.compiled, QStringList{"P"});
    EXPECT_EQ(raw->getLastRunProfile(), profile);
    // Sent only after "ready" was seen. The line break is needed, because the program's readLine
    // waits for the end of the line.
    ASSERT_TRUE(host.launcher.writeInput(AdmProcessLauncher::Run, QByteArray("h\xc3\xa9llo\n")));
    // Two processes end here, the compile and then the run, so the run's text is complete when it
    // is fetched below.
    ASSERT_TRUE(waitUntil([&] { return host.finished.size() == 2; }));
    EXPECT_EQ(host.finished, (QStringList{"0:0", "1:0"}));
    const QString run = host.launcher.text(AdmProcessLauncher::Run);
    // The first line names the class run.
    EXPECT_TRUE(run.startsWith(QStringLiteral(">Start Running P (app.Echo)\r\n>Command: ") + java())) << run.toStdString();
    EXPECT_THAT(run.toUtf8().toStdString(), HasSubstr("got [h\xc3\xa9llo]"));
    EXPECT_EQ(host.layouts, QList<int>{1});
}

TEST_F(RunTest, ADebugRunLeavesTheJvmListeningForTheDebugger)
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. It is noted and released again so that the JVM
    // can listen on it, which avoids a clash with whatever may use a fixed port.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    probe.close();
    // The debug option takes its port from the settings, so this is set before the run builds its
    // command.
    CGlobalSetting::getInstance()->port = port;

    ASSERT_TRUE(raw->compileProject());
    // The class files must be finished before execute() is called, so the test waits for the
    // compiler to end.
    ASSERT_TRUE(waitUntil([&] { return host.finished.size() == 1; }));
    ASSERT_TRUE(raw->execute(true, profile, false));
    EXPECT_EQ(host.debuggerStarts, QStringList{QStringLiteral("P|127.0.0.1:-1")});
    EXPECT_THAT(host.launcher.lastCommand(AdmProcessLauncher::Run).toStdString(),
                HasSubstr(QStringLiteral("/bin/java\" -agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:%1 -classpath").arg(port).toStdString()));

    // The JVM waits suspended; a debugger's handshake is answered in kind.
    QByteArray reply;
    // Tried again with a new socket until the JVM listens; before that the connection is refused.
    // The result is true once a connection was made, even if the reply is short, so the reply has
    // a check of its own.
    const bool answered = waitUntil([&] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (!socket.waitForConnected(1000))
            return false;
        socket.write("JDWP-Handshake");
        // The handshake is 14 bytes long and may arrive in pieces, so reading goes on until that
        // many are there or 5 seconds pass without data.
        while (reply.size() < 14 && socket.waitForReadyRead(5000))
            reply += socket.readAll();
        return true;
    }, 60000);
    EXPECT_TRUE(answered);
    // The VM's start event may follow in the same read.
    EXPECT_EQ(reply.left(14), QByteArray("JDWP-Handshake"));
    // The handshake alone does not resume the JVM, so the program's main method has not run and
    // has printed nothing.
    EXPECT_THAT(host.launcher.text(AdmProcessLauncher::Run).toStdString(), ::testing::Not(HasSubstr("ready")));
    // The suspended JVM would not end by itself. It is stopped and its end awaited, so that no
    // process is left when the fixture is taken down.
    host.launcher.stop(AdmProcessLauncher::Run);
    EXPECT_TRUE(waitUntil([&] { return host.finished.size() == 2; }));
}

TEST_F(RunTest, AnAppletRunSaysThatThisJdkHasNoAppletViewer)
{
    auto applet = makeProject<AdmAptProject>(dir("Ap"), QStringLiteral("Ap"), {QStringLiteral("src")}, host.jdk(), host.roles());
    // The run is refused before anything starts. The reason goes to the run's output, and neither
    // a command nor a debugger start is recorded.
    EXPECT_FALSE(applet->execute(false, applet->getDefaultRunProfile(), true));
    const QString run = host.launcher.text(AdmProcessLauncher::Run);
    EXPECT_THAT(run.toStdString(), HasSubstr("This JDK has no applet viewer"));
    EXPECT_TRUE(host.launcher.lastCommand(AdmProcessLauncher::Run).isEmpty());
    EXPECT_TRUE(host.debuggerStarts.isEmpty());
}

TEST_F(RunTest, SkippingTheRebuildRunsFromTheBackupBuild)
{
    // The answer is put in place before the run, because the prompt is answered from this list
    // during the call.
    host.answers = {ProjectPrompts::No}; // "Skip"
    EXPECT_FALSE(profile->run(false));
    EXPECT_EQ(host.questions, QStringList{QStringLiteral("Warning: Updated class files does not found.")});
    EXPECT_EQ(host.buttons, (QList<QStringList>{{QStringLiteral("Rebuild"), QStringLiteral("Skip")}}));
    // The launch takes its classes from the backup folder, as the missing ones in the output
    // folder were not rebuilt.
    EXPECT_THAT(host.launcher.lastCommand(AdmProcessLauncher::Run).toStdString(),
                HasSubstr(("-classpath \"" + dir("P/backupBuild") + "\":").toStdString()));
    EXPECT_TRUE(host.compiled.isEmpty());
    // Skipping leaves no task waiting for a compile, unlike the queued run in the first test of
    // this class.
    EXPECT_EQ(ws.peekBuildTask(), 0);
    // The outcome is not checked. The wait gives the started process time to end before the
    // fixture is taken down.
    waitUntil([&] { return host.finished.size() == 1; });
}

} // namespace
