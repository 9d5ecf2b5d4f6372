// webrun: the web project's run on its server from the command line, and the two pieces
// the debugger takes from the server's compiled pages.
//   webrun classname WEBROOT PAGE...   PAGE<TAB>CLASS per page
//   webrun smap CLASSFILE              the page line map of a compiled page's class
//   webrun run PROJECT.cpj --settings FILE [--page REL] [--debug [--break PAGE:LINE]...] [--stop]
//     (PAGE relative to the web folder; "../src/a/B.java:LINE" names a class's source)
// Diagnostics go to stderr. Exit 0 ok, 1 failure, 2 usage.
#include "InterruptSignals.h"
#include "WebRunRig.h"
#include "tools/ToolPrompts.h"
#include "tools/ToolProjectPrompts.h"

#include "project/CPreCompileJspMap.h"
#include "project/JspServletMap.h"
#include "project/TomcatContextLog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

namespace {

void out(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void err(const QString& line)
{
    std::fprintf(stderr, "webrun: %s\n", line.toUtf8().constData());
}

int usage()
{
    std::fprintf(stderr, "usage: webrun classname WEBROOT PAGE...\n"
                         "       webrun smap CLASSFILE\n"
                         "       webrun run PROJECT.cpj --settings FILE [--page REL] [--debug [--break PAGE:LINE]...] [--stop]\n");
    return 2;
}

int classNames(const QStringList& args)
{
    if (args.size() < 2)
        return usage();
    for (const QString& page : args.mid(1))
        out(page + u'\t' + JspServletMap::servletClassName(JspServletMap::relativePagePath(args[0], page)));
    return 0;
}

int smap(const QStringList& args)
{
    if (args.size() != 1)
        return usage();
    QString error;
    const std::optional<QByteArray> bytes = JspServletMap::readSourceDebugExtension(args[0], &error);
    if (!bytes) {
        if (!error.isEmpty()) {
            err(args[0] + QStringLiteral(": ") + error);
            return 1;
        }
        out(QStringLiteral("no-smap"));
        return 0;
    }
    CPreCompileJspMap map;
    if (!JspServletMap::parseSmap(JspServletMap::decodeModifiedUtf8(*bytes), map)) {
        err(args[0] + QStringLiteral(": the source map does not begin with SMAP"));
        return 1;
    }
    for (const FileMappingInfo& f : map.fileInfos())
        out(QStringLiteral("file %1 %2 %3").arg(f.fileId).arg(f.fileName, f.filePath));
    const auto jsp = map.jspLines();
    const auto servlet = map.servletLines();
    for (const auto& [page, line] : jsp)
        out(QStringLiteral("jsp %1 -> %2").arg(page).arg(line));
    for (const auto& [line, page] : servlet)
        out(QStringLiteral("servlet %1 -> %2").arg(line).arg(page));
    out(QStringLiteral("lines=%1 files=%2").arg(jsp.size()).arg(map.fileInfos().size()));
    return 0;
}

int run(const QStringList& args, InterruptSignals& interrupts)
{
    QString projectFile, settings, page;
    bool debug = false, stop = false;
    QList<QPair<QString, int>> breaks;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--settings") && i + 1 < args.size())
            settings = args[++i];
        else if (a == QLatin1String("--page") && i + 1 < args.size())
            page = args[++i];
        else if (a == QLatin1String("--debug"))
            debug = true;
        else if (a == QLatin1String("--stop"))
            stop = true;
        else if (a == QLatin1String("--break") && i + 1 < args.size()) {
            const QString place = args[++i];
            const qsizetype colon = place.lastIndexOf(u':');
            bool ok = false;
            const int line = colon > 0 ? place.mid(colon + 1).toInt(&ok) : 0;
            if (!ok || line < 1)
                return usage();
            breaks.append({place.left(colon), line});
        } else if (projectFile.isEmpty() && !a.startsWith(QLatin1String("--")))
            projectFile = a;
        else
            return usage();
    }
    if (projectFile.isEmpty() || settings.isEmpty() || (!breaks.isEmpty() && !debug))
        return usage();

    CGlobalSetting::setSettingsFilePath(QFileInfo(settings).absoluteFilePath());
    CGlobalSetting* s = CGlobalSetting::getInstance();
    // A settings file that cannot be read is set aside and told, and nothing is run.
    ToolProjectPrompts settingsPrompts;
    s->loadSettings(settingsPrompts);
    if (settingsPrompts.told())
        return 1;
    s->loadCompilers();
    s->loadServers();

    WebRunRig rig;
    // Interrupted, the tool stops the server it started, as the IDE does at Exit: a start
    // still under way with its whole process tree, a running server with its stop command.
    interrupts.setHandler([&rig](int signo) {
        err(QStringLiteral("signal %1: stopping the server").arg(signo));
        if (rig.project && rig.project->isAwaitingServerStart())
            rig.project->cancelServerStart();
        rig.close();
        out(QStringLiteral("stopped"));
    });
    struct ForgetRig {
        InterruptSignals& interrupts;
        ~ForgetRig() { interrupts.setHandler({}); }
    } forgetRig{interrupts};
    QString error;
    if (!rig.open(QFileInfo(projectFile).absoluteFilePath(), &error)) {
        // What the project model told first (why the project file could not be read).
        for (const QString& message : rig.messages)
            err(QStringLiteral("message ") + QString(message).replace(QLatin1Char('\n'), QLatin1String(" | ")));
        err(error);
        return 1;
    }
    AdmJspProject* project = rig.project;
    for (const auto& [file, line] : breaks)
        rig.panes->breakpoints()->insertBreakpoint(QDir::cleanPath(project->getWebRoot() + u'/' + file), line);
    const bool opened = rig.run(debug, page, 120000);
    AdmServer* server = project->getServer();
    if (auto* tc = dynamic_cast<AdmServerTC*>(server))
        out(QStringLiteral("context ") + tc->contextFilePath(project->getName()));
    const QString command = rig.launcher.lastCommand(AdmProcessLauncher::Server);
    if (!command.isEmpty())
        out(QStringLiteral("command ") + command);
    for (const QString& q : rig.questions)
        err(QStringLiteral("asked: ") + q);
    for (const QString& m : rig.messages)
        err(QStringLiteral("told: ") + m);
    int result = 0;
    if (!opened) {
        err(QStringLiteral("the page was not opened"));
        err(rig.launcher.text(AdmProcessLauncher::Server).right(2000));
        result = 1;
    } else {
        if (rig.readyMs >= 0)
            out(QStringLiteral("ready ms=%1").arg(rig.readyMs));
        const QString url = rig.opened.first();
        if (debug)
            out(QStringLiteral("precompile ") + url + QStringLiteral("?jsp_precompile"));
        out(QStringLiteral("open ") + url);
        // The browser's request: with breakpoints it stops at each of them on its way.
        auto request = rig.startRequest(url);
        if (debug && !breaks.isEmpty()) {
            // Each stop on the way, until the page has answered.
            for (;;) {
                const qsizetype seen = rig.stops.size();
                WebRunRig::pumpUntil([&] { return rig.stops.size() > seen || request->finished(); }, 60000);
                if (rig.stops.size() == seen)
                    break;
                const WebRunRig::Stop& at = rig.stops.last();
                out(QStringLiteral("stop %1:%2 servlet=%3:%4").arg(at.page).arg(at.pageLine).arg(at.servletClass).arg(at.servletLine));
                rig.session->showDebuggeeRunning();
            }
        }
        const int status = rig.finishRequest(std::move(request), 60000);
        out(QStringLiteral("http %1 ").arg(status) + url);
        // From the server's answer to the page's, stops and continues included.
        if (rig.readyMs >= 0)
            out(QStringLiteral("served ms=%1").arg(rig.sinceRun.elapsed() - rig.readyMs));
        if (status != 200) {
            result = 1;
            // The compiler's errors of a page that does not compile, as the server pane shows them.
            const QString webRoot = project->getWebRoot() + u'/';
            for (const QString& line : rig.launcher.text(AdmProcessLauncher::Server).split(QRegularExpression(QStringLiteral("\r?\n"))))
                if (line.startsWith(webRoot) && line.contains(QLatin1String(": error: ")))
                    err(QStringLiteral("server: ") + line);
            // Why the server did not start the application, as its log says.
            for (const QString& failure :
                 TomcatContextLog::failuresOf(rig.launcher.text(AdmProcessLauncher::Server), project->getName()))
                for (const QString& line : failure.split(u'\n'))
                    err(QStringLiteral("server: ") + line);
        }
    }
    if (stop) {
        if (project->debugState != 0)
            rig.session->detachDebugger();
        rig.stopServer();
        out(QStringLiteral("stopped"));
    } else {
        out(QStringLiteral("running"));
    }
    rig.close();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InterruptSignals interrupts;
    // Questions are printed and answered, never waited on; output goes out line by line.
    ToolPrompts toolPrompts;
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("classname"))
        return classNames(args);
    if (command == QLatin1String("smap"))
        return smap(args);
    if (command == QLatin1String("run"))
        return run(args, interrupts);
    return usage();
}
