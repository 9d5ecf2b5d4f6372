#pragma once

#include "project/AdmProject.h"
#include "project/AdmWeb.h"

// A web application project with JSP pages (type 2): a web folder with WEB-INF.
class AdmJspProject : public AdmProject {
public:
    explicit AdmJspProject(const ProjectRoles& roles = ProjectRoles::quiet());
    ~AdmJspProject() override;

    int getProjectType() const override { return 2; }
    void createDefaultRunProfile() override;
    std::unique_ptr<AdmRunProfile> createRunProfile() override;
    bool ownsProfileKind(const AdmRunProfile& profile) const override;
    AdmWeb* webFolder() const override { return m_web.get(); }
    // The web folder's path, or the project folder + "web" while it is unset.
    QString getWebRoot() const override;
    void setWebRoot(const QString& path);
    QString getClassesDir() const override;
    QString getLibDir() const override;
    AdmFolder* findWebFolder(const QString& path) const;

    TiXmlElement writeCompileSection() const override;
    bool readCompileSection(const TiXmlElement* section) override;
    TiXmlElement writeServerProfiles() const override;
    bool readServerProfile(const TiXmlElement* section) override;

    // The page the next web run opens, relative to the web folder ("./" and the rest); empty
    // for a run of the whole application.
    void setPageToRun(const QString& relativePath) { m_pageToRun = relativePath; }
    QString pageToRun() const { return m_pageToRun; }

    bool isExternalServer = false;
    QString externalServerAddress;

private:
    std::unique_ptr<AdmWeb> m_web;
    QString m_pageToRun;
    // The server profile belongs to the server subsystem; until it takes the section, it is kept as read.
    std::unique_ptr<TiXmlElement> m_serverSection;
};
