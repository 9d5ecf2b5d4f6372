#pragma once

// A web project on disk that runs on a private server instance: the settings file names
// the JDK, the instance as the only server profile and a free debugger port; the project
// has an index page with a scriptlet, pages whose names the server mangles, and a page
// that prints the text "SMAP".
#include "project/AdmCompiler.h"
#include "project/AdmJspProject.h"
#include "project/AdmServer.h"
#include "project/CGlobalSetting.h"
#include "TomcatInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>


class WebProjectFixture
{
public:
    static QString jdkHome() { return QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64"); }

    // The scriptlet lines of the index page (1-based), for breakpoints.
    static constexpr int FirstScriptletLine = 5;
    static constexpr int SecondScriptletLine = 6;

    // Makes the instance, the settings file (set as the settings' path) and the project;
    // extraPages: more pages (path relative to the web folder, text).
    bool create(const QString& projectName, int startupTimeMs = 10000, QString* error = nullptr,
                const QList<QPair<QString, QByteArray>>& extraPages = {})
    {
        if (!preinstalledServer && !tomcat.create(error))
            return false;
        debugPort = TomcatInstance::freePort();
        folder = dir.path() + QStringLiteral("/") + projectName;
        settingsPath = dir.path() + QStringLiteral("/user/settings.xml");
        QDir().mkpath(dir.path() + QStringLiteral("/user"));
        // Without a server section the settings list the pre-installed server alone.
        const QByteArray servers = preinstalledServer ? QByteArray()
            : "<servers iDefault=\"0\"><serverprofile type=\"1\" name=\"Test\" homepath=\"" + tomcat.base().toUtf8()
                  + "\" port=\"" + QByteArray::number(tomcat.httpPort()) + "\"><libcontainers/></serverprofile></servers>\n";
        const QByteArray settings =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<settings>\n"
            "<compilers><compiler name=\"JDK17\" homepath=\"" + jdkHome().toUtf8() + "\" default=\"1\"/></compilers>\n"
            + servers +
            "<options><Debugger port=\"" + QByteArray::number(debugPort) + "\" serverStartupTime=\""
            + QByteArray::number(startupTimeMs) + "\" connTimeout=\"10000\"/><Workspace promptForBuild=\"1\"/></options>\n"
            "</settings>\n";
        if (!write(settingsPath, settings))
            return false;
        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(settingsPath);
        CGlobalSetting::setSnippetFolders(dir.path() + QStringLiteral("/user"), dir.path() + QStringLiteral("/program"));
        CGlobalSetting* s = CGlobalSetting::getInstance();
        s->loadSettings();
        s->loadCompilers();
        s->loadServers();

        const QString web = folder + QStringLiteral("/web");
        QDir().mkpath(web + QStringLiteral("/WEB-INF"));
        QDir().mkpath(web + QStringLiteral("/sub dir"));
        bool ok = write(web + QStringLiteral("/WEB-INF/web.xml"),
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<web-app xmlns=\"https://jakarta.ee/xml/ns/jakartaee\" version=\"5.0\"/>\n");
        // Lines 5 and 6 are scriptlet lines; the page answers with the project's name.
        ok = ok && write(web + QStringLiteral("/index.jsp"),
                         "<%@ page contentType=\"text/html; charset=UTF-8\" %>\n"
                         "<html>\n"
                         "<body>\n"
                         "<%\n"
                         "  String name = \"" + projectName.toUtf8() + "\";\n"
                         "  int count = name.length();\n"
                         "%>\n"
                         "<p><%= name %> <%= count %></p>\n"
                         "</body>\n"
                         "</html>\n");
        for (const char* page : {"my page.jsp", "a-b_c.jsp", "sub dir/in_sub.jsp"})
            ok = ok && write(web + QLatin1Char('/') + QLatin1String(page), "<p>page</p>\n");
        for (const auto& [path, text] : extraPages)
            ok = ok && write(web + QLatin1Char('/') + path, text);
        ok = ok && write(web + QStringLiteral("/smap.jsp"), "<p>SMAP\n*L\n1:999\n*E</p>\n<% int x = 1; %>\n");
        if (!ok)
            return false;

        for (const auto& [path, text] : sources)
            ok = ok && write(folder + QStringLiteral("/src/") + path, text);
        if (!ok)
            return false;

        auto project = createProjectOfType(2);
        auto* webProject = static_cast<AdmJspProject*>(project.get());
        project->setPath(folder + QLatin1Char('/') + projectName + QStringLiteral(".cpj"));
        project->setOutputRoot(folder + QStringLiteral("/output"));
        if (!sources.isEmpty())
            project->addSourceFolder(folder + QStringLiteral("/src"));
        webProject->setWebRoot(web);
        project->createDefaultRunProfile();
        project->setCompiler(s->jdkProfiles().defaultProfile());
        webProject->setServer(s->serverProfiles().defaultProfile());
        projectFile = project->getPath();
        return project->saveProjectFile(false);
    }

    AdmServer* server() const { return CGlobalSetting::getInstance()->serverProfiles().defaultProfile(); }
    QString pageUrl(const QString& encodedName, const QString& page) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2/%3").arg(server()->getPort()).arg(encodedName, page);
    }

    ~WebProjectFixture()
    {
        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(QString());
        CGlobalSetting::setSnippetFolders(QString(), QString());
    }

    // Set before create: the project runs on the pre-installed server (the per-user folder's
    // "tomcat"), and no private instance is made.
    bool preinstalledServer = false;
    // Set before create: Java sources of the project's source folder "src" (path relative to
    // it, text); without any the project has no source folder.
    QList<QPair<QString, QByteArray>> sources;
    QTemporaryDir dir;
    TomcatInstance tomcat;
    int debugPort = 0;
    QString folder, settingsPath, projectFile;

private:
    static bool write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
};
