/*
 * Builds the context menu for a selection of model nodes as plain data: a list of command ids and
 * labels, with id 0 as separator. entriesFor is the way in; it checks that the nodes share one
 * dynamic type and then hands over to the builder for that type. Most builders return a fixed
 * list, while those for projects, folders and files also look at load state, kind or extension.
 * Nothing here runs a command or checks whether one can currently be carried out.
 */
#include "projectui/ProjectContextMenu.h"

#include "foundation/PathUtils.h"
#include "project/AdmAptProject.h"
#include "project/AdmClasspath.h"
#include "project/AdmFile.h"
#include "project/AdmGroup.h"
#include "project/AdmLibrary.h"
#include "project/AdmOutput.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWeb.h"
#include "project/AdmWorkspace.h"
#include "resources/ResourceIds.h"

#include <typeinfo>

using namespace ProjectUiIds;

namespace ProjectContextMenu {

namespace {

const Entry Sep{ 0, QString() };

Entry e(int id, const char* text)
{
    return { id, QString::fromUtf8(text) };
}

QList<Entry> workspaceMenu()
{
    return { e(ID_PM_ADD_NEW_PROJECT, "Add New Project"), e(ID_PM_ADD_EXISTING_PROJECT, "Add Existing Project"), Sep,
             e(ID_PM_SAVE_WORKSPACE, "Save "), e(ID_PM_SAVE_WORKSPACE_AS, "Save As"), Sep,
             e(ID_PM_REFRESH, "Refresh"), e(ID_PM_CLOSE_WORKSPACE, "Close "), Sep,
             e(ID_PM_CLEAR_DEPENDENCY, "Clear Projects Dependency") };
}

QList<Entry> projectMenu(const AdmProject* project)
{
    // A project that failed to load has nothing to build or save, so removal is the only entry.
    if (!project->loaded)
        return { e(ID_PM_REMOVE_PROJECT, "Remove from Workspace") };
    return { e(ID_PM_NEW_CLASS, "Create New Class"), e(ID_PM_NEW_INTERFACE, "Create New Interface"), e(ID_PM_NEW_PACKAGE, "Create New Package"), Sep,
             e(ID_PM_BUILD_PROJECT, "Build Project"), e(ID_PM_RUN, "Run"), e(ID_PM_DEBUG_RUN, "Debug Run"),
             e(ID_PM_GENERATE_ANT_SCRIPT, "Generate Ant Script"), e(ID_PM_GENERATE_JAVADOC, "Generate Javadoc"), Sep,
             e(ID_PM_SET_ACTIVE, "Set as Active"), Sep,
             e(ID_PM_SAVE_PROJECT, "Save "), e(ID_PM_SAVE_PROJECT_AS, "Save As"), e(ID_PM_REMOVE_PROJECT, "Remove from Workspace"), Sep,
             e(ID_PM_SHOW_PACKAGE_VIEW, "Show Package View"), Sep,
             e(ID_PM_DEPENDENCY, "Dependency"), e(ID_PM_PROJECT_PROPERTIES, "Properties") };
}

QList<Entry> sourceMenu()
{
    return { e(ID_PM_COMPILE, "Compile"), Sep,
             e(ID_PM_NEW_FOLDER, "Create New Folder"), e(ID_PM_NEW_FILE, "Create New File"), e(ID_PM_NEW_CLASS, "Create New Class"),
             e(ID_PM_NEW_INTERFACE, "Create New Interface"), Sep,
             e(ID_PM_IMPORT_FOLDER, "Import Folder"), e(ID_PM_IMPORT_FILES, "Import Files"), Sep,
             e(ID_PM_PASTE, "Paste"), e(ID_PM_DELETE, "Delete"), e(ID_PM_EXCLUDE, "Exclude"), Sep,
             e(ID_PM_SHOW_PACKAGE_VIEW, "Show Package View") };
}

QList<Entry> rootFolderMenu()
{
    return { e(ID_PM_NEW_FOLDER, "Create New Folder"), e(ID_PM_NEW_FILE, "Create New File"), Sep,
             e(ID_PM_IMPORT_FOLDER, "Import Folder"), e(ID_PM_IMPORT_FILES, "Import Files"), Sep,
             e(ID_PM_PASTE, "Paste") };
}

QList<Entry> folderMenu(const AdmFolder* folder)
{
    // Folders under a source root gain two entries, one for interfaces and one for the package
    // view; elsewhere the rest of the menu is the same.
    const bool inSource = folder->getKind() == AdmFolder::InSource;
    QList<Entry> m{ e(ID_PM_NEW_FOLDER, "Create New Folder"), e(ID_PM_NEW_FILE, "Create New File") };
    if (inSource)
        m << e(ID_PM_NEW_INTERFACE, "Create New Interface");
    m << Sep << e(ID_PM_IMPORT_FOLDER, "Import Folder") << e(ID_PM_IMPORT_FILES, "Import Files") << Sep
      << e(ID_PM_COPY, "Copy") << e(ID_PM_CUT, "Cut") << e(ID_PM_PASTE, "Paste") << e(ID_PM_DELETE, "Delete") << e(ID_PM_RENAME, "Rename") << Sep
      << e(ID_PM_EXPLORE, "Explore") << e(ID_PM_COPY_PATH, "Copy Path");
    if (inSource)
        m << Sep << e(ID_PM_SHOW_PACKAGE_VIEW, "Show Package View");
    return m;
}

// Requires a non-empty selection made up of AdmFile nodes, because the casts below are unchecked.
// entriesFor guarantees this by its type comparison. The menu is assembled from optional blocks
// that bring their own trailing separator, so it never begins with one.
QList<Entry> fileMenu(const QList<AdmBase*>& selection)
{
    auto* first = static_cast<AdmFile*>(selection.first());
    const QString name = first->getFileName();
    // Lower-casing makes "Main.JAVA" count as Java. The extension keeps its dot, as the
    // comparisons below expect.
    const QString ext = GetFileExtension(name).toLower();
    const QList<Entry> copyCutDelete{ e(ID_PM_COPY, "Copy"), e(ID_PM_CUT, "Cut"), e(ID_PM_DELETE, "Delete") };
    // Several files share only copy, cut and delete, plus Compile for Java. Rename and the views
    // need a single file. One InGroup file among them is enough to withhold Compile.
    if (selection.size() > 1) {
        bool anyExternal = false;
        for (AdmBase* b : selection)
            anyExternal = anyExternal || static_cast<AdmFile*>(b)->getKind() == AdmFile::InGroup;
        QList<Entry> m;
        if (ext == QLatin1String(".java") && !anyExternal)
            m << e(ID_PM_COMPILE, "Compile") << Sep;
        return m << copyCutDelete;
    }
    // Comes before the extension tests, so a Java file in the group is offered neither Compile nor
    // Rename, but can be excluded.
    if (first->getKind() == AdmFile::InGroup)
        return QList<Entry>(copyCutDelete) << Sep << e(ID_PM_EXCLUDE, "Exclude");
    if (ext == QLatin1String(".java"))
        return QList<Entry>{ e(ID_PM_COMPILE, "Compile"), Sep } << copyCutDelete << e(ID_PM_RENAME, "Rename") << Sep
                                                                << e(ID_PM_SHOW_OUTLINE, "Show Outline View");
    // For "index.jsp" of kind InWeb the blocks below give the dynamic view, static view, Shell
    // Open, a separator, copy to rename, a separator and the outline. The same file elsewhere
    // lacks only the dynamic view.
    const bool page = ext == QLatin1String(".htm") || ext == QLatin1String(".html") || ext == QLatin1String(".jsp");
    QList<Entry> m;
    if (ext == QLatin1String(".jsp") && first->getKind() == AdmFile::InWeb)
        m << e(ID_PM_VIEW_DYNAMIC_PAGE, "View as dynamic page");
    if (page)
        m << e(ID_PM_VIEW_STATIC_PAGE, "View as static page") << e(ID_PM_SHELL_OPEN, "Shell Open") << Sep;
    // The project is checked for null before its type is read. Type 1 is the one the properties
    // pane labels "Applet Application".
    if (ext == QLatin1String(".class") && first->getKind() == AdmFile::InOutput && first->getProject()
        && first->getProject()->getProjectType() == 1)
        m << e(ID_PM_GENERATE_HTML, "Generate HTML file") << Sep;
    // Compares the full name with its case kept, unlike the extension tests. The file also gets
    // the outline entry further down because it ends in ".xml".
    if (name == QLatin1String("build.xml"))
        m << e(ID_PM_RUN_DEFAULT_TARGET, "Run Default Target") << Sep;
    m << copyCutDelete << e(ID_PM_RENAME, "Rename");
    if (page || ext == QLatin1String(".xml"))
        m << Sep << e(ID_PM_SHOW_OUTLINE, "Show Outline View");
    return m;
}

} // namespace

// Returns an empty list whenever no menu applies: nothing selected, a null node, mixed types or a
// type without a menu. Apart from files, the menu depends on the first node alone.
QList<Entry> entriesFor(const QList<AdmBase*>& selection)
{
    if (selection.isEmpty() || !selection.first())
        return {};
    AdmBase* first = selection.first();
    // typeid compares exact dynamic types, so even a class and its subclass count as mixed. The
    // null test has to come first, since typeid on a dereferenced null pointer throws.
    for (AdmBase* b : selection)
        if (!b || typeid(*b) != typeid(*first))
            return {};
    if (dynamic_cast<AdmWorkspace*>(first))
        return workspaceMenu();
    if (auto* project = dynamic_cast<AdmProject*>(first))
        return projectMenu(project);
    // Source, output and web roots are tested before the general folder case; placed after it, any
    // of them that is also an AdmFolder would get the copy, cut and rename entries of ordinary
    // folders.
    if (dynamic_cast<AdmSource*>(first))
        return sourceMenu();
    if (dynamic_cast<AdmOutput*>(first) || dynamic_cast<AdmWeb*>(first))
        return rootFolderMenu();
    if (auto* folder = dynamic_cast<AdmFolder*>(first))
        return folderMenu(folder);
    if (dynamic_cast<AdmClasspath*>(first))
        return { e(ID_PM_EXCLUDE_CLASSPATH, "Exclude Classpath") };
    if (dynamic_cast<AdmLibrary*>(first))
        return { e(ID_PM_VIEW_LIBRARY_JAVADOC, "View Library Javadoc"), e(ID_PM_EXCLUDE_LIBRARY, "Exclude Library") };
    if (dynamic_cast<AdmGroup*>(first))
        return { e(ID_PM_HIDE_EXTERNAL_FILES, "Hide External Files") };
    // Files receive the whole selection, because their menu changes with the number of files and
    // the kind of each.
    if (dynamic_cast<AdmFile*>(first))
        return fileMenu(selection);
    return {};
}

// Keeps length and order, so positions match the entry list: the library menu gives two ids, and a
// separator stays in place as 0.
QList<int> idsOf(const QList<Entry>& entries)
{
    QList<int> ids;
    for (const Entry& entry : entries)
        ids.append(entry.id);
    return ids;
}

} // namespace ProjectContextMenu
