/*
 * Models a web project: its web folder, server, stored sections, Ant build file, archive and runs.
 * A run starts in execute, which builds the archive or takes a single page, deploys to the server
 * and starts a wait thread. That thread polls until the server answers and posts WebServerReady;
 * openInBrowser finishes the run by precompiling the page, attaching the debugger when asked and
 * opening the address. The run's fields are changed on the user-interface thread, which the wait
 * thread reaches through MessageLayer. stopWaiting must end the thread before the project goes.
 */
#include "project/AdmJspProject.h"
#include "foundation/RegularFile.h"

#include "foundation/FileUtils.h"
#include "foundation/PathUtils.h"
#include "foundation/ProcessUtils.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "project/AdmClasspath.h"
#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmLibrary.h"
#include "project/AdmJspRunProfile.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmServer.h"
#include "project/AdmXml.h"
#include "project/JspCompileError.h"
#include "platform/FileMapping.h"
#include "project/WebAnswerReader.h"
#include "project/AntBuildFile.h"
#include "project/CGlobalSetting.h"
#include "project/ProjectFileFrame.h"
#include "project/TomcatContextLog.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <functional>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <tinyxml.h>

#include <algorithm>
#include <utility>

namespace {
// How often the wait looks whether the server answers.
constexpr int kPollMs = 500;
// The precompile request's time-out: the fetcher's own, since a page's first compile on a
// loaded machine takes several seconds and a later answer loses the compiler's errors.
constexpr int kPrecompileTimeoutMs = 10000;

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

AdmServerList& serverList()
{
    return CGlobalSetting::getInstance()->serverProfiles();
}

// A debug run on a server that this program runs without the debugger's agent.
const QString kRestartForDebugQuestion =
    QStringLiteral("The server \"%1\" runs without the debugger.\r\nRestart it in debug mode?");
const QString kRestartLabel = QStringLiteral("Restart");
const QString kRestartedForDebug = QStringLiteral(">Restarted in debug mode: the server was running without the debugger.\r\n");
const QString kTurnOffFirst = QStringLiteral(
    ">The server \"%1\" runs without the debugger: turn it off first (Tools > Server Monitor > Turn Off), then debug again.\r\n");
const QString kContextFailed = QStringLiteral(">The server could not start the application /%1:\r\n");
const QString kStillStarting = QStringLiteral(
    ">The server is still starting (%1 s)... Cancel Server Start in this pane's menu or Tools > Server Monitor > Turn Off stops it.\r\n");
const QString kStartCancelled = QStringLiteral(">The start of the server \"%1\" was cancelled: the server is stopped.\r\n");
const QString kStartedNotAnswering =
    QStringLiteral(">The server has started but does not answer at %1: the page is not opened.\r\n");
const QString kReloadLate =
    QStringLiteral(">The server is still reloading /%1 after the change of its classes: the page may show them as they were.\r\n");
// A running server takes up changed classes with a reload, looked for every second: a run
// goes on once this long has passed since the latest change and no reload is under way.
constexpr qint64 kReloadSettleMs = 2500;
// The longest a run waits for that reload.
constexpr qint64 kReloadWaitMs = 30000;
constexpr int kReloadPollMs = 200;

// The latest change of the application's classes and libraries (ms since the epoch), 0
// when there are none.
qint64 newestChangeBelow(const QStringList& folders)
{
    // Stays 0 when the folders are missing or hold no files, and the wait thread then skips
    // waitForReload.
    qint64 newest = 0;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            newest = std::max(newest, it.fileInfo().lastModified().toMSecsSinceEpoch());
        }
    }
    return newest;
}

bool isPage(const QString& page)
{
    // Only these names count as pages for the server's compiler: an ".html" start page is not
    // precompiled in a plain run, and no compile errors are looked for in its answer.
    return page.endsWith(QLatin1String(".jsp"), Qt::CaseInsensitive) || page.endsWith(QLatin1String(".jspx"), Qt::CaseInsensitive);
}
} // namespace

// What the wait thread shares with its project: it reads nothing else of it.
struct AdmJspProject::WaitState {
    // Set by stopWaiting or by the callback registered for program threads. The thread looks at it
    // between its steps, so a request takes effect at the next look and not at once.
    std::atomic<bool> stop{false};
    // The last thing the thread sets, also after an exception; stopWaiting serves the send queue
    // until it sees it.
    std::atomic<bool> done{false};
    // Written before the thread starts and only read afterwards, so it needs no atomic.
    bool forStart = false;
};

AdmJspProject::AdmJspProject(const ProjectRoles& roles) : AdmProject(roles), m_web(std::make_unique<AdmWeb>(this)) {}

AdmJspProject::~AdmJspProject()
{
    // The workers walk the web folder: they end before it goes.
    releaseProject();
}

void AdmJspProject::releaseProject()
{
    // The wait thread calls back into this project, so it ends before the base class does its
    // release. The destructor comes here too, and a second call finds neither a wait state nor a
    // joinable thread, so stopWaiting then does nothing.
    stopWaiting();
    AdmProject::releaseProject();
}

QString AdmJspProject::getWebRoot() const
{
    // While no path is set the answer is "web" in the project folder. The two are joined without a
    // separator, so the folder has to bring its own: "/work/shop/" gives "/work/shop/web".
    const QString path = m_web->getPath();
    if (!path.isEmpty())
        return path;
    return getProjectFolder() + QStringLiteral("web");
}

void AdmJspProject::setWebRoot(const QString& path)
{
    // The default run profile carries the web root as its main class, so both have to move
    // together. Other profiles keep what they have.
    m_web->setPath(path);
    if (auto* profile = dynamic_cast<AdmJspRunProfile*>(getDefaultRunProfile()))
        profile->setMainClass(path);
}

QString AdmJspProject::getClassesDir() const
{
    return getWebRoot() + QStringLiteral("/WEB-INF/classes");
}

