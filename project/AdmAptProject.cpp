/*
 * Runs applets by giving the JDK's viewer an HTML page, and writes that page and the Ant build
 * file. A run goes from execute through prepareToRun to the profile's getCommandLine, which for an
 * applet class calls back into createAppletPage to write a temporary page; the finished command
 * then goes to startRunCommand. The page text comes from the template on disk or, failing that,
 * from builtInAppletPage.
 */
#include "project/AdmAptProject.h"
#include "foundation/RegularFile.h"

#include "foundation/FileUtils.h"
#include "project/AdmAptRunProfile.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmXml.h"
#include "project/AntBuildFile.h"
#include "project/CGlobalSetting.h"
#include "foundation/PathUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

AdmAptProject::~AdmAptProject()
{
    // The workers call this project's overrides: they end while it is still whole.
    releaseProject();
}

void AdmAptProject::createDefaultRunProfile()
{
    auto profile = std::make_unique<AdmAptRunProfile>(this);
    profile->setAutoCreated(true);
    profile->setName(QStringLiteral("Run"));
    // A project named Demo gets "./Demo.html"; the profile's expandCommandLine cuts the "./" and
    // resolves the rest against the output folder.
    profile->setMainClass(QStringLiteral("./") + getName() + QStringLiteral(".html"));
    setDefaultRunProfile(appendRunProfile(std::move(profile)));
}

std::unique_ptr<AdmRunProfile> AdmAptProject::createRunProfile()
{
    return std::make_unique<AdmAptRunProfile>(this);
}

bool AdmAptProject::ownsProfileKind(const AdmRunProfile& profile) const
{
    return dynamic_cast<const AdmAptRunProfile*>(&profile) != nullptr;
}

bool AdmAptProject::execute(bool debug, AdmRunProfile* profile, bool skipChecks)
{
    if (!profile || !prepareToRun(debug, profile, skipChecks))
        return false;
    // An applet profile clears debug through the reference unless it has a custom command, and it
    // ignores the second argument. The call can also write the applet page, so it comes after the
    // preparation has succeeded.
    const QString command = profile->getCommandLine(debug, skipChecks);
    if (command.isEmpty())
        return false;
    // Current JDKs ship no applet viewer; say so instead of a bare "file not found".
    const QString program = QProcess::splitCommand(command).value(0);
    // splitCommand has removed the quotes, so a viewer path with spaces arrives whole. Only a
    // program with exactly this file name is tested; a custom command that starts something else
    // goes straight on.
    if (GetFileName(program) == QLatin1String("appletviewer") && !QFileInfo(program).isExecutable()) {
        roles().buildRun->switchLayout(1);
        AdmPanes::show(roles().launcher, AdmProcessLauncher::Run);
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Run,
                        QStringLiteral(">Error: This JDK has no applet viewer (%1 does not exist; JDK 11 and later "
                                       "no longer include \"appletviewer\"), so the applet cannot be run.\r\n")
                            .arg(program),
                        AdmProcessLauncher::DarkRed);
        AdmXml::log("ProjectMaintenance", 1, QStringLiteral("No applet viewer at ") + program);
        return false;
    }
    return startRunCommand(command);
}

QString AdmAptProject::builtInAppletPage()
{
    // The two bracketed placeholders have to be spelt as createAppletPage replaces them, or they
    // would stay in the page as plain text.
    return QStringLiteral("<html>\n"
                          "\t<head>\n"
                          "\t</head>\n"
                          "\t<body bgcolor=\"000000\">\n"
                          "\t\t<center>\n"
                          "\t\t\t<applet\n"
                          "\t\t\t\tcodebase=\"[$CODEBASE]\"\n"
                          "\t\t\t\tcode\t= \"[$PROJECTNAME] \"\n"
                          "\t\t\t\twidth\t= \"500\"\n"
                          "\t\t\t\theight\t= \"300\"\n"
                          "\t\t\t\t>\n"
                          "\t\t\t</applet>\n"
                          "\t\t</center>\n"
                          "\t\t\t\t</body>\n"
                          "</html>");
}

QString AdmAptProject::createAppletPage(AdmProject* project, const QString& appletClass, bool toTemp)
{
    if (!project)
        return QString();
    // Without the private temporary folder there is nowhere safe to put a run's page.
    if (toTemp && GetTempFolder().isEmpty())
        return QString();
    // For "demo.Clock" the last dot is at 4, which leaves "Clock"; without a dot the index is -1,
    // and mid(0) keeps the whole name.
    const QString simpleName = appletClass.mid(appletClass.lastIndexOf(QLatin1Char('.')) + 1);
    // A run's page is named after the project, so the next run overwrites it, while a page in the
    // output folder is named after its class. The temporary folder's path is joined without a
    // separator and so has to end in one.
    const QString page = toTemp ? GetTempFolder() + project->getName() + QStringLiteral(".html")
                                : project->outputFolder()->getPath() + QLatin1Char('/') + simpleName + QStringLiteral(".html");
    const QString templatePath = CGlobalSetting::programFolder() + QStringLiteral("/pTemplates/002JavaApplet/ProjectName.html");
    // A template that cannot be read and one that is empty both end as empty text, and both lead
    // to the built-in page.
    QString text = QString::fromUtf8(RegularFile::readWhole(templatePath).value_or(QByteArray()));
    if (text.isEmpty())
        text = builtInAppletPage();
    // The temporary page lies away from the classes and needs their full path; a page in the
    // output folder names them relative to itself.
    const QString codeBase = toTemp ? QStringLiteral("file://") + project->getClassesDir() : QStringLiteral("./classes");
    text.replace(QStringLiteral("[$CODEBASE]"), codeBase);
    // The full class name goes in here, package included; the short name serves only for the file
    // name.
    text.replace(QStringLiteral("[$PROJECTNAME]"), appletClass);
    // The folder has to exist before the page can be written into it.
    CreateFolderPath(GetFolderOfPath(page));
    if (!writeFileAtomically(page, text.toUtf8()))
        return QString();
    // The tree selection moves only when the output folder already has a node for the page and
    // that node is shown in the tree.
    if (AdmCustomFile* node = project->outputFolder()->findByPath(page))
        if (node->getTreeItem())
            project->roles().tree->selectTreeItem(node->getTreeItem());
    return page;
}

bool AdmAptProject::generateBuildXml()
{
    AdmPanes::show(roles().launcher, AdmProcessLauncher::Ant);
    AdmPanes::clear(roles().launcher, AdmProcessLauncher::Ant);
    return writeBuildXml(buildXmlText(), QStringLiteral("Overwrite"));
}

QString AdmAptProject::buildXmlText() const
{
    // Only a JDK profile of the project's own counts here, not the default one.
    const bool jdk = getCompiler() != nullptr;
    // The archive step has to depend on a target that the file contains: the compile target is
    // written only with a JDK profile, the init target in either case.
    const QString target = jdk ? QStringLiteral("compile") : QStringLiteral("init");
    AntBuildFile f;
    f.header(*this, QStringLiteral("<!-- build.xml generated by TRESKO-->"), target);
    f.properties(*this, nullptr);
    f.initTarget();
    if (jdk)
        f.compileTarget();
    f.archiveStart(target);
    f.archiveEnd(*this, false, true);
    f.cleanAndJavadocTargets();
    return f.finish();
}
