#pragma once

#include "project/AdmRef.h"
#include "shell/kit/DlgWizard1.h"

#include <functional>

class AdmFolder;
class AdmProject;
class DlgClassGeneral;
class DlgClassInterface;
class PackageManager;

// The wizard that creates a new Java class (kind 1: General and Interface pages) or a new
// Java interface (kind 2: General page alone) in a folder of a project. OK writes the
// source from its template, adds it to the project tree and opens it.
class DlgNewClass : public DlgWizard1
{
    Q_OBJECT
public:
    enum Kind { NewClass = 1, NewInterface = 2 };

    explicit DlgNewClass(QWidget* parent = nullptr);

    void setKind(int kind) { m_kind = kind; }
    // The folder the wizard starts in; another program may delete it while the wizard is
    // shown, the class then still goes to the chosen source folder and package.
    void setTarget(AdmFolder* target);
    // Opens the written file (the application's document opener).
    void setOpenDocument(std::function<void(const QString&)> open) { m_openDocument = std::move(open); }
    // The folder of "class.cft" and "interface.cft" (default: "jTemplates" beside the program).
    void setTemplateFolder(const QString& folder) { m_templateFolder = folder; }
    // Builds the pages; call after kind and target are set.
    void OnInitDialog();
    void OnOK();

    DlgClassGeneral* generalPage() const { return m_general; }
    DlgClassInterface* interfacePage() const { return m_interface; }
    QString writtenPath() const { return m_written; }
    // The code model of the target's project (none without a target).
    PackageManager* packageManager() const;

    void accept() override;

private:
    // Tells the user why nothing is made; the wizard stays open.
    void refuse(const QString& text, QWidget* focus);

    int m_kind = NewClass;
    AdmRef<AdmFolder> m_target;
    AdmRef<AdmProject> m_project;
    DlgClassGeneral* m_general = nullptr;
    DlgClassInterface* m_interface = nullptr;
    std::function<void(const QString&)> m_openDocument;
    QString m_written;
    QString m_templateFolder;
};