QString AdmJspProject::getLibDir() const
{
    return getWebRoot() + QStringLiteral("/WEB-INF/lib");
}

AdmFolder* AdmJspProject::findWebFolder(const QString& path) const
{
    // A path that names a file node gives none as well, through the cast below.
    if (path.isEmpty())
        return nullptr;
    return dynamic_cast<AdmFolder*>(m_web->findByPath(path));
}

AdmFile* AdmJspProject::findPageOfServlet(const QString& signature) const
{
    // Takes a JVM signature or a plain class name. "Lorg/apache/jsp/index_jsp;" loses its first
    // and last characters and has its slashes replaced, which gives "org.apache.jsp.index_jsp"; a
    // dotted name passes unchanged.
    QString cls = signature;
    if (cls.startsWith(u'L') && cls.endsWith(u';'))
        cls = cls.mid(1, cls.size() - 2);
    cls.replace(u'/', u'.');
    const QString root = getWebRoot();
    // Walks depth first in the order of the children and ends at the first match. Each page is
    // asked for its servlet class name and the names are compared; the signature is never turned
    // back into a path.
    std::function<AdmFile*(const AdmFolder&)> walk = [&](const AdmFolder& folder) -> AdmFile* {
        for (const auto& child : folder.children()) {
            if (auto* sub = dynamic_cast<const AdmFolder*>(child.get())) {
                if (AdmFile* found = walk(*sub))
                    return found;
            } else if (auto* file = dynamic_cast<AdmFile*>(child.get())) {
                if (file->getFileName().endsWith(QLatin1String(".jsp"), Qt::CaseInsensitive)
                    && file->getJspServletClassName(root) == cls)
                    return file;
            }
        }
        return nullptr;
    };
    return walk(*m_web);
}

QString AdmJspProject::getClasspath(bool plain) const
{
    // The project's entries come before the server's, so a class found in both is loaded from the
    // project's.
    QString text = AdmProject::getClasspath(plain);
    if (AdmServer* server = getServer())
        text += server->getClasspath(plain);
    return text;
}

AdmServer* AdmJspProject::getServer() const
{
    // The project keeps the profile's serial instead of a pointer and looks it up at each call, so
    // callers should not keep the result for long. Serial 0 means no server is set.
    return m_serverSerial ? serverList().find(m_serverSerial) : nullptr;
}

void AdmJspProject::setServer(AdmServer* server)
{
    m_serverSerial = server ? server->serial() : 0;
}

TiXmlElement AdmJspProject::writeCompileSection() const
{
    TiXmlElement section = makeTargetSection(QStringLiteral("compile_project"));
    TiXmlElement javac("javac");
    // Paths are stored relative to the project folder, and readCompileSection resolves the web
    // folder against it again, so they do not depend on where the project lies.
    AdmXml::setAttr(&javac, "outputpath", MakeRelativeFilePath(getProjectFolder(), getOutputRoot()));
    javac.InsertEndChild(libcontainersElement());
    for (const auto& src : sourceFolders()) {
        TiXmlElement e("src");
        AdmXml::setAttr(&e, "path", MakeRelativeFilePath(getProjectFolder(), src->getPath()));
        javac.InsertEndChild(e);
    }
    TiXmlElement pages("webpages");
    AdmXml::setAttr(&pages, "path", MakeRelativeFilePath(getProjectFolder(), getWebRoot()));
    javac.InsertEndChild(pages);
    section.InsertEndChild(javac);
    return section;
}

bool AdmJspProject::readCompileSection(const TiXmlElement* section)
{
    const TiXmlElement* javac = section->FirstChildElement("javac");
    // A section without this element counts as read and leaves the folders as they are.
    if (!javac)
        return true;
    readOutputRoot(javac);
    if (auto p = AdmXml::attrIfPresent(javac->FirstChildElement("webpages"), "path"))
        setWebRoot(ResolveStoredPath(getProjectFolder(), *p));
    // Reached with an empty path only when the section names no web folder and none was set
    // before. getWebRoot would answer the same path, but storing it also hands it to the web
    // folder's node and the default run profile.
    if (m_web->getPath().isEmpty())
        setWebRoot(getProjectFolder() + QStringLiteral("web"));
    // Makes missing parent folders too, and leaves a folder that is already there alone.
    QDir().mkpath(getWebRoot());
    replaceSourceFolders(javac);
    replaceContainers(javac);
    return true;
}

TiXmlElement AdmJspProject::writeServerProfiles() const
{
    TiXmlElement section = makeTargetSection(QStringLiteral("serverprofiles"));
    TiXmlElement profile("serverprofile");
    // For an external server "homepath" holds its address and not a folder; "isExt" tells
    // readServerProfile which of the two it is. With no server of either kind the profile element
    // is written empty.
    if (isExternalServer) {
        profile.SetAttribute("isExt", "1");
        AdmXml::setAttr(&profile, "homepath", externalServerAddress);
    } else if (AdmServer* server = getServer()) {
        AdmXml::setAttr(&profile, "name", server->getName());
        profile.SetAttribute("iscore", server->isCore ? "1" : "0");
        AdmXml::setAttr(&profile, "homepath", server->getHomePath());
        profile.SetAttribute("isExt", "0");
        AdmXml::setAttr(&profile, "port", QString::number(server->getPort()));
        profile.InsertEndChild(libcontainersElement());
    }
    section.InsertEndChild(profile);
    return section;
}

