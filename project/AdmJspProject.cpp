#include "project/AdmJspProject.h"

#include "project/AdmJspRunProfile.h"
#include "foundation/PathUtils.h"
#include "project/AdmXml.h"
#include "project/ProjectFileFrame.h"

#include <QDir>

#include <tinyxml.h>

AdmJspProject::AdmJspProject() : m_web(std::make_unique<AdmWeb>(this)) {}

AdmJspProject::~AdmJspProject()
{
    // The workers walk the web folder: they end before it goes.
    releaseProject();
}

QString AdmJspProject::getWebRoot() const
{
    const QString path = m_web->getPath();
    if (!path.isEmpty())
        return path;
    return getProjectFolder() + QStringLiteral("web");
}

void AdmJspProject::setWebRoot(const QString& path)
{
    m_web->setPath(path);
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
    if (path.isEmpty())
        return nullptr;
    return dynamic_cast<AdmFolder*>(m_web->findByPath(path));
}

TiXmlElement AdmJspProject::writeCompileSection() const
{
    TiXmlElement section = makeTargetSection(QStringLiteral("compile_project"));
    TiXmlElement javac("javac");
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
    if (!javac)
        return true;
    readOutputRoot(javac);
    if (auto p = AdmXml::attrIfPresent(javac->FirstChildElement("webpages"), "path"))
        setWebRoot(ResolveStoredPath(getProjectFolder(), *p));
    if (m_web->getPath().isEmpty())
        setWebRoot(getProjectFolder() + QStringLiteral("web"));
    QDir().mkpath(getWebRoot());
    replaceSourceFolders(javac);
    replaceContainers(javac);
    return true;
}

TiXmlElement AdmJspProject::writeServerProfiles() const
{
    if (m_serverSection)
        return *m_serverSection;
    TiXmlElement section = makeTargetSection(QStringLiteral("serverprofiles"));
    TiXmlElement profile("serverprofile");
    if (isExternalServer) {
        profile.SetAttribute("isExt", "1");
        AdmXml::setAttr(&profile, "homepath", externalServerAddress);
    }
    section.InsertEndChild(profile);
    return section;
}

bool AdmJspProject::readServerProfile(const TiXmlElement* section)
{
    m_serverSection.reset(static_cast<TiXmlElement*>(section->Clone()));
    const TiXmlElement* profile = section->FirstChildElement("serverprofile");
    if (AdmXml::attr(profile, "isExt") == QLatin1String("1")) {
        isExternalServer = true;
        if (auto home = AdmXml::attrIfPresent(profile, "homepath"))
            externalServerAddress = *home;
    } else {
        isExternalServer = false;
    }
    return true;
}

void AdmJspProject::createDefaultRunProfile()
{
    auto profile = std::make_unique<AdmJspRunProfile>(this);
    profile->setAutoCreated(true);
    profile->setName(QStringLiteral("Run"));
    profile->setMainClass(getWebRoot());
    profile->setMainClassParameter(QStringLiteral("index.jsp"));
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
