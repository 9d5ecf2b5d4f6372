#pragma once

#include "shell/kit/DlgWizard1.h"

class AdmCompilerList;
class AdmProject;
class DlgProjectClasspath;
class DlgProjectCompiler;
class DlgProjectGeneral;
class DlgProjectSource;
class DlgProjectTemplate;
class DlgProjectWebServer;
class NewProjectHost;

// The wizard that creates a project from a template: template, General, Source,
// Classpath and JDK pages (and Web Server for a web application); OK writes the folders,
// the template's files and the project file and adds the project to the workspace.
class DlgNewProject : public DlgWizard1
{
    Q_OBJECT
public:
    DlgNewProject(NewProjectHost& host, const QString& templatesFolder, const QString& defaultPath,
                  const AdmCompilerList* jdkProfiles, QWidget* parent = nullptr);

    // On: the project joins the open workspace; off: the open workspace is closed first.
    void setAddToWorkspace(bool on) { m_addToWorkspace = on; }

    void OnNext() override;
    void OnBack() override;
    void OnOK();
    void accept() override;

    DlgProjectTemplate* templatePage() const { return m_template; }
    DlgProjectGeneral* generalPage() const { return m_general; }
    DlgProjectSource* sourcePage() const { return m_source; }
    DlgProjectClasspath* classpathPage() const { return m_classpath; }
    DlgProjectCompiler* compilerPage() const { return m_compiler; }
    DlgProjectWebServer* webServerPage() const { return m_webServer; }
    AdmProject* createdProject() const { return m_created; }

private:
    QString projectFolder() const;

    NewProjectHost& m_host;
    QString m_defaultPath;
    bool m_addToWorkspace = false;
    DlgProjectTemplate* m_template = nullptr;
    DlgProjectGeneral* m_general = nullptr;
    DlgProjectSource* m_source = nullptr;
    DlgProjectClasspath* m_classpath = nullptr;
    DlgProjectCompiler* m_compiler = nullptr;
    DlgProjectWebServer* m_webServer = nullptr;
    AdmProject* m_created = nullptr;
};
