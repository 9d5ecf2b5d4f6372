/*
 * Runs the wizard that writes a new class or interface from a template. The kind and the target
 * must be set before OnInitDialog, which builds the pages from them. OnOK gathers the pages'
 * values into one request, lets ClassSourceGenerator write the file and decides by the outcome
 * whether the wizard stays open. A written file is added to the chosen source folder and passed to
 * the document opener.
 */
#include "projectui/DlgNewClass.h"

#include "projectui/ClassSourceGenerator.h"
#include "projectui/DlgClassGeneral.h"
#include "projectui/DlgClassInterface.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "foundation/PathUtils.h"
#include "project/AdmFolder.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Why the wizard cannot make the file; it stays open with what the user typed.
const char* const NameMissing = "Enter the name of the %1.";
// The first place takes the typed name, the second "class" or "interface".
const char* const NameNotValid = "Error: \"%1\" is not a valid %2 name.";
const char* const FolderMissing = "Choose the source folder of the %1.";
const char* const TemplateMissing = "Cannot find the template %1.";

} // namespace

DlgNewClass::DlgNewClass(QWidget* parent)
    : DlgWizard1(parent)
{
}

// The project is kept apart from the folder, so packageManager can still find it after the folder
// is gone.
void DlgNewClass::setTarget(AdmFolder* target)
{
    m_target = AdmRef<AdmFolder>(target);
    m_project = AdmRef<AdmProject>(target ? target->getProject() : nullptr);
}

// Null without a target, after the project is gone, or when its package manager is not an
// AdmPackageManagerBinding.
PackageManager* DlgNewClass::packageManager() const
{
    AdmProject* project = m_project.get();
    if (!project)
        return nullptr;
    if (auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project->packageManager()))
        return &binding->codeModel();
    return nullptr;
}

// The interface page exists only for a class. For an interface m_interface stays null, and OnOK
// uses that to choose where the interfaces come from.
void DlgNewClass::OnInitDialog()
{
    SetClientSize(300, 200);
    m_general = new DlgClassGeneral(this, m_kind, m_target.get(), packageManager());
    AddPage(m_general);
    if (m_kind == NewClass) {
        m_interface = new DlgClassInterface(this, packageManager());
        AddPage(m_interface);
    }
    ShowCurrentPage();
    const bool isClass = m_kind == NewClass;
    setHelpTopic(isClass ? QStringLiteral("CreateClass.html") : QStringLiteral("CreateInterface.html"));
    setWindowTitle(LoadResourceString(isClass ? StringIds::NewClassCaption : StringIds::NewInterfaceCaption));
}

// Sends each way of accepting the dialog through the checks of OnOK, which closes it with the
// qualified QDialog::accept to avoid coming back here.
void DlgNewClass::accept()
{
    OnOK();
}

// The focus widget may be null, as findChild gives null when no control has that object name.
void DlgNewClass::refuse(const QString& text, QWidget* focus)
{
    PromptService::messageBox(text, PromptService::MB_ICONERROR);
    if (focus)
        focus->setFocus();
}

void DlgNewClass::OnOK()
{
    const QString kindName = m_kind == NewClass ? QStringLiteral("class") : QStringLiteral("interface");
    // Controls are found by object name, which is their control id written as a number.
    auto* nameEdit = m_general->findChild<QLineEdit*>(QString::number(ControlIds::ClassName));
    if (m_general->GetClassName().isEmpty())
        return refuse(QString::fromLatin1(NameMissing).arg(kindName), nameEdit);
    if (!m_general->selectedSourceFolder())
        return refuse(QString::fromLatin1(FolderMissing).arg(kindName), m_general->findChild<QWidget*>(QString::number(ControlIds::ClassSourceFolder)));
    ClassSourceGenerator::Request request;
    request.kind = m_kind == NewClass ? ClassSourceGenerator::Kind::Class : ClassSourceGenerator::Kind::Interface;
    request.name = m_general->GetClassName();
    AdmSource* folder = m_general->selectedSourceFolder();
    request.sourceDirectory = folder ? folder->getPath() : QString();
    request.packageName = m_general->GetPackageName();
    request.superclass = m_general->GetSuperclassName();
    request.isPublic = m_general->isPublic();
    request.isAbstract = m_general->isAbstract();
    request.isFinal = m_general->isFinal();
    request.createMain = m_general->createMain();
    request.createConstructors = m_general->createConstructors();
    if (m_interface) {
        request.interfaces = m_interface->GetSelectedInterfaces();
        request.createInheritedAbstract = m_interface->createInheritedAbstract();
    } else {
        request.interfaces = m_general->superInterfaces();
    }
    const QString templates = m_templateFolder.isEmpty() ? GetProgramFolder() + QStringLiteral("/jTemplates") : m_templateFolder;
    ClassSourceGenerator generator(templates, packageManager());
    // Called with a question before an existing file is replaced; any answer but Yes counts as a
    // refusal.
    generator.setConfirmOverwrite([](const QString& question) {
        return PromptService::messageBox(question, PromptService::MB_YESNO | PromptService::MB_ICONQUESTION) == PromptService::IDYES;
    });
    QString path, error;
    switch (generator.generate(request, &path, &error)) {
    case ClassSourceGenerator::Outcome::InvalidPackage:
        PromptService::messageBox(LoadResourceString(StringIds::PackageNameNotValid), PromptService::MB_ICONERROR);
        return; // the wizard stays for a corrected name
    case ClassSourceGenerator::Outcome::InvalidName:
        // The two-argument arg fills both places in one pass, so a "%2" typed in the name is not
        // taken for a place.
        return refuse(QString::fromLatin1(NameNotValid).arg(request.name, kindName), nameEdit);
    case ClassSourceGenerator::Outcome::NoTemplate:
        return refuse(QString::fromLatin1(TemplateMissing).arg(error), nullptr);
    case ClassSourceGenerator::Outcome::Declined:
        return;
    // Unlike the refusals above, this leaves the switch and closes the wizard after the message;
    // writtenPath is not set.
    case ClassSourceGenerator::Outcome::Failed:
        PromptService::messageBox(error, PromptService::MB_ICONERROR);
        break;
    case ClassSourceGenerator::Outcome::Written:
        m_written = path;
        if (folder)
            AddProjectNodeForFile(folder, path);
        // The opener is optional, and calling an empty std::function would throw.
        if (m_openDocument)
            m_openDocument(path);
        break;
    default:
        break;
    }
    QDialog::accept();
}
