/*
 * Holds the launch settings common to run profiles, moves them to and from XML attributes, and
 * builds Java command lines as text. Launching itself is left to the owning project, so a profile
 * without one cannot run and uses the quiet roles. The command line is made in two static steps
 * that need no profile object: macros are filled in first, then the debugger option is inserted
 * into the finished text.
 */
#include "project/AdmRunProfile.h"

#include "project/AdmCompiler.h"
#include "project/ProjectRoles.h"
#include "project/AdmProject.h"
#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"

#include <tinyxml.h>

void readFlagAttribute(const TiXmlElement* e, const char* name, bool& on)
{
    // Only the exact text "1" switches the flag on: a present "0" or "true" switches it off, while
    // an absent attribute leaves it alone.
    if (auto v = AdmXml::attrIfPresent(e, name))
        on = *v == QLatin1String("1");
}

void readTextAttribute(const TiXmlElement* e, const char* name, QString& text)
{
    if (auto v = AdmXml::attrIfPresent(e, name))
        text = *v;
}

AdmRunProfile::AdmRunProfile(AdmProject* project) : m_project(project) {}

const ProjectRoles& AdmRunProfile::roles() const
{
    return m_project ? m_project->roles() : ProjectRoles::quiet();
}

AdmRunProfile::~AdmRunProfile() = default;

void AdmRunProfile::copyBaseTo(AdmRunProfile& copy) const
{
    copy.m_project = m_project;
    copy.m_classPath = m_classPath;
    copy.m_customCommand = m_customCommand;
    copy.m_customEdit = m_customEdit;
    copy.m_autoCreated = false;
}

std::unique_ptr<AdmRunProfile> AdmRunProfile::clone() const
{
    auto copy = std::make_unique<AdmRunProfile>(m_project);
    copyBaseTo(*copy);
    return copy;
}

bool AdmRunProfile::run(bool debug)
{
    return m_project && m_project->execute(debug, this, false);
}

QString AdmRunProfile::getCommandLine(bool& debug, bool useBackupBuild)
{
    (void)debug;
    (void)useBackupBuild;
    return QString();
}

TiXmlElement AdmRunProfile::toXml() const
{
    TiXmlElement e("runprofile");
    AdmXml::setAttr(&e, "name", getName());
    return e;
}

// The base toXml writes the name alone, so a kind that stores its command has to call this on its
// own element.
void AdmRunProfile::writeCommandAttributes(TiXmlElement& e, bool withClassPath) const
{
    if (withClassPath)
        AdmXml::setAttr(&e, "classpath", m_classPath);
    e.SetAttribute("isCustomEdit", m_customEdit ? "1" : "0");
    AdmXml::setAttr(&e, "customcommand", m_customCommand);
}

void AdmRunProfile::readXml(const TiXmlElement* e)
{
    if (auto name = AdmXml::attrIfPresent(e, "name"))
        setName(*name);
    readTextAttribute(e, "classpath", m_classPath);
    readFlagAttribute(e, "isCustomEdit", m_customEdit);
    readTextAttribute(e, "customcommand", m_customCommand);
}

QString AdmRunProfile::activeCustomCommand() const
{
    // Trimming serves the test only: a text of blanks counts as none, but a used command keeps its
    // outer blanks.
    return m_customEdit && !m_customCommand.trimmed().isEmpty() ? m_customCommand : QString();
}

AdmCompiler* AdmRunProfile::runJdk(const AdmProject* project)
{
    if (project && project->getCompiler())
        return project->getCompiler();
    return CGlobalSetting::getInstance()->jdkProfiles().defaultProfile();
}

QString AdmRunProfile::expandCommandLine(AdmProject* project, const QString& exe, const QString& classPath,
                                         const QString& mainClass, const QString& arguments, bool useBackupBuild)
{
    AdmCompiler* jdk = runJdk(project);
    if (!jdk || !project) {
        (project ? project->roles() : ProjectRoles::quiet()).prompts->showMessage(QStringLiteral("Error: No jdk is assigned for the profile."), ProjectPrompts::ErrorIcon);
        return QString();
    }
    QString command = exe + QStringLiteral(" -classpath ") + classPath;
    // With home /jdk, "[$JAVAHOME]/bin/java" becomes "/jdk/bin/java". This runs before the class
    // path goes in, so a home macro inside the project's class path stays as it is.
    command.replace(QStringLiteral("[$JAVAHOME]"), jdk->getHomePath());
    const QString classFolder = useBackupBuild ? project->getBackupBuildDir() : project->getClassesDir();
    const QString classPathText = QLatin1Char('"') + classFolder + QStringLiteral("\":") + project->getClasspath(false)
                                  + jdk->getBootClasspath();
    command.replace(QStringLiteral("[$CLASSPATH]"), classPathText);
    // Appended after both replacements, so macros in the main class or the arguments are not
    // expanded.
    command += QLatin1Char(' ') + mainClass;
    if (!arguments.isEmpty())
        command += QLatin1Char(' ') + arguments;
    return command;
}

QString AdmRunProfile::insertDebugOption(const QString& command, bool debug)
{
    if (!debug)
        return command;
    // The launcher is the word "java" standing as a whole file name: after a folder
    // separator, a blank or a quote, and before a blank, a quote or the end. So
    // "/usr/lib/jvm/java-17/bin/java" matches only at its end, and "javaw" never.
    static const QString launcher = QStringLiteral("java");
    auto isBefore = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('\''); };
    auto isAfter = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('\''); };
    for (qsizetype at = command.indexOf(launcher); at >= 0; at = command.indexOf(launcher, at + 1)) {
        const qsizetype end = at + launcher.size();
        if ((at > 0 && !isBefore(command[at - 1])) || (end < command.size() && !isAfter(command[end])))
            continue;
        const qsizetype blank = command.indexOf(QLatin1Char(' '), end);
        // No blank after this launcher means none after a later one either, so the search can end.
        if (blank < 0)
            return command;
        const int port = CGlobalSetting::getInstance()->port;
        QString result = command;
        // The option brings its own leading blank and goes in front of the existing one: in
        // "/jdk/bin/java Main" the launcher ends at 13, the blank is at 13, and Main stays
        // separated. With suspend=y the virtual machine waits for a debugger before it runs the
        // main class.
        result.insert(blank, QStringLiteral(" -agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:%1").arg(port));
        return result;
    }
    return command;
}
