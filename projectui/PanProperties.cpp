/*
 * Fills a property grid with rows for one subject at a time: a node of the project model if one is
 * selected, otherwise the current document, otherwise a placeholder label. ShowProperties is the
 * central step: it empties the grid, picks a row builder by the node's dynamic type and then
 * reveals the grid. Rows are snapshots of model and disk state, so a change becomes visible only
 * after another ShowProperties. Edits come back through OnValueChanged, which renames on disk by
 * way of the model and rebuilds the rows on success. Selected object and document are both weakly
 * tracked, and showing a document drops the object.
 */
#include "projectui/PanProperties.h"

#include "projectui/NewNameCheck.h"
#include "projectui/PaneHelpKey.h"
#include "shell/kit/PropertyGrid.h"

#include "foundation/PathUtils.h"
#include "project/AdmClasspath.h"
#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmFileType.h"
#include "project/AdmFileTypes.h"
#include "project/AdmJspProject.h"
#include "project/AdmServer.h"
#include "project/AdmLibrary.h"
#include "project/AdmOutput.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWeb.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/ShellDocument.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QStackedLayout>

namespace {

// Serves as the category key as well as its caption: rows name their category by this text, so
// builders can return to it after opening other categories.
const QString General = QStringLiteral("General");
const QString NotAvailable = QStringLiteral("Not available.");
const QString FileDescription = QStringLiteral("Specifies the general information of the file.");

QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Looks the extension up among the configured file types, and only when the settings singleton
// already exists. Without a match the extension itself is used, so an unregistered ".abc" gives
// ".abc file", while a name without an extension gives "Not available.".
QString fileTypeText(const QString& path)
{
    const QString ext = GetFileExtension(path);
    if (CGlobalSetting::hasInstance())
        if (AdmFileType* type = CGlobalSetting::getInstance()->fileTypes().findByFileName(ext))
            return type->getName();
    return ext.isEmpty() ? NotAvailable : ext + QStringLiteral(" file");
}

} // namespace

PanProperties::PanProperties(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanProperties"));
    m_grid = new PropertyGrid(this);
    // The grid stays disabled until the first subject is shown; both show methods enable it.
    m_grid->setEnabled(false);
    m_placeholder = new QLabel(QStringLiteral("(No Property Available)"), this);
    m_placeholder->setObjectName(QString::number(ControlIds::PropertiesPlaceholder));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setFrameShape(QFrame::Box);
    QFont bold = m_placeholder->font();
    bold.setPixelSize(14);
    bold.setWeight(QFont::Bold);
    m_placeholder->setFont(bold);
    // The white Window colour set below is painted only because the label fills its own
    // background.
    m_placeholder->setAutoFillBackground(true);
    QPalette pal = m_placeholder->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_placeholder->setPalette(pal);
    auto* layout = new QStackedLayout(this);
    // StackAll leaves the visibility of both widgets to showGrid. With the default mode the layout
    // itself would show just its current widget and compete with those calls.
    layout->setStackingMode(QStackedLayout::StackAll);
    layout->addWidget(m_grid);
    layout->addWidget(m_placeholder);
    showGrid(false);
    connect(m_grid, &PropertyGrid::valueChanged, this, &PanProperties::OnValueChanged);
}

// Keeps grid and placeholder mutually exclusive; they occupy the same area, so switching one
// without the other would leave them overlapping or the pane blank.
void PanProperties::showGrid(bool on)
{
    m_grid->setVisible(on);
    m_placeholder->setVisible(!on);
}

bool PanProperties::placeholderShown() const
{
    // Asks isHidden rather than isVisible, so the answer reflects the last showGrid call even
    // while the pane itself is not on screen.
    return !m_placeholder->isHidden();
}

bool PanProperties::event(QEvent* event)
{
    // Help is tried before the base class, and an answered key goes no further.
    if (HandlePaneHelpKey(event, QStringLiteral("Properties.html")))
        return true;
    return QWidget::event(event);
}

// Rebuilds the rows after the base class has handled the resize, so facts such as file size and
// existence are also read anew here.
void PanProperties::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ShowProperties();
}

void PanProperties::dropGoneObject()
{
    // Nothing is redrawn while the object lives. Once it has expired, the reference is reset first
    // so that ShowProperties takes its no-object branch and falls back to the document or the
    // placeholder.
    if (m_object.expired()) {
        m_object.reset();
        ShowProperties();
    }
}