bool AdmJspProject::readServerProfile(const TiXmlElement* section)
{
    const TiXmlElement* profile = section->FirstChildElement("serverprofile");
    if (!profile)
        return true;
    // An external server needs no entry in the settings' list, so the search below is skipped. A
    // profile without "homepath" leaves the address as it was.
    if (AdmXml::attr(profile, "isExt") == QLatin1String("1")) {
        isExternalServer = true;
        if (auto home = AdmXml::attrIfPresent(profile, "homepath"))
            externalServerAddress = *home;
        return true;
    }
    isExternalServer = false;
    // Filled from the stored values only to be compared with the settings' profiles; the project
    // then refers to the list's own entry, not to this one.
    AdmServer named;
    named.setName(AdmXml::attr(profile, "name"));
    named.setHomePath(AdmXml::attr(profile, "homepath"));
    // Bounded as the settings' profiles are, so that the profile the project names is found.
    if (auto port = AdmXml::attrIfPresent(profile, "port"))
        named.setPort(readPortField(*port, QStringLiteral("server profile \"%1\" port").arg(named.getName()), AdmServer::DefaultPort));
    const AdmServerList& list = serverList();
    if (!list.isEmpty()) {
        // A stored profile that matches none in the list gives way to the list's default. With an
        // empty list the server stays as it was.
        AdmServer* found = list.findEqual(named);
        setServer(found ? found : list.defaultProfile());
    }
    return true;
}

// ---------------------------------------------------------------- build file and archive

QString AdmJspProject::buildXmlText() const
{
    // Decides whether there is a compile target, and so whether the default target is "compile" or
    // "init". A project without its own compiler still gets java.home from the settings' default
    // profile if there is one.
    const bool jdk = getCompiler() != nullptr;
    AdmServer* server = getServer();
    const bool tomcat = server && server->getType() == 1;
    QString javaHome;
    if (AdmCompiler* c = getCompiler() ? getCompiler() : CGlobalSetting::getInstance()->jdkProfiles().defaultProfile())
        javaHome = c->getHomePath();
    // The programs of the server (its "lib" and "bin" jars) are in its server home.
    QString serverHome = QStringLiteral("SERVER_HOME_PATH");
    // For a server of another type, or none, the placeholder stays in tomcat.home, so the build
    // file is written in the same shape either way.
    if (tomcat)
        if (auto* tc = dynamic_cast<AdmServerTC*>(server))
            serverHome = tc->getCatalinaHome();
    const auto v = &AntBuildFile::value;

    AntBuildFile f;
    f.line(0, QStringLiteral("<?xml version=\"1.0\"?> "));
    f.line(0, QStringLiteral("<!-- build.xml generated by Quendrail-->"));
    f.line(0, QStringLiteral("<project name=\"%1\" default=\"%2\" basedir=\".\">")
                  .arg(v(getName()), jdk ? QStringLiteral("compile") : QStringLiteral("init")));
    f.line(1, QStringLiteral("<property name=\"dirs.base\" value=\"${basedir}\"/>"));
    f.line(1, QStringLiteral("<property name=\"src\"   value=\"%1\" />").arg(v(AntBuildFile::sourceText(*this))));
    f.line(1, QStringLiteral("<property name=\"output\" value=\"%1\"/>").arg(v(getOutputRoot())));
    f.line(1, QStringLiteral("<property name=\"web\"   value=\"%1\" />").arg(v(getWebRoot())));
    f.line(1, QStringLiteral("<property name=\"javadoc\"   value=\"%1\" />").arg(v(getProjectFolder())));
    // Ant replaces ${web} when it reads this line, so this property and "deploymentdescription"
    // have to follow "web".
    f.line(1, QStringLiteral("<property name=\"classdir\" value=\"${web}/WEB-INF/classes\"/>"));
    f.line(1, QStringLiteral("<property name=\"projectClasspaths\" value=\"%1\" />").arg(v(getClasspath(true))));
    // The descriptor is the web folder's own, wherever that folder is.
    f.line(1, QStringLiteral("<property name=\"deploymentdescription\" value=\"${web}/WEB-INF\"/>"));
    f.emptyLine();
    f.line(1, QStringLiteral("<property name=\"tomcat.home\" value=\"%1\"/>").arg(v(serverHome)));
    f.line(1, QStringLiteral("<property name=\"java.home\" value=\"%1\"/>").arg(v(javaHome)));
    f.line(1, QStringLiteral("<target name=\"init\">"));
    f.line(2, QStringLiteral("<tstamp/>"));
    // Ant's mkdir passes over a folder that exists, so init can run again before each target that
    // depends on it.
    f.line(2, QStringLiteral("<mkdir dir=\"${output}\"/>"));
    f.line(2, QStringLiteral("<mkdir dir=\"${classdir}\" />"));
    // The archive takes the library folder, which a new web folder does not have yet.
    f.line(2, QStringLiteral("<mkdir dir=\"${web}/WEB-INF/lib\" />"));
    f.line(1, QStringLiteral("</target>"));
    f.emptyLine();
    if (jdk) {
        f.line(1, QStringLiteral("<!-- Compile Java Files and store in /build/src directory -->"));
        f.line(1, QStringLiteral("<target name=\"compile\" depends=\"init\" description=\"Compile project\">"));
        f.line(2, QStringLiteral("<echo>Compiling project</echo>"));
        f.line(2, QStringLiteral("<javac "));
        f.line(2, QStringLiteral("srcdir=\"${src}\""));
        f.line(2, QStringLiteral("destdir=\"${classdir}\" "));
        f.line(2, QStringLiteral(" classpath=\"${projectClasspaths}\" "));
        f.line(2, QStringLiteral("includes=\"**/*.java\" />"));
        f.line(1, QStringLiteral("</target>"));
        f.emptyLine();
    }
    f.line(1, QStringLiteral("<target name=\"buildWar\" depends=\"init\">"));
    f.line(2, QStringLiteral("<war destfile=\"%1.war\" webxml=\"${deploymentdescription}/web.xml\"> ").arg(v(getName())));
    f.line(3, QStringLiteral("<fileset  dir=\"${web}\"/>"));
    // A folder (or a path that is not there) and a file are written apart.
    auto pathLine = [&](const QString& tag, const QString& path, const QString& onDisk) {
        // The resolved path is only for the look on disk; the build file gets the path as stored,
        // which Ant resolves against basedir. A jar that exists becomes file="lib/a.jar", while a
        // folder or a missing path becomes dir="..." with a pattern.
        const QFileInfo info(onDisk);
        if (!info.exists() || info.isDir())
            f.line(3, QStringLiteral("<%1 dir=\"%2\" includes=\"**/*.*\" /> ").arg(tag, v(path)));
        else
            f.line(3, QStringLiteral("<%1 file=\"%2\" /> ").arg(tag, v(path)));
    };
    // The project's own libraries (no JDK entries), then the server's.
    for (const QString& p : entryPathsOf(containers()))
        pathLine(QStringLiteral("fileset"), p, ResolveStoredPath(getProjectFolder(), p));
    // The server's paths are used as they come, both for the look on disk and in the build file,
    // while the project's own are resolved against the project folder first.
    if (server) {
        QStringList paths;
        server->getLibraryPaths(paths);
        for (const QString& p : paths)
            pathLine(QStringLiteral("lib"), p, p);
    }
    f.line(3, QStringLiteral("<lib dir=\"${web}/WEB-INF/lib\" />"));
    f.line(3, QStringLiteral("<classes dir=\"${web}/WEB-INF/classes\"/>"));
    f.line(2, QStringLiteral("</war>"));
    f.line(1, QStringLiteral("</target>"));
    f.emptyLine();
    f.cleanAndJavadocTargets(QStringLiteral("${classdir}"));
    // Kept apart from the other lines because without a server a remark goes in front of the tag
    // on the same line, which then starts without indentation. The target itself is written in
    // both cases.
    QString jspcStart = QStringLiteral("<target name=\"jspc\" >");
    if (!server)
        jspcStart = QStringLiteral("<!--Web Server not set. This ant task may not execute properly.-->\t") + jspcStart;
    f.line(server ? 1 : 0, jspcStart);
    f.line(2, QStringLiteral("<taskdef classname=\"org.apache.jasper.JspC\" name=\"jasper2\">"));
    f.line(3, QStringLiteral("<classpath id=\"jspc.classpath\">"));
    // The page compiler and the server's libraries; a current JDK has no tools.jar.
    for (const char* folder : {"bin", "lib"}) {
        f.line(4, QStringLiteral("<fileset dir=\"${tomcat.home}/%1\">").arg(QLatin1String(folder)));
        f.line(5, QStringLiteral("<include name=\"*.jar\" />"));
        f.line(4, QStringLiteral("</fileset>"));
    }
    f.line(3, QStringLiteral("</classpath>"));
    f.line(2, QStringLiteral("</taskdef>"));
    f.emptyLine();
    f.line(2, QStringLiteral("<jasper2"));
    f.line(3, QStringLiteral("validateXml=\"false\""));
    f.line(3, QStringLiteral("uriroot=\"${web}\""));
    f.line(3, QStringLiteral("webXmlFragment=\"${web}/WEB-INF/generated_web.xml\""));
    f.line(3, QStringLiteral("outputDir=\"${output}\""));
    f.line(3, QStringLiteral("addWebXmlMappings=\"false\""));
    f.line(3, QStringLiteral("smapSuppressed=\"false\""));
    f.line(3, QStringLiteral("compile=\"true\""));
    f.line(2, QStringLiteral("/>"));
    f.line(1, QStringLiteral("</target>"));
    return f.finish();
}

