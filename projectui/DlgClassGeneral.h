#pragma once

#include "shell/kit/DlgWizardPane.h"

class AdmFolder;
class AdmSource;
class PackageManager;
class QCheckBox;
class QLineEdit;
class QListWidget;
class VemtoComboBox;

// First page of the new class and new interface wizard: name, source folder, package,
// superclass or super-interfaces, modifiers and the methods to generate.
class DlgClassGeneral : public DlgWizardPane
{
    Q_OBJECT
public:
    // manager: the package manager of the target's project, which the browse buttons show.
    // The target only fills the page's fields.
    DlgClassGeneral(QDialog* owner, int kind, AdmFolder* target, PackageManager* manager = nullptr);

    QString GetClassName() const;
    QString GetSuperclassName() const;
    QString GetPackageName() const;
    AdmSource* selectedSourceFolder() const;
    bool isPublic() const;
    bool isAbstract() const;
    bool isFinal() const;
    bool createMain() const;
    bool createConstructors() const;
    // The dotted names of the super-interfaces listed for a new interface, in list order.
    QStringList superInterfaces() const;
    void addSuperInterface(const QString& dottedName);

    void OnSourceFolderChanged();
    void OnRemoveSuperInterface();
    void OnBrowseSuperclass();
    void OnBrowsePackage();
    void OnAddSuperInterface();

private:
    void AddPackagesOf(const AdmFolder& folder);
    // Runs the package browser in a mode on a preselection; its selection, picked: OK.
    QString browse(int mode, const QString& selection, bool* picked);

    int m_kind;
    PackageManager* m_manager;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_superclass = nullptr;
    VemtoComboBox* m_sourceFolder = nullptr;
    VemtoComboBox* m_package = nullptr;
    QListWidget* m_interfaces = nullptr;
    QCheckBox* m_public = nullptr;
    QCheckBox* m_abstract = nullptr;
    QCheckBox* m_final = nullptr;
    QCheckBox* m_main = nullptr;
    QCheckBox* m_constructors = nullptr;
};
