#pragma once

#include <QString>

#include <functional>
#include <vector>

class ProfileDialogsRole;
class AdmCompilerList;
class AdmFile;
class AdmProcessLauncher;
class AdmFolder;
class AdmProject;
class PanProjectManager;
class QWidget;

// The project wizards as the main frame and the project manager open them.
namespace projectui {

// The new class (kind 1) or new interface (kind 2) wizard on a folder of a project; the
// written file is opened with openDocument. The class templates are read from templateFolder
// (empty: the executable's jTemplates folder). The written path (empty when none).
QString RunNewClassWizard(QWidget* parent, AdmFolder* target, int kind, const std::function<void(const QString&)>& openDocument,
                          const QString& templateFolder = QString());

// The new package wizard on a project; a project without source folders is refused with
// a message. The folder made (empty when none).
QString RunNewPackageWizard(QWidget* parent, AdmProject* project);

// The properties dialog of a project on a page (a dialog id; the General page when it is
// none of the others); the pane's tree follows the changes; profiles opens the profile dialogs
// of the pages' buttons. True when closed with OK.
bool RunProjectProperties(QWidget* parent, AdmProject* project, int initialPage, PanProjectManager* pane,
                          const AdmCompilerList* jdkProfiles, ProfileDialogsRole* profiles = nullptr);

// Compile File of a file that nodes of several projects hold: the project list chooses whose
// settings compile it. False (nothing shown) when the nodes name fewer than two projects.
bool RunProjectListCompile(QWidget* parent, const std::vector<AdmFile*>& nodes, AdmProcessLauncher* launcher);

// The folder a command without a selected node works in: the project's first source folder.
AdmFolder* DefaultTargetFolder(AdmProject* project);

} // namespace projectui