bool AdmJspProject::generateBuildXml()
{
    QDir().mkpath(getOutputRoot());
    return writeBuildXmlReporting(buildXmlText());
}

QString AdmJspProject::getWarPath() const
{
    return getOutputRoot() + QLatin1Char('/') + getName() + QStringLiteral(".war");
}

QString AdmJspProject::buildWarCommand(const QString& jarTool) const
{
    // An archive that exists is updated ("uf"), otherwise it is created ("cf"). With web root
    // "/work/shop/web" the command ends in -C "/work/shop/web" . so that entries are named from
    // the web folder down, as in WEB-INF/web.xml. The paths are quoted because they may hold
    // blanks.
    const QString war = getWarPath();
    return quoted(jarTool) + (QFileInfo::exists(war) ? QStringLiteral(" uf ") : QStringLiteral(" cf ")) + quoted(war)
           + QStringLiteral(" -C ") + quoted(getWebRoot()) + QStringLiteral(" .");
}

bool AdmJspProject::buildWar()
{
    // Nothing is launched until there is a compiler profile, its jar program and class files that
    // are up to date. Each missing one ends the method with false, and execute carries that on as
    // its result.
    AdmCompiler* jdk = compilerForBuild();
    if (!jdk)
        return false;
    const QString jarTool = jdk->getHomePath() + QStringLiteral("/bin/jar");
    if (!QFileInfo(jarTool).isFile()) {
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Build,
                        QStringLiteral("Error: No compiler is found in the specific location\r\n"), AdmProcessLauncher::DarkRed);
        return false;
    }
    if (!areClassFilesUpToDate())
        return false;
    // The jar program does not make the folder of its target file.
    QDir().mkpath(getOutputRoot());
    const QString command = buildWarCommand(jarTool);
    AdmPanes::show(roles().launcher, AdmProcessLauncher::Build);
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Build,
                    QStringLiteral(">Generating Web Archive File to %1...\r\n").arg(getWarPath()), AdmProcessLauncher::Green);
    return AdmPanes::run(roles().launcher, AdmProcessLauncher::Build, command);
}

// ---------------------------------------------------------------- running

QString AdmJspProject::pageAddress(const QString& relativePage)
{
    // Turns a path below the web folder into the address's path: ".\my pages\a.jsp" becomes "./my
    // pages/a.jsp", loses the "./" and ends as "my%20pages/a.jsp".
    QString page = relativePage;
    page.replace(u'\\', u'/');
    while (page.startsWith(QLatin1String("./")))
        page = page.mid(2);
    // Encoded part by part, since toPercentEncoding would turn the slashes between the parts into
    // "%2F".
    QStringList parts = page.split(u'/');
    for (QString& p : parts)
        p = QString::fromLatin1(QUrl::toPercentEncoding(p));
    return parts.join(u'/');
}

