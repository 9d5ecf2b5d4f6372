/*
 * Builds one wizard page in two layouts, one for a new class and one for a new interface. The
 * constructor creates the controls of both, retires those the chosen kind has no use for, and then
 * fills the fields from the target folder. Changing the source folder rebuilds the package list
 * from that folder's tree, while the browse buttons run a package browser and copy an accepted
 * choice back. The getters read the widgets directly, so the page keeps no second copy of the
 * input.
 */
#include "projectui/DlgClassGeneral.h"

#include "projectui/DlgPackageBrowser.h"
#include "projectui/PageControls.h"

#include "project/AdmFolder.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoComboBox.h"

#include <QListWidget>

using namespace pagecontrols;

Q_DECLARE_METATYPE(AdmSource*)

DlgClassGeneral::DlgClassGeneral(QDialog* owner, int kind, AdmFolder* target, PackageManager* manager)
    : DlgWizardPane(DialogIds::ClassGeneral, owner), m_kind(kind), m_manager(manager)
{
    const bool isClass = kind == 1;
    SetClientSize(300, 200);
    setWindowTitle(LoadResourceString(StringIds::PageGeneral));
    setDescription(LoadResourceString(isClass ? StringIds::NewClassDescription : StringIds::NewInterfaceDescription));
    setHelpTopic(isClass ? QStringLiteral("CreateClass.html") : QStringLiteral("CreateInterface.html"));
    const int wide = isClass ? 202 : 162;
    label(this, ControlIds::ClassNameLabel, LoadResourceString(isClass ? StringIds::ClassNameLabel : StringIds::InterfaceNameLabel), 4, 4, 76, 14);
    m_name = edit(this, ControlIds::ClassName, 80, 4, wide, 14);
    label(this, ControlIds::ClassSourceFolderLabel, QStringLiteral("&Source Folder"), 4, 22, 76, 14);
    m_sourceFolder = place(this, new VemtoComboBox(this), ControlIds::ClassSourceFolder, 80, 22, wide, 14);
    label(this, ControlIds::ClassExtendsLabel, QStringLiteral("&Extends"), 4, 40, 76, 14);
    m_superclass = edit(this, ControlIds::ClassSuperclass, 80, 40, 202, 14);
    QPushButton* browseSuper = button(this, ControlIds::ClassBrowseSuperclass, QStringLiteral("..."), 282, 40, 14, 13);
    m_interfaces = place(this, new QListWidget(this), ControlIds::ClassSuperInterfaces, 80, 40, 162, 50);
    m_interfaces->setSortingEnabled(true);
    QPushButton* add = button(this, ControlIds::ClassAddSuperInterface, QStringLiteral("&Add"), 246, 40, 50, 14);
    QPushButton* remove = button(this, ControlIds::ClassRemoveSuperInterface, QStringLiteral("&Remove"), 246, 56, 50, 14);
    // The rows below depend on what stands at row 40: the superclass field ends at 54, so a class
    // continues at 58, and the interface list ends at 90, so an interface continues at 94.
    const int packageRow = isClass ? 58 : 94;
    label(this, ControlIds::ClassPackageLabel, QStringLiteral("Pac&kage"), 4, packageRow, 76, 14);
    m_package = place(this, new VemtoComboBox(this), ControlIds::ClassPackage, 80, packageRow, wide, 14);
    m_package->setEditable(true);
    QPushButton* browsePackage = button(this, ControlIds::ClassBrowsePackage, QStringLiteral("..."), isClass ? 282 : 242, packageRow, 14, 13);
    const int modifierRow = isClass ? 76 : 112;
    label(this, ControlIds::ClassModifiersLabel, QStringLiteral("Modifi&ers"), 4, modifierRow, 76, 14);
    m_public = check(this, ControlIds::ClassPublic, QStringLiteral("&Public"), 80, modifierRow, 60, 14);
    m_public->setChecked(true);
    m_abstract = check(this, ControlIds::ClassAbstract, QStringLiteral("Abs&tract"), 140, 76, 60, 14);
    m_final = check(this, ControlIds::ClassFinal, QStringLiteral("&Final"), 200, 76, 60, 14);
    QLabel* methods = label(this, ControlIds::ClassMethodsLabel, QStringLiteral("&Methods"), 4, 94, 76, 14);
    m_main = check(this, ControlIds::ClassCreateMain, QStringLiteral("Create public &static void main(String[] args)"), 80, 94, 212, 14);
    m_constructors = check(this, ControlIds::ClassCreateConstructors, QStringLiteral("Create con&structors from superclass"), 80, 108, 212, 14);
    connect(browseSuper, &QPushButton::clicked, this, [this] { OnBrowseSuperclass(); });
    connect(browsePackage, &QPushButton::clicked, this, [this] { OnBrowsePackage(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAddSuperInterface(); });
    if (isClass) {
        for (QWidget* w : {static_cast<QWidget*>(m_interfaces), static_cast<QWidget*>(add), static_cast<QWidget*>(remove)})
            retire(w);
    } else {
        for (QWidget* w : {static_cast<QWidget*>(m_superclass), static_cast<QWidget*>(browseSuper), static_cast<QWidget*>(m_abstract),
                           static_cast<QWidget*>(m_final), static_cast<QWidget*>(methods), static_cast<QWidget*>(m_main),
                           static_cast<QWidget*>(m_constructors)})
            retire(w);
    }
    pairLabels(this);
    // At most one of Abstract and Final is ticked.
    connect(m_abstract, &QCheckBox::clicked, this, [this] { m_final->setChecked(false); });
    // The clicked signal comes from the user and not from setChecked, so the two handlers cannot
    // set each other off. With Final ticked, a click on Abstract clears Final and the exchange
    // ends there.
    connect(m_final, &QCheckBox::clicked, this, [this] { m_abstract->setChecked(false); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemoveSuperInterface(); });
    connect(m_sourceFolder, &QComboBox::currentIndexChanged, this, [this] { OnSourceFolderChanged(); });

    if (target) {
        if (AdmProject* project = target->getProject()) {
            // Adding the first item to an empty combo box makes it current and would emit
            // currentIndexChanged, loading the packages of a folder that is about to be replaced.
            // With signals blocked, the single call after the fill does the loading.
            m_sourceFolder->blockSignals(true);
            for (const auto& source : project->sourceFolders())
                m_sourceFolder->addItem(source->getPath(), QVariant::fromValue(source.get()));
            m_sourceFolder->model()->sort(0);
            // Looked up after the sort, since sorting moves the rows. A source folder that is not
            // listed gives index -1, which leaves nothing selected and selectedSourceFolder()
            // null.
            m_sourceFolder->setCurrentIndex(m_sourceFolder->findData(QVariant::fromValue(target->getSourceFolder())));
            m_sourceFolder->blockSignals(false);
        }
        OnSourceFolderChanged();
        m_package->setEditText(target->getRelativePath());
    }
}

AdmSource* DlgClassGeneral::selectedSourceFolder() const
{
    return m_sourceFolder->currentIndex() < 0 ? nullptr : m_sourceFolder->currentData().value<AdmSource*>();
}

void DlgClassGeneral::OnSourceFolderChanged()
{
    // Clearing an editable combo box also empties its text, and adding items may put the first one
    // there, so the typed package is kept aside and restored last.
    const QString typed = m_package->currentText();
    m_package->clear();
    if (AdmSource* source = selectedSourceFolder())
        AddPackagesOf(*source);
    m_package->model()->sort(0);
    m_package->setEditText(typed);
}

// Walks the subfolders depth first, adding a folder before its own subfolders; the folder passed
// in is not added itself. Children that are no folders fail the cast and are skipped. The caller
// sorts the list afterwards.
void DlgClassGeneral::AddPackagesOf(const AdmFolder& folder)
{
    for (const auto& child : folder.children())
        if (auto* sub = dynamic_cast<AdmFolder*>(child.get())) {
            m_package->AddString(sub->getRelativePath());
            AddPackagesOf(*sub);
        }
}

// The selection is returned after Cancel too, so a caller must look at picked before using it. The
// browser gets its manager, mode and selection before OnInitDialog, which is called here by hand
// ahead of execDialog.
QString DlgClassGeneral::browse(int mode, const QString& selection, bool* picked)
{
    DlgPackageBrowser browser(this);
    browser.setPackageManager(m_manager);
    browser.setMode(DlgPackageBrowser::Mode(mode));
    browser.SetSelection(selection);
    browser.OnInitDialog();
    *picked = PromptService::execDialog(&browser) == QDialog::Accepted;
    return browser.GetSelection();
}

void DlgClassGeneral::OnBrowseSuperclass()
{
    bool picked = false;
    const QString name = browse(DlgPackageBrowser::PickClass, m_superclass->text(), &picked);
    if (picked)
        m_superclass->setText(name);
}

void DlgClassGeneral::OnBrowsePackage()
{
    bool picked = false;
    const QString name = browse(DlgPackageBrowser::PickPackage, m_package->currentText(), &picked);
    if (picked)
        m_package->setEditText(name);
}

// Does not go through browse(): the browser is handed the interface list itself as its target, so
// no selection is read back here.
void DlgClassGeneral::OnAddSuperInterface()
{
    DlgPackageBrowser browser(this);
    browser.setPackageManager(m_manager);
    browser.setMode(DlgPackageBrowser::AddInterface);
    browser.setTargetList(m_interfaces);
    browser.OnInitDialog();
    PromptService::execDialog(&browser);
}

void DlgClassGeneral::OnRemoveSuperInterface()
{
    // Deleting the item also takes it out of the list widget. With no current item this deletes
    // null, which does nothing.
    delete m_interfaces->currentItem();
}

void DlgClassGeneral::addSuperInterface(const QString& dottedName)
{
    // Whole names are compared with their case, so this call adds no duplicate: a second
    // java.io.Closeable is dropped, while java.io.closeable would be added.
    if (m_interfaces->findItems(dottedName, Qt::MatchExactly).isEmpty())
        m_interfaces->addItem(dottedName);
}

// The widget sorts its items, so the names come back sorted: adding b.B and then a.A gives a.A,
// b.B.
QStringList DlgClassGeneral::superInterfaces() const
{
    QStringList names;
    for (int i = 0; i < m_interfaces->count(); ++i)
        names << m_interfaces->item(i)->text();
    return names;
}

QString DlgClassGeneral::GetClassName() const { return m_name->text(); }
QString DlgClassGeneral::GetSuperclassName() const { return m_superclass->text(); }
QString DlgClassGeneral::GetPackageName() const { return m_package->currentText(); }
bool DlgClassGeneral::isPublic() const { return m_public->isChecked(); }
// The retired boxes of the interface layout must not count, so this and the getters below answer
// false unless the kind is 1, a class.
bool DlgClassGeneral::isAbstract() const { return m_kind == 1 && m_abstract->isChecked(); }
bool DlgClassGeneral::isFinal() const { return m_kind == 1 && m_final->isChecked(); }
bool DlgClassGeneral::createMain() const { return m_kind == 1 && m_main->isChecked(); }
bool DlgClassGeneral::createConstructors() const { return m_kind == 1 && m_constructors->isChecked(); }
