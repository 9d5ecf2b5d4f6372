/*
 * Turns a package name and a chosen source folder into the path of the folder the package becomes.
 * The name field and the folder list both report changes to one method, which checks the name,
 * stores the verdict and writes or clears the read-only path field. That field is where the result
 * is kept: packagePath reads it back instead of working it out again.
 */
#include "projectui/DlgPackage.h"

#include "projectui/ClassSourceGenerator.h"
#include "projectui/PageControls.h"

#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "resources/ResourceIds.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoComboBox.h"

using namespace pagecontrols;

DlgPackage::DlgPackage(QDialog* owner, AdmProject* project)
    : DlgWizardPane(DialogIds::PackagePage, owner)
{
    SetClientSize(300, 200);
    setWindowTitle(LoadResourceString(StringIds::CreateNewPackage));
    setDescription(LoadResourceString(StringIds::NewPackageDescription));
    setHelpTopic(QStringLiteral("CreatePackage.html"));
    label(this, ControlIds::PackageNameLabel, QStringLiteral("Package Name: "), 4, 4, 76, 14);
    m_name = edit(this, ControlIds::PackageName, 80, 4, 214, 14,
                  VemtoDialog::AnchorLeft | VemtoDialog::AnchorTop | VemtoDialog::AnchorRight);
    label(this, ControlIds::PackageSourceLabel, QStringLiteral("Source Folder:"), 4, 20, 76, 14);
    m_source = place(this, new VemtoComboBox(this), ControlIds::PackageSource, 80, 20, 214, 12);
    label(this, ControlIds::PackagePathLabel, QStringLiteral("Package path:"), 4, 36, 76, 14);
    m_path = edit(this, ControlIds::PackagePath, 80, 36, 214, 12);
    m_path->setReadOnly(true);
    // The rows keep the folders' paths, not the folders: one may go while the page is shown.
    if (project)
        for (const auto& source : project->sourceFolders())
            m_source->addItem(source->getPath());
    // Rows are sorted after filling, so the preselected row is the first by path, not the
    // project's first source folder.
    m_source->model()->sort(0);
    m_source->setCurrentIndex(m_source->count() > 0 ? 0 : -1);
    connect(m_name, &QLineEdit::textChanged, this, [this] { OnNameOrFolderChanged(); });
    connect(m_source, &QComboBox::currentIndexChanged, this, [this] { OnNameOrFolderChanged(); });
    // Set after both connections, so this change of text works out the first path and validity;
    // set earlier, the path would stay blank until an edit.
    m_name->setText(QStringLiteral("newPackage"));
}

QString DlgPackage::selectedSourceFolderPath() const
{
    return m_source->currentIndex() < 0 ? QString() : m_source->currentText();
}

QString DlgPackage::packagePath() const
{
    return m_path->text().trimmed();
}

void DlgPackage::OnNameOrFolderChanged()
{
    const QString name = m_name->text();
    const QString folder = selectedSourceFolderPath();
    // Only dotted Java identifiers make a package; anything else would make a folder
    // that no package statement can name (or one outside the source folder).
    m_valid = ClassSourceGenerator::isValidPackageName(name) && !name.contains(QLatin1Char('/'));
    // A valid name without a source folder leaves m_valid true and the path empty, so a caller
    // needs to look at both.
    if (!m_valid || folder.isEmpty()) {
        m_path->clear();
        return;
    }
    // With folder "/work/src", the name "org.demo.util" gives "/work/src/org/demo/util". The
    // replacement works on a copy because it changes the string in place.
    m_path->setText(folder + QLatin1Char('/') + QString(name).replace(QLatin1Char('.'), QLatin1Char('/')));
}