QString AdmJspProject::getServerUrl() const
{
    if (isExternalServer)
        return externalServerAddress;
    const QString context = pageAddress(getName()) + QLatin1Char('/');
    if (AdmServer* server = getServer())
        return QStringLiteral("http://127.0.0.1:%1/").arg(server->getPort()) + context;
    return context;
}

bool AdmJspProject::execute(bool debug, AdmRunProfile* profile, bool skipChecks)
{
    // What an earlier run left in these fields is replaced before the checks. The profile is kept
    // as a bare pointer, which openInBrowser looks up among the project's profiles before it uses
    // it.
    m_compiledJspFolder.clear();
    m_runDebug = debug;
    m_restartedForDebug = false;
    m_pendingRunProfile = profile;
    // Raised before the checks, so a way out that ends the run has to lower it again. Once the
    // wait thread has taken over it stays raised until openInBrowser, the thread's giving up or
    // cancelServerStart lowers it; in a debug run with the debugger attached openInBrowser leaves
    // it raised.
    m_isRunning = true;
    if (!prepareToRun(debug, profile, skipChecks)) {
        m_isRunning = false;
        return false;
    }
    AdmCompiler* jdk = getCompiler() ? getCompiler() : CGlobalSetting::getInstance()->jdkProfiles().defaultProfile();
    // Set in this program's own environment, which processes started later inherit by default; it
    // stays set after the run.
    if (jdk)
        qputenv("JAVA_HOME", jdk->getHomePath().toLocal8Bit());
    bool result = false;
    // The run of a single page needs no archive. The result tells about the archive's build alone,
    // so it stays false for such a run on the ways out below.
    if (m_pageToRun.isEmpty())
        result = buildWar();
    // An external server is neither prepared, deployed to nor waited for: the page is opened at
    // once.
    if (isExternalServer) {
        if (debug) {
            roles().prompts->showMessage(QStringLiteral("Warning: Debug is not supported for external server."), ProjectPrompts::NoIcon);
            m_runDebug = false;
            m_isRunning = false;
        } else {
            openInBrowser();
        }
        return result;
    }
    AdmServer* server = getServer();
    if (!server) {
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Server, QStringLiteral(">Invalid Server profile\r\n"), AdmProcessLauncher::DarkRed);
        m_isRunning = false;
        return false;
    }
    if (auto* tc = dynamic_cast<AdmServerTC*>(server)) {
        QString error;
        // Only a stopped server has its instance prepared; the files of a running one are left as
        // they are.
        if (!server->isStarted() && !tc->prepareInstance(&error)) {
            AdmPanes::show(roles().launcher, AdmProcessLauncher::Server);
            AdmPanes::write(roles().launcher, AdmProcessLauncher::Server,
                            QStringLiteral(">Cannot make the server instance %1: %2\r\n").arg(tc->getHomePath(), error),
                            AdmProcessLauncher::DarkRed);
            m_isRunning = false;
            return false;
        }
        m_compiledJspFolder = tc->compiledPagesFolder(getName());
    }
    // The debugger attaches only to a server started with its agent.
    bool restarted = false;
    if (debug && server->isStarted() && !server->isStartedForDebug()) {
        const ProjectPrompts::Answer answer =
            roles().prompts->askYesNo(kRestartForDebugQuestion.arg(server->getName()), kRestartLabel, QStringLiteral("Cancel"));
        if (answer != ProjectPrompts::Yes) {
            AdmPanes::show(roles().launcher, AdmProcessLauncher::Server);
            AdmPanes::write(roles().launcher, AdmProcessLauncher::Server, kTurnOffFirst.arg(server->getName()),
                            AdmProcessLauncher::DarkRed);
            m_runDebug = false;
            m_isRunning = false;
            return result;
        }
        // The server is down after this, and the deploy below gets the debug flag.
        server->stopForRestart(roles().launcher);
        restarted = true;
    }
    // Asked only when the server is not running under this program, since a running one holds the
    // port itself. The user may still open the page, which is then served by whatever has the
    // port.
    if (!server->isStarted() && server->isPortInUse()) {
        const ProjectPrompts::Answer answer = roles().prompts->askYesNo(
            QStringLiteral("Warning: The port is used by other service. \r\nQuendrail will not startup server."),
            QStringLiteral("Show Web"), QStringLiteral("Cancel"));
        if (answer == ProjectPrompts::Yes)
            openInBrowser();
        else
            m_isRunning = false;
        return result;
    }
    if (server->getType() == 1) {
        // A server that runs already takes up changed classes by reloading the application:
        // the page opens once it has.
        const bool starting = !server->isStarted();
        const qint64 changedAt = starting ? 0 : newestChangeBelow({getClassesDir(), getLibDir()});
        // The server's output comes in front of the archive's, also when it runs already.
        AdmPanes::show(roles().launcher, AdmProcessLauncher::Server);
        if (!server->isStarted())
            m_reportedFailures.clear(); // a new log
        // A failed deploy ends the run, so its whole state goes: a profile left pending would let
        // a later openInBrowser open a page for it.
        if (!server->deploy(getWebRoot(), getName(), debug, CGlobalSetting::getInstance()->port, roles().launcher)) {
            m_pendingRunProfile = nullptr;
            m_pageToRun.clear();
            m_runDebug = false;
            m_isRunning = false;
            return false;
        }
        // Said once the debugger is attached with its breakpoints in place.
        m_restartedForDebug = restarted;
        // Returns at once; the rest of the run hangs on the thread's message that the server
        // answers.
        startWaitThread(*server, changedAt, starting);
    }
    return result;
}