// Rebuilds the pane from the current object or document. The setters only store a pointer, so a
// caller that changes the selection has to call this afterwards to see it.
void PanProperties::ShowProperties()
{
    m_grid->clear();
    if (!m_object) {
        if (m_document) {
            ShowDocumentProperties(m_document);
            return;
        }
        showGrid(false);
        return;
    }
    m_grid->setEnabled(true);
    // The first matching cast wins, so narrower types must stand before broader ones: the source
    // folder is tested ahead of the general folder and gets its own rows, which offer no rename.
    if (auto* workspace = dynamic_cast<AdmWorkspace*>(m_object.get()))
        addWorkspaceRows(workspace);
    else if (auto* project = dynamic_cast<AdmProject*>(m_object.get()))
        addProjectRows(project);
    else if (auto* source = dynamic_cast<AdmSource*>(m_object.get()))
        addSourceRows(source);
    else if (auto* folder = dynamic_cast<AdmFolder*>(m_object.get()))
        addFolderRows(folder);
    else if (auto* entry = dynamic_cast<AdmClasspath*>(m_object.get()))
        addClasspathRows(entry);
    else if (auto* file = dynamic_cast<AdmFile*>(m_object.get()))
        addFileRows(file);
    else {
        // A node type without a row builder shows the placeholder, although the object stays
        // selected.
        showGrid(false);
        return;
    }
    m_grid->expandAll();
    showGrid(true);
}

void PanProperties::addWorkspaceRows(AdmWorkspace* workspace)
{
    m_grid->addCategory(General, QStringLiteral("Specifies the general information of the workspace."));
    // An untitled workspace gets the bare category, with no name row and so nothing to rename.
    if (workspace->isUntitled())
        return;
    // The closing false makes this row editable. Rows that omit the argument, like the path below,
    // are display only. The caption is also the key that OnValueChanged compares, so both must
    // change together.
    m_grid->addRow(General, QStringLiteral("Workspace Name"), workspace->getName(), QStringLiteral("Specifies the name of the workspace."), false);
    m_grid->addRow(General, QStringLiteral("Workspace Path"), workspace->getPath(), QStringLiteral("Specifies the path of the workspace."));
    // A workspace whose file is not on disk reads "No" here, whatever its modified flag says.
    m_grid->addRow(General, QStringLiteral("Modified"), yesNo(QFileInfo::exists(workspace->getPath()) && workspace->isModified()),
                   QStringLiteral("Specifies if the workspace has been modified."));
}

// Adds the rows in two tiers: name, path, type and validity appear for each project, while output
// paths, sources, libraries, modified state and server need a loaded one. A broken project
// therefore shows four rows.
void PanProperties::addProjectRows(AdmProject* project)
{
    m_grid->addCategory(General, QStringLiteral("Specifies the general information of the project."));
    // 1 and 2 have their own labels; any other value is shown as a Java application.
    const int type = project->getProjectType();
    m_grid->addRow(General, QStringLiteral("Project Name"), project->getName(), QStringLiteral("Specifies the name of the project."));
    m_grid->addRow(General, QStringLiteral("Project Path"), project->getPath(), QStringLiteral("Specifies the path of the project."));
    m_grid->addRow(General, QStringLiteral("Project Type"),
                   type == 1 ? QStringLiteral("Applet Application") : type == 2 ? QStringLiteral("Web Application") : QStringLiteral("Java Application"),
                   QStringLiteral("Specifies the type of the project."));
    if (project->loaded) {
        m_grid->addRow(General, QStringLiteral("Output Path for Classes"), project->getClassesDir(), QStringLiteral("Specifies the output class path of the project."));
        m_grid->addRow(General, QStringLiteral("Output Path for JARs"), project->getLibDir(), QStringLiteral("Specifies the jar file output path of the project."));
        // A project may have no compiler, in which case the row stays with an empty value.
        m_grid->addRow(General, QStringLiteral("JDK Profile"), project->getCompiler() ? project->getCompiler()->getName() : QString(),
                       QStringLiteral("Specifies the JDK Profile of the project."));
        const QString sources = QStringLiteral("Source");
        m_grid->addCategory(sources, QStringLiteral("Specifies the source folders of the project."));
        // Incremented before use, so the first source folder is labelled "Source Path 1 :".
        int n = 0;
        for (const auto& s : project->sourceFolders())
            m_grid->addRow(sources, QStringLiteral("Source Path %1 :").arg(++n), s->getPath(), QStringLiteral("Specifies the path of the source folder."));
        // The category is left out when there are no containers, while "Source" is added even if
        // it stays empty.
        if (project->containers().size() > 0) {
            const QString libraries = QStringLiteral("Libraries");
            const QString description = QStringLiteral("Specifies the classpath of the project.");
            m_grid->addCategory(libraries, QStringLiteral("Specifies the classpaths of the project."));
            n = 0;
            for (AdmLibraryContainer* c : project->containers().items()) {
                // Libraries and classpath entries share one counter, so the number is the position
                // in the container list: a library followed by a classpath gives "Library 1 :" and
                // "Classpath 2 :".
                ++n;
                if (auto* library = dynamic_cast<AdmLibrary*>(c))
                    m_grid->addRow(libraries, QStringLiteral("Library %1 :").arg(n), library->getName(), description);
                else if (auto* entry = dynamic_cast<AdmClasspath*>(c))
                    m_grid->addRow(libraries, QStringLiteral("Classpath %1 :").arg(n), entry->getPath(), description);
                else
                    m_grid->addRow(libraries, QString(), QString(), description);
            }
        }
    }
    // Goes back to the General category after the others were filled; the row lands there by
    // category name, not by call order.
    m_grid->addRow(General, QStringLiteral("Validity"), project->loaded ? QStringLiteral("Valid") : QStringLiteral("Broken"),
                   QStringLiteral("Specifies the validity of the project"));
    if (project->loaded) {
        m_grid->addRow(General, QStringLiteral("Modified"), yesNo(QFileInfo::exists(project->getPath()) && project->isModified()),
                       QStringLiteral("Specifies if the project has been modified."));
        if (auto* web = dynamic_cast<AdmJspProject*>(project)) {
            AdmServer* server = web->getServer();
            // The external flag outranks a configured server, and "(NULL)" means that neither is
            // set.
            const QString profile = web->isExternalServer ? QStringLiteral("External Server")
                                    : server             ? server->getName()
                                                         : QStringLiteral("(NULL)");
            m_grid->addRow(General, QStringLiteral("Server Profile"), profile, QStringLiteral("Specifies the Server Profile of the web project."));
        }
    }
}

