#pragma once

#include "project/AdmRef.h"
#include "shell/kit/DlgWizard2.h"

class AdmCompilerList;
class AdmProject;
class DlgProjectClasspath;
class DlgProjectCompiler;
class DlgProjectGeneral;
class DlgProjectJavaDoc;
class DlgProjectSource;
class DlgProjectWebServer;
class ProfileDialogsRole;
class ProjectPropertiesHost;
class QTreeWidgetItem;

// The properties of an existing project on the project pages (General, Source, Libraries,
// JDK, Web Server for a web project, Javadoc). Apply and OK write the changes into the
// project and save its file.
class DlgEditProject : public DlgWizard2
{
    Q_OBJECT
public:
    // initialPage: the dialog id of the page shown first (General, Source, JDK or Web Server).
    // profiles: the JDK Profiles and library selection dialogs of the pages' buttons (none:
    // those buttons stay disabled).
    DlgEditProject(AdmProject* project, int initialPage, const AdmCompilerList* jdkProfiles,
                   ProjectPropertiesHost& host, QWidget* parent = nullptr, ProfileDialogsRole* profiles = nullptr);

    void OnApply() override;
    void accept() override;
    void reject() override;

    DlgProjectGeneral* generalPage() const { return m_general; }
    DlgProjectSource* sourcePage() const { return m_source; }
    DlgProjectClasspath* classpathPage() const { return m_classpath; }
    DlgProjectCompiler* compilerPage() const { return m_compiler; }
    DlgProjectWebServer* webServerPage() const { return m_webServer; }
    DlgProjectJavaDoc* javadocPage() const { return m_javadoc; }

private:
    // False when a step stopped the write-back (the message was shown).
    bool apply();
    bool writeBack(AdmProject& project);
    void clearLists();

    // The project goes when the workspace closes under the dialog: OK then writes nothing.
    AdmRef<AdmProject> m_project;
    ProjectPropertiesHost& m_host;
    DlgProjectGeneral* m_general = nullptr;
    DlgProjectSource* m_source = nullptr;
    DlgProjectClasspath* m_classpath = nullptr;
    DlgProjectCompiler* m_compiler = nullptr;
    DlgProjectWebServer* m_webServer = nullptr;
    DlgProjectJavaDoc* m_javadoc = nullptr;
    QTreeWidgetItem* m_generalItem = nullptr;
};
