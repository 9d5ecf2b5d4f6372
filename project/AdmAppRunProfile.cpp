/*
 * Builds the command that starts a Java main class and settles which class that is. A custom
 * command wins; otherwise runTargetName takes the profile's own class, then the one
 * chooseRunTarget settled on, then the guess of findMainClass. chooseRunTarget therefore has to
 * run before getCommandLine if a choice among several classes is to count. A class the user picks
 * is also saved with the project, while one taken from the active document lasts only until the
 * next choice.
 */
#include "project/AdmAppRunProfile.h"

#include "project/ProjectRoles.h"
#include "project/DocumentBinding.h"
#include "project/AdmProject.h"
#include "project/AdmXml.h"

#include <tinyxml.h>

AdmAppRunProfile::AdmAppRunProfile(AdmProject* project) : AdmRunProfile(project) {}

std::unique_ptr<AdmRunProfile> AdmAppRunProfile::clone() const
{
    auto copy = std::make_unique<AdmAppRunProfile>(m_project);
    // m_runClass is left out of the copy, which settles on a class of its own when it runs.
    copyBaseTo(*copy);
    copy->m_mainClass = m_mainClass;
    copy->m_mainClassParameter = m_mainClassParameter;
    copy->m_javaExe = m_javaExe;
    return copy;
}

QString AdmAppRunProfile::getCommandLine(bool& debug, bool useBackupBuild)
{
    QString command = activeCustomCommand();
    if (command.isEmpty()) {
        const QString mainClass = runTargetName();
        command = expandCommandLine(m_project, m_javaExe, m_classPath, mainClass, m_mainClassParameter, useBackupBuild);
    }
    return insertDebugOption(command, debug);
}

bool AdmAppRunProfile::chooseRunTarget()
{
    // Forgets the class of the previous run, so that the active document and the class list are
    // looked at afresh.
    m_runClass.clear();
    if (!m_mainClass.isEmpty() || !activeCustomCommand().isEmpty() || !m_project)
        return true;
    MainClassFinder& finder = *roles().mainClasses;
    const QStringList classes = finder.findMainClasses(*m_project);
    // With no class or just one there is nothing to ask: findMainClass later gives the project's
    // name or that single class.
    if (classes.size() < 2)
        return true;
    const QString active = roles().documents->activeDocumentPath();
    if (!active.isEmpty()) {
        const QStringList own = finder.findMainClassesOfFile(*m_project, active);
        if (!own.isEmpty()) {
            // A document that declares several main classes gives its first one, without a
            // question.
            m_runClass = own.first();
            return true;
        }
    }
    const QString chosen = roles().prompts->chooseItem(ChooseClassTitle, ChooseClassText, classes);
    if (chosen.isEmpty())
        return false;
    // Needed although the choice is stored below: for the built-in profile the class goes into a
    // copy, so this object's m_mainClass stays empty and runTargetName has to find the class here.
    m_runClass = chosen;
    keepChosenClass(chosen);
    return true;
}

void AdmAppRunProfile::keepChosenClass(const QString& chosen)
{
    if (isAutoCreated()) {
        // The built-in profile is never written to the project file: the choice goes into a
        // profile of its own, named after the class, which becomes the one Run starts (and
        // which the run profile dialog can change or delete like any other).
        auto copy = clone();
        copy->setAutoCreated(false);
        copy->setName(unusedProfileName(chosen));
        copy->setMainClass(chosen);
        m_project->setDefaultRunProfile(m_project->appendRunProfile(std::move(copy)));
    } else {
        m_mainClass = chosen;
    }
    // A project file that cannot be written keeps the choice for this session.
    m_project->setModified(true);
    m_project->saveFile(false);
}

QString AdmAppRunProfile::unusedProfileName(const QString& wanted) const
{
    const auto taken = [this](const QString& name) {
        for (const auto& other : m_project->runProfiles())
            if (other->getName().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString name = wanted;
    // Numbering starts at 2 and case is ignored: with "Main" and "main (2)" taken, the wanted name
    // "Main" becomes "Main (3)".
    for (int n = 2; taken(name); ++n)
        name = wanted + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    return name;
}

QString AdmAppRunProfile::runTargetName() const
{
    if (!activeCustomCommand().isEmpty())
        return QString();
    if (!m_mainClass.isEmpty())
        return m_mainClass;
    return m_runClass.isEmpty() ? findMainClass() : m_runClass;
}

QString AdmAppRunProfile::findMainClass() const
{
    if (!m_project)
        return QString();
    const QStringList classes = roles().mainClasses->findMainClasses(*m_project);
    return classes.isEmpty() ? m_project->getName() : classes.last();
}

TiXmlElement AdmAppRunProfile::toXml() const
{
    TiXmlElement e = AdmRunProfile::toXml();
    AdmXml::setAttr(&e, "mainclass", m_mainClass);
    AdmXml::setAttr(&e, "mainclassparameter", m_mainClassParameter);
    AdmXml::setAttr(&e, "javaexe", m_javaExe);
    writeCommandAttributes(e, true);
    return e;
}

void AdmAppRunProfile::readXml(const TiXmlElement* e)
{
    AdmRunProfile::readXml(e);
    readTextAttribute(e, "mainclass", m_mainClass);
    readTextAttribute(e, "mainclassparameter", m_mainClassParameter);
    readTextAttribute(e, "javaexe", m_javaExe);
}