void AdmJspProject::stopWaiting()
{
    // Runs on the user-interface thread and returns only when the wait thread has ended. The flag
    // comes first, so that a call of the thread served below sees it and leaves the run's fields
    // alone.
    if (m_wait)
        m_wait->stop = true;
    if (m_waitThread.joinable()) {
        // The wait may be asking its question through the user-interface thread.
        while (!m_wait->done.load()) {
            // The thread may be inside sendCall, which returns only once this thread has served
            // it; joining at once would leave both waiting for each other.
            MessageLayer::serveSendQueue();
            QThread::msleep(10);
        }
        m_waitThread.join();
    }
    // The thread and its registered callback hold their own references, so the state lives as long
    // as one of them needs it.
    m_wait.reset();
}

bool AdmJspProject::isAwaitingServerStart() const
{
    // The stop flag is looked at as well because the registered callback can set it while m_wait
    // is still there. A wait on a server that was already running is no start and gives false.
    return m_wait && m_wait->forStart && !m_wait->done.load() && !m_wait->stop.load();
}

void AdmJspProject::cancelServerStart()
{
    if (!isAwaitingServerStart())
        return;
    // The thread ends first, so it can neither write to the pane nor change the run's fields
    // afterwards. If it had already posted that the server answers, openInBrowser finds no pending
    // profile and does nothing.
    stopWaiting();
    m_pendingRunProfile = nullptr;
    m_runDebug = false;
    m_restartedForDebug = false;
    m_pageToRun.clear();
    AdmServer* server = getServer();
    AdmPanes::show(roles().launcher, AdmProcessLauncher::Server);
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Server,
                    kStartCancelled.arg(server ? server->getName() : QString()), AdmProcessLauncher::DarkRed);
    // Sent now, the stop command would find no one listening and the window would wait out
    // the stop's grace.
    if (server)
        server->stopStartingServer(roles().launcher);
    m_isRunning = false;
}

void AdmJspProject::startWaitThread(AdmServer& server, qint64 classesChangedAt, bool starting)
{
    // An earlier thread has to be joined before m_waitThread takes a new one: assigning to a
    // std::thread that is still joinable ends the program.
    stopWaiting();
    auto state = std::make_shared<WaitState>();
    state->forStart = starting;
    m_wait = state;
    // The thread gets copies of what it reads: the server's address and process, the
    // settings' start-up time, the roles; the pane and the project only through the
    // user-interface thread.
    const int port = server.getPort();
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    // 0 when there is no launcher; serverGone then never reports an end, and only an answer, a
    // stop or the giving up below ends the wait.
    const qint64 serverPid = roles().launcher ? roles().launcher->processId(AdmProcessLauncher::Server) : 0;
    const int startupMs = CGlobalSetting::getInstance()->serverStartupTime;
    WebServerProbe* probe = roles().webProbe;
    AdmProcessLauncher* launcher = roles().launcher;
    const quintptr self = quintptr(this);
    const QString contextName = getName();
    // The thread counts among the project's program threads while it runs.
    BuildRunControl* threads = roles().buildRun;
    // The state's address serves as the id. It is unique among live waits, because the thread
    // keeps its state alive until after it has unregistered.
    const quint64 threadId = quint64(quintptr(state.get()));
    // Registered before the thread starts, so that its unregistering cannot come first. The
    // callback holds the state and not the project's m_wait, which may belong to a newer wait by
    // the time it is called.
    threads->registerProgramThread(threadId, this, [state] { state->stop = true; });
    m_waitThread = std::thread([this, state, port, url, serverPid, startupMs, probe, launcher, self, threads, threadId,
                                classesChangedAt, contextName] {
        // An exception that left the thread's function would end the whole program. After the
        // catch the thread still unregisters and sets done, on which stopWaiting depends.
        try {
            // The server's end (which also clears its started flag) ends the wait at once.
            auto serverGone = [serverPid] { return serverPid != 0 && !IsProcessRunning(serverPid); };
            // Looked at before and after each sleep, so that a stop during the pause is not
            // followed by one more probe.
            auto ended = [&] { return state->stop.load() || AdmProject::isReleasingProject() || serverGone(); };
            // The server is waited for as long as its log shows it starting; each start-up time
            // that passes says so in the server pane. A server that has finished its start and
            // still does not answer is told there once more, and the run ends.
            QElapsedTimer clock;
            clock.start();
            // With a start-up time of 30000 ms the first notice comes after about 30 s and the
            // next about 30 s after that. Later steps are at least kPollMs long, so a setting of 0
            // cannot make them run together.
            qint64 nextNotice = startupMs;
            qint64 startedAt = -1;
            while (!ended()) {
                QThread::msleep(kPollMs);
                if (ended())
                    break;
                // The server's root address is asked, not the application's: an answer says that
                // the server is up, and openInBrowser looks in the log for an application that
                // failed.
                if (probe->answers(url)) {
                    // False means that the wait was stopped or the server went away, and then no
                    // message may be posted.
                    if (classesChangedAt > 0 && !waitForReload(*state, serverGone, launcher, contextName, classesChangedAt))
                        break;
                    // Posted and not sent, so the thread can end without waiting for the
                    // precompile and the browser that follow on the user-interface thread.
                    MessageLayer::postThreadMessage(MessageIds::WebServerReady, self, 0);
                    break;
                }
                if (clock.elapsed() < nextNotice)
                    continue;
                nextNotice = clock.elapsed() + std::max(startupMs, kPollMs);
                // A server that takes connections answers, only slower than the probe waits (a
                // loaded machine, a reload under way): it is waited for, never given up.
                const bool listening = IsPortInUse(port, QString());
                // The pane and the project are read where they live; the project waits for this
                // thread before it goes.
                const bool givenUp = MessageLayer::sendCall([this, state, launcher, url, listening, &clock, &startedAt]() -> qintptr {
                    // The stop may have come while the call was queued, for stopWaiting serves
                    // such calls itself; the run's fields may then no longer be touched.
                    if (state->stop.load())
                        return 0;
                    const QString log = launcher ? launcher->text(AdmProcessLauncher::Server) : QString();
                    const qint64 seconds = clock.elapsed() / 1000;
                    if (!TomcatContextLog::hasServerStarted(log)) {
                        AdmPanes::write(launcher, AdmProcessLauncher::Server, kStillStarting.arg(seconds), AdmProcessLauncher::Green);
                        return 0;
                    }
                    // The first notice that finds the start logged only notes the time, which
                    // gives the connector one more interval. With 30 s intervals, a start seen at
                    // 30 s and a port still closed at 60 s end the run. An open port puts the
                    // decision off each time.
                    if (startedAt < 0 || listening) {
                        // Its connector may open a moment after the start is logged.
                        startedAt = clock.elapsed();
                        return 0;
                    }
                    AdmPanes::write(launcher, AdmProcessLauncher::Server, kStartedNotAnswering.arg(url), AdmProcessLauncher::DarkRed);
                    // Changed here, inside the call, and not in the thread, so that these fields
                    // are touched on the user-interface thread only.
                    m_pendingRunProfile = nullptr;
                    m_runDebug = false;
                    m_isRunning = false;
                    return 1;
                });
                if (givenUp)
                    break;
            }
        } catch (...) {
            AdmXml::log("Server", 1, QStringLiteral("The wait for the server ended with an error"));
        }
        // Unregistered before done is set, since after that the project may join the thread and
        // go.
        threads->unregisterProgramThread(threadId);
        state->done = true;
    });
}