void PanProperties::addSourceRows(AdmSource* source)
{
    m_grid->addCategory(General, QStringLiteral("Specifies the general information of the source folder."));
    m_grid->addRow(General, QStringLiteral("Source Path"), source->getPath(), QStringLiteral("Specifies the path of the source folder."));
    // The path must be an existing directory; a plain file of that name counts as invalid.
    m_grid->addRow(General, QStringLiteral("Validity"), QFileInfo(source->getPath()).isDir() ? QStringLiteral("Valid") : QStringLiteral("Invalid"),
                   QStringLiteral("Specifies the validity of the source folder."));
}

void PanProperties::addFolderRows(AdmFolder* folder)
{
    m_grid->addCategory(General, QStringLiteral("Specifies the general information of the folder."));
    // Output and web roots, and folders lying inside the output, get a locked name row. Other
    // folders can be renamed through it.
    const bool fixed = dynamic_cast<AdmOutput*>(folder) || dynamic_cast<AdmWeb*>(folder) || folder->getKind() == AdmFolder::InOutput;
    m_grid->addRow(General, QStringLiteral("Folder Name"), folder->getFileName(), QStringLiteral("Specifies the name of the folder."), fixed);
    m_grid->addRow(General, QStringLiteral("Folder Path"), folder->getPath(), QStringLiteral("Specifies the path of the folder."));
}

void PanProperties::addClasspathRows(AdmClasspath* entry)
{
    m_grid->addCategory(General, QStringLiteral("Specifies the general information of the classpath."));
    m_grid->addRow(General, QStringLiteral("Classpath"), entry->getPath(), QStringLiteral("Specifies the classpath of the project."));
    // Mere existence is enough here, since a classpath entry may be a directory or an archive
    // file.
    m_grid->addRow(General, QStringLiteral("Validity"), QFileInfo::exists(entry->getPath()) ? QStringLiteral("Valid") : QStringLiteral("Broken"),
                   QStringLiteral("Specifies the classpath validity of the project."));
}

// Adds the disk facts shared by model files and editor documents. The caller decides availability,
// because it can be false for a file that exists; the type comes from the path alone and is shown
// either way.
void PanProperties::addFileFacts(const QString& path, bool available)
{
    const QFileInfo info(path);
    m_grid->addRow(General, QStringLiteral("File Type"), fileTypeText(path), QStringLiteral("Specifies the name of the file."));
    m_grid->addRow(General, QStringLiteral("Last Modified Time"),
                   available ? info.lastModified().toString(QStringLiteral("dd-MM-yy HH:mm:ss")) : NotAvailable,
                   QStringLiteral("Specifies the data and time the file was last modified."));
    m_grid->addRow(General, QStringLiteral("Size"), available ? QString::number(info.size()) + QStringLiteral(" bytes") : NotAvailable,
                   QStringLiteral("Specifies the size of the file in bytes."));
}

void PanProperties::addFileRows(AdmFile* file)
{
    m_grid->addCategory(General, FileDescription);
    const QString path = file->getPath();
    const bool exists = QFileInfo::exists(path);
    // A file of kind Outside is treated like a missing one for renaming and disk facts: its name
    // is locked, and time and size read "Not available." even if it exists.
    const bool outside = file->getKind() == AdmFile::Outside;
    m_grid->addRow(General, QStringLiteral("File Name"), file->getFileName(), QStringLiteral("Specifies the name of the file."), !exists || outside);
    m_grid->addRow(General, QStringLiteral("File Path"), path, QStringLiteral("Specifies the path of the file."));
    addFileFacts(path, exists && !outside);
    m_grid->addRow(General, QStringLiteral("Modified"), yesNo(exists && file->isModified()), QStringLiteral("Specifies if the file has been modified."));
    AdmProject* project = file->getProject();
    // A file may have no project, and a project no workspace; both cases end as "No" in the Active
    // row.
    AdmWorkspace* workspace = project ? project->getWorkspace() : nullptr;
    m_grid->addRow(General, QStringLiteral("Active"), yesNo(workspace && workspace->getActiveProject() == project),
                   QStringLiteral("Specifies if the file is under active project."));
}

void PanProperties::ShowDocumentProperties(ShellDocument* document)
{
    // Needed for callers that come here directly; ShowProperties has already emptied the grid.
    m_grid->clear();
    m_grid->setEnabled(true);
    m_grid->addCategory(General, FileDescription);
    // With a null document the grid still appears, holding only the empty category.
    if (document) {
        const QString path = document->path();
        // An empty path is a document never saved, and a path that no longer exists is treated the
        // same way: the name becomes the untitled text and the disk facts are unavailable.
        const bool saved = !path.isEmpty() && QFileInfo::exists(path);
        m_grid->addRow(General, QStringLiteral("File Name"), saved ? GetFileName(path) : QStringLiteral("Untitled  (file not save)"),
                       QStringLiteral("Specifies the name of the file."), !saved);
        m_grid->addRow(General, QStringLiteral("File Path"), path, QStringLiteral("Specifies the path of the file."));
        addFileFacts(path, saved);
        m_grid->addRow(General, QStringLiteral("Modified"), yesNo(document->isModified()), QStringLiteral("Specifies if the file has been modified."));
    }
    m_grid->expandAll();
    // Document and object are switched together, which is what makes showsDocument true for this
    // document afterwards.
    m_document = document;
    m_object.reset();
    showGrid(true);
}

// Renames a file or folder within its own directory and returns whether the node now has the
// requested name. A refused name, a node that is no AdmCustomFile, an occupied target or a failed
// move gives false. The link test complements the existence test: exists() follows links, so a
// dangling link would otherwise look like a free name.
bool PanProperties::renameNode(AdmBase* object, const QString& newName)
{
    if (!IsAcceptableNewName(newName))
        return false;
    auto* node = dynamic_cast<AdmCustomFile*>(object);
    if (!node)
        return false;
    // Adds the separator only if it is absent, so "/a/b" and "/a/b/" with the new name "c.txt"
    // both give "/a/b/c.txt".
    QString folder = GetFolderOfPath(node->getPath());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString target = folder + newName;
    // Must come before the existence test: an unchanged name points at the node's own file, which
    // would be taken for a conflict.
    if (target == node->getPath())
        return true;
    // A folder rename must never replace what stands under the new name.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return false;
    return node->moveTo(target);
}

// Handles an edited row. Object type and caption must both match, and the matching branch sets its
// error text before trying, so that a failure at a later step is reported with the right message.
void PanProperties::OnValueChanged(const QString& caption, const QString& newValue)
{
    // Edits made while only a document is shown have no node to act on and are ignored.
    if (!m_object)
        return;
    QString error;
    bool ok = false;
    if (auto* workspace = dynamic_cast<AdmWorkspace*>(m_object.get()); workspace && caption == QLatin1String("Workspace Name")) {
        error = QStringLiteral("Error: Cannot rename workspace");
        if (IsAcceptableNewName(newValue)) {
            // The row holds the name without its extension, so entering "Demo" aims at a file
            // "Demo.cws". An existing target is refused rather than overwritten.
            const QString target = GetFolderOfPath(workspace->getPath()) + newValue + QStringLiteral(".cws");
            ok = !QFileInfo::exists(target) && workspace->renameWorkspace(target);
        }
    } else if (dynamic_cast<AdmFolder*>(m_object.get()) && caption == QLatin1String("Folder Name")) {
        error = QStringLiteral("Error: Cannot rename Folder");
        ok = renameNode(m_object.get(), newValue);
    } else if (dynamic_cast<AdmFile*>(m_object.get()) && caption == QLatin1String("File Name")) {
        error = QStringLiteral("Error: Cannot rename file");
        ok = renameNode(m_object.get(), newValue);
    } else {
        // Edits of other rows end quietly, with no rename and no message.
        return;
    }
    if (ok)
        ShowProperties();
    else
        PromptService::messageBox(error, PromptService::MB_OK | PromptService::MB_ICONERROR);
}