bool AdmJspProject::waitForReload(const WaitState& state, const std::function<bool()>& serverGone, AdmProcessLauncher* launcher,
                                  const QString& contextName, qint64 changedAt)
{
    // True lets the page open, also when the longest wait has run out; false ends the wait without
    // a page. Runs on the wait thread, and its limit counts from here, not from the change of the
    // classes.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Checked in each round, so a stop is noticed after one pause of 200 ms and the time the
        // log's reading takes.
        if (state.stop.load() || AdmProject::isReleasingProject() || serverGone())
            return false;
        // The server's log is the pane's, read where the pane lives.
        const bool reloading = MessageLayer::sendCall([launcher, contextName]() -> qintptr {
            return launcher && TomcatContextLog::isReloading(launcher->text(AdmProcessLauncher::Server), contextName);
        });
        // Both conditions are needed, because right after a change the server may not have noticed
        // it and the log shows no reload yet. Classes changed 1 s ago hold the page for another
        // 1.5 s at least, and a reload seen by then holds it until it is over. Classes changed an
        // hour ago pass at once unless a reload is under way.
        if (!reloading && QDateTime::currentMSecsSinceEpoch() - changedAt >= kReloadSettleMs)
            return true;
        // The page opens all the same, with a warning that it may show the old classes.
        if (waited.elapsed() >= kReloadWaitMs) {
            MessageLayer::sendCall([launcher, contextName]() -> qintptr {
                AdmPanes::write(launcher, AdmProcessLauncher::Server, kReloadLate.arg(contextName), AdmProcessLauncher::DarkRed);
                return 0;
            });
            return true;
        }
        QThread::msleep(kReloadPollMs);
    }
}

bool AdmJspProject::openInBrowser()
{
    // No profile is pending after a cancelled or failed run, or once the page has been opened, so
    // a late or second call does nothing.
    if (!m_pendingRunProfile)
        return false;
    // The profile may have been removed since the run began.
    bool present = false;
    // Compares addresses only; the pending pointer is not followed until it is found among the
    // project's profiles.
    for (const auto& p : runProfiles())
        present = present || p.get() == m_pendingRunProfile;
    if (!present) {
        m_pendingRunProfile = nullptr;
        m_isRunning = false;
        return false;
    }
    setLastRunProfile(m_pendingRunProfile);
    // A page chosen for this run goes before the profile's own. It is cleared after this one use,
    // so that the next run follows its profile again.
    const QString page = m_pageToRun.isEmpty() ? m_pendingRunProfile->getMainClassParameter() : m_pageToRun;
    m_pageToRun.clear();
    m_pendingRunProfile = nullptr;
    const QString address = getServerUrl() + pageAddress(page);
    // Unless the watch of a reload has just said the same, and once per run.
    reportContextFailures();
    // Cleared after the report, so the next run tells a failure that is still there once more.
    m_reportedFailures.clear();
    if (m_runDebug) {
        // Goes before debugLocally: the request is waited for here, and the breakpoints are only
        // set after it.
        precompile(address, page);
        if (debugLocally()) {
            if (m_restartedForDebug)
                AdmPanes::write(roles().launcher, AdmProcessLauncher::Server, kRestartedForDebug, AdmProcessLauncher::Green);
            roles().buildRun->switchLayout(1);
        } else {
            // Without the debugger the run counts as over, yet the page is still opened below.
            m_isRunning = false;
        }
        m_restartedForDebug = false;
    } else {
        // A page that does not compile says why here, not only in the browser.
        if (isPage(page))
            precompile(address, page);
        m_isRunning = false;
    }
    // Kept as it was opened, with the server's address and the encoding, but without the
    // precompile query.
    m_lastOpenedUrl = address;
    roles().prompts->openUrl(address);
    return true;
}

void AdmJspProject::precompile(const QString& address, const QString& page)
{
    // A query that the JSP standard defines: the server compiles the page and does not run it for
    // this request.
    const QString url = address + QStringLiteral("?jsp_precompile");
    // A probe that reads answers gives the server's report of a page it could not compile.
    auto* reader = dynamic_cast<WebAnswerReader*>(roles().webProbe);
    if (!reader) {
        // This probe cannot hand over the answer's body, so the page is compiled all the same but
        // its errors are not shown in the pane.
        roles().webProbe->get(url, kPrecompileTimeoutMs);
        return;
    }
    QByteArray body;
    const int status = reader->getWithBody(url, kPrecompileTimeoutMs, &body);
    // A page that cannot be compiled is answered with a server error, 500 or above. A 404 passes
    // here without a word; an application that failed to start is told by reportContextFailures.
    if (status < 500 || !isPage(page))
        return;
    // An error the server tells without its place is looked for in the page's text.
    const QString webRoot = getWebRoot();
    const auto pageText = [webRoot](const QString& name) {
        // The name is put straight behind the web root and has to begin with a slash. A file that
        // cannot be read counts as empty text.
        return QString::fromUtf8(RegularFile::readWhole(webRoot + name).value_or(QByteArray()));
    };
    // The servlet the server generated from the page, where its compiler placed an error.
    const auto servletText = [](const QString& path) {
        FileMapping source;
        // The text is copied into the string before the mapping ends with this function; a file
        // that cannot be mapped gives an empty string.
        return source.map(path) ? QString::fromUtf8(reinterpret_cast<const char*>(source.data()), source.size()) : QString();
    };
    const QList<JspCompileError> errors = JspCompileError::fromAnswer(body, page, pageText, servletText);
    // An error answer in which no compile error was recognized writes nothing; the browser shows
    // the server's own page.
    if (errors.isEmpty())
        return;
    QString text;
    for (const JspCompileError& e : errors)
        text += e.describe(getWebRoot()) + QStringLiteral("\r\n");
    AdmPanes::show(roles().launcher, AdmProcessLauncher::Server);
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Server, text, AdmProcessLauncher::DarkRed);
}

void AdmJspProject::classesCommitted()
{
    AdmServer* server = getServer();
    AdmProcessLauncher* launcher = roles().launcher;
    // Only a running server of this program reloads on its own, and without a launcher there is no
    // log to read.
    if (isExternalServer || !server || !server->isStarted() || !launcher)
        return;
    const QString context = getName();
    // Taken before the watch begins, as the mark to compare with: if the log shows 2 completed
    // reloads now, the watch goes off when it shows 3.
    const int before = TomcatContextLog::reloadsCompleted(launcher->text(AdmProcessLauncher::Server), context);
    // Replacing the object destroys the timer of an earlier watch with it, so one watch runs at a
    // time and measures from the latest commit.
    m_reloadWatch = std::make_unique<QObject>();
    auto* timer = new QTimer(m_reloadWatch.get());
    // Lives on the heap because the timer's callback outlasts this method, and goes when the timer
    // is destroyed.
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::destroyed, [clock] { delete clock; });
    QObject::connect(timer, &QTimer::timeout, [this, timer, clock, launcher, context, before] {
        // One completed reload ends the watch, whether the application came up or not;
        // reportContextFailures writes only if the log holds a failure. After 30 s without a
        // reload the watch stops silently.
        if (TomcatContextLog::reloadsCompleted(launcher->text(AdmProcessLauncher::Server), context) > before) {
            timer->stop();
            reportContextFailures();
        } else if (clock->elapsed() > kReloadWaitMs) {
            timer->stop();
        }
    });
    timer->start(kReloadPollMs);
}

bool AdmJspProject::deployedClassesInUse() const
{
    const AdmServer* server = getServer();
    // An external server never counts, since this program does not know whether it runs.
    return !isExternalServer && server && server->isStarted();
}

void AdmJspProject::reportContextFailures()
{
    // The server answers the pages of a context that failed to start with 404 alone; why
    // it failed is in its log, far above.
    AdmProcessLauncher* launcher = roles().launcher;
    if (isExternalServer || !launcher)
        return;
    const QString log = launcher->text(AdmProcessLauncher::Server);
    const QStringList failures = TomcatContextLog::failuresOf(log, getName());
    if (failures.isEmpty())
        return;
    // A reload's failure that its watch has just written is not written again.
    const QString reported = failures.join(u'\n') + QStringLiteral("#%1").arg(TomcatContextLog::reloadsCompleted(log, getName()));
    // Compares with the old mark and stores the new one in the same step.
    if (reported == std::exchange(m_reportedFailures, reported))
        return;
    QString text = kContextFailed.arg(getName());
    // A failure may have several lines; each gets the pane's ">  " in front, so that a cause stays
    // visibly below its heading.
    for (const QString& failure : failures)
        text += QStringLiteral(">  ") + QString(failure).replace(QLatin1Char('\n'), QStringLiteral("\r\n>  ")) + QStringLiteral("\r\n");
    AdmPanes::show(launcher, AdmProcessLauncher::Server);
    AdmPanes::write(launcher, AdmProcessLauncher::Server, text, AdmProcessLauncher::DarkRed);
}

bool AdmJspProject::debugLocally()
{
    // Breakpoints are requested only once the debugger is attached; false leaves the run to
    // openInBrowser, which then ends it.
    if (!startDebugger(QStringLiteral("127.0.0.1"), -1))
        return false;
    roles().buildRun->requestBreakpointsAndResume(*this);
    return true;
}

void AdmJspProject::createDefaultRunProfile()
{
    auto profile = std::make_unique<AdmJspRunProfile>(this);
    profile->setAutoCreated(true);
    profile->setName(QStringLiteral("Run"));
    // In a web project's profile the main class holds the web root and the parameter holds the
    // page below it, which openInBrowser opens when no single page was chosen.
    profile->setMainClass(getWebRoot());
    profile->setMainClassParameter(QStringLiteral("index.jsp"));
    // The list of profiles takes ownership, and the default is only a pointer into it.
    setDefaultRunProfile(appendRunProfile(std::move(profile)));
}

std::unique_ptr<AdmRunProfile> AdmJspProject::createRunProfile()
{
    return std::make_unique<AdmJspRunProfile>(this);
}

bool AdmJspProject::ownsProfileKind(const AdmRunProfile& profile) const
{
    return dynamic_cast<const AdmJspRunProfile*>(&profile) != nullptr;
}
