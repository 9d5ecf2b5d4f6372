/*
 * Opens, loads, saves and renames a project file, and answers path and lookup questions about the
 * project it describes. openProjectFile reads the root element to pick the kind, builds that class
 * through createProjectOfType and lets loadProjectFile fill it; each named section of the file has
 * a reader here and, on saving, a writer. Readers and writers meet in shared state: the source
 * folders, library containers, output root, compiler and run profiles. Changes to the paths are
 * passed on to the package manager, so a change to m_sources or m_containers has to be followed by
 * updateSourcePaths or updateLibraryPaths. The path must be set before a load, since stored paths
 * are resolved against the project's folder.
 */
#include "project/AdmProject.h"

#include "project/AdmRef.h"
#include "project/AdmAppProject.h"
#include "project/AdmAptProject.h"
#include "project/AdmCompiler.h"
#include "project/StagedClassesFolder.h"
#include "project/AdmFile.h"
#include "project/AdmJspProject.h"
#include "project/AdmLibrary.h"
#include "foundation/PathUtils.h"
#include "project/AdmRunProfile.h"
#include "project/AdmWorkspace.h"
#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"
#include "project/PortField.h"
#include "project/ProjectFileFrame.h"
#include "foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <tinyxml.h>

namespace {
const char* kLog = "ProjectMaintenance";

// The javadoc flags in the order the section writes them.
const std::pair<const char*, int AdmProject::*> kJavadocFlags[] = {
    {"tree", &AdmProject::javadocTree},         {"usagepage", &AdmProject::javadocUsagePage},
    {"navigationbar", &AdmProject::javadocNavigationBar}, {"index", &AdmProject::javadocIndex},
    {"indexletter", &AdmProject::javadocIndexLetter}, {"author", &AdmProject::javadocAuthor},
    {"version", &AdmProject::javadocVersion},
};
} // namespace

AdmProject::AdmProject(const ProjectRoles& roles) : m_roles(roles), m_output(std::make_unique<AdmOutput>(this))
{
    // The package manager is handed a project still under construction: a virtual call made on it
    // at this point reaches AdmProject's own version, not the one of the kind being built. The
    // result may be null, and the methods here that use it test for that.
    m_packageManager = m_roles.codeModel->createPackageManager(*this);
    initParseWorkers();
}

// The members are torn down by hand because their declaration order would do it wrongly: m_sources
// is declared before m_packageManager, so the automatic reverse order would destroy the package
// manager while the file models still exist.
AdmProject::~AdmProject()
{
    admExpireHandles(this);
    // Called from a destructor, this runs AdmProject's own version even when a kind overrides it,
    // since the derived part is already gone. A kind that needs its own release must therefore
    // call it from its own destructor.
    releaseProject(); // a kind that released already makes this a no-op
    QLOG_INFO(ThreadSync) << "Deallocating AdmProject...";
    // The file models go before the package manager that holds their packages.
    m_sources.clear();
    m_runProfiles.clear();
    m_remoteProfiles.clear();
    m_output.reset();
    m_packageManager.reset();
}

// Worked out from the current path on each call, so it follows setPath at once. The output root
// and the source folders hold paths that were resolved earlier, and they do not move with it.
QString AdmProject::getProjectFolder() const
{
    return GetFolderOfPath(getPath());
}

// ---------------------------------------------------------------- opening

std::unique_ptr<AdmProject> createProjectOfType(int type, const ProjectRoles& roles)
{
    switch (type) {
    case 1:
        return std::make_unique<AdmAptProject>(roles);
    case 2:
        return std::make_unique<AdmJspProject>(roles);
    // Both 0 and a number outside the listed ones end here, so the function does not return null
    // for an unknown kind.
    default:
        return std::make_unique<AdmAppProject>(roles);
    }
}

// The file is parsed twice: here for the root's attributes, because the kind decides which class
// to construct, and again in loadFile once that object exists. A null result means that nothing
// was built, and the user has been told why or has declined.
std::unique_ptr<AdmProject> openProjectFile(const QString& path, const ProjectRoles& roles)
{
    const QString title = GetFileTitle(path);
    if (!QFileInfo::exists(path)) {
        roles.prompts->showMessage(path + QStringLiteral("\nProject file not exist."), ProjectPrompts::NoIcon);
        return nullptr;
    }
    TiXmlDocument doc;
    QString error;
    const bool loaded = AdmXml::load(path, doc, &error);
    const TiXmlElement* root = loaded ? doc.FirstChildElement("project") : nullptr;
    if (!root) {
        if (loaded)
            error = QStringLiteral("the root element is not \"project\"");
        AdmXml::log(kLog, 0, QStringLiteral("Cannot open project file %1: %2").arg(path, error));
        roles.prompts->showMessage(path + QStringLiteral("\nCannot open the project file: ") + error
                                       + QStringLiteral("\nThe project is not loaded; its file is left as it is."),
                                   ProjectPrompts::ErrorIcon);
        return nullptr;
    }

    const int formatVersion = AdmXml::leadingInt(AdmXml::attr(root, "formatVersion"));
    bool older = false;
    bool readOnly = false;
    if (formatVersion > 1) {
        roles.prompts->showMessage(QStringLiteral("%1 is created by newer version of Quendrail IDE for Java.\r\nPlease update.").arg(title),
                         ProjectPrompts::WarningIcon);
        return nullptr;
    }
    if (formatVersion < 1) {
        older = true;
        const ProjectPrompts::Answer answer = roles.prompts->askYesNoWithCheckBox(
            QStringLiteral("%1 is created by older version of Quendrail IDE for Java, Continue to open?").arg(title),
            QStringLiteral("Open in Read-Only mode."), readOnly);
        if (answer != ProjectPrompts::Yes)
            return nullptr;
    }

    // A root without a type attribute stays at 0, the application kind. Text that is no integer or
    // lies outside 0 to 2, such as "5", also opens as an application project, but leaves a warning
    // in the log.
    int type = 0;
    if (auto typeText = AdmXml::attrIfPresent(root, "type")) {
        const auto n = AdmXml::strictInt(*typeText);
        if (n && *n >= 0 && *n <= 2) {
            type = *n;
        } else {
            AdmXml::log(kLog, 1, QStringLiteral("%1: unknown project type \"%2\", opened as an application project")
                                     .arg(path, *typeText));
        }
    }
    std::unique_ptr<AdmProject> project = createProjectOfType(type, roles);
    if (readOnly)
        project->readOnly = true;
    // The order of these three calls matters. loadFile reads from getPath, so the path comes
    // first; readRunProfiles counts on the auto-created profile being at index 0, so that profile
    // must be in the list before the file's own profiles are appended.
    project->setPath(path);
    project->createDefaultRunProfile();
    project->loadFile();
    if (older && !readOnly)
        project->saveFile(false);
    return project;
}

// ---------------------------------------------------------------- reading

bool AdmProject::loadProjectFile()
{
    AdmXml::log(kLog, 2, QStringLiteral("Loading project..."));
    TiXmlDocument doc;
    bool result = false;
    m_lastError.clear();
    // The section readers collect notices here while they run, and they are shown together in one
    // message after the last section. Clearing the list first keeps a second load from repeating
    // old notices.
    m_loadNotices.clear();
    if (!AdmXml::load(getPath(), doc, &m_lastError)) {
        AdmXml::log(kLog, 0, QStringLiteral("Cannot load project file %1: %2").arg(getPath(), m_lastError));
    } else {
        if (const TiXmlElement* s = findTargetSection(doc, QStringLiteral("compile_project")))
            readCompileSection(s);
        // The compiler is settled on both paths: readProjectSection falls back to the default JDK
        // profile itself, and the else branch does the same for a file without this section. A
        // compiler that is already set is kept.
        if (const TiXmlElement* s = findTargetSection(doc, QStringLiteral("proj")))
            result = readProjectSection(s);
        else if (!m_compiler)
            m_compiler = CGlobalSetting::getInstance()->jdkProfiles().defaultProfile();
        if (const TiXmlElement* s = findTargetSection(doc, QStringLiteral("runprofiles")))
            result = readRunProfiles(s);
        if (const TiXmlElement* s = findTargetSection(doc, QStringLiteral("dependency")))
            result = readDependencySection(s);
        if (const TiXmlElement* s = findTargetSection(doc, QStringLiteral("javadoc")))
            result = readJavadocSection(s);
        if (const TiXmlElement* s = findTargetSection(doc, QStringLiteral("remotedebugprofiles")))
            result = readRemoteDebugProfiles(s);
        if (const TiXmlElement* s = findTargetSection(doc, QStringLiteral("serverprofiles")))
            result = readServerProfile(s);
        // This comes after the sections because readCompileSection has by then handed the source
        // folders, library paths and classes folder to the package manager. Only a web project,
        // type 2, has this step.
        if (m_packageManager && getProjectType() == 2) {
            m_packageManager->scanWebInf(QString());
            m_packageManager->readWebDescriptor();
        }
    }
    AdmXml::log(kLog, 2, QStringLiteral("Loading project %1 completed").arg(getName()));
    // What was read as a default instead of the file's value is told once, as the project opens.
    if (!m_loadNotices.isEmpty())
        roles().prompts->showMessage(m_loadNotices.join(u'\n'), ProjectPrompts::WarningIcon);
    setModified(false);
    return result;
}

// A stored path may be relative and is resolved against the project folder. Without the attribute
// the root becomes a folder inside the project: for "/w/app/" it is "/w/app/output", which works
// as plain concatenation because getProjectFolder ends with a slash.
void AdmProject::readOutputRoot(const TiXmlElement* javac)
{
    if (auto out = AdmXml::attrIfPresent(javac, "outputpath")) {
        setOutputRoot(ResolveStoredPath(getProjectFolder(), *out));
    } else {
        setOutputRoot(getProjectFolder() + QStringLiteral("output"));
        setModified(true);
    }
}

// The old folders are dropped first, so reading the section again does not double them. That
// destroys the AdmSource nodes, so pointers obtained earlier from findSourceFolder or
// findSourceFile are invalid afterwards. A src element without a path is skipped, and the package
// manager gets the complete list once, at the end.
void AdmProject::replaceSourceFolders(const TiXmlElement* javac)
{
    m_sources.clear();
    for (const TiXmlElement* src = javac->FirstChildElement("src"); src; src = src->NextSiblingElement("src"))
        if (auto p = AdmXml::attrIfPresent(src, "path"))
            addSourceFolder(ResolveStoredPath(getProjectFolder(), *p));
    updateSourcePaths();
}

// Replaces the whole list instead of adding to it, then passes the new library paths on. When the
// file has no libcontainers element, a null pointer goes to the reader.
void AdmProject::replaceContainers(const TiXmlElement* javac)
{
    m_containers.clear();
    readClasspathContainers(m_containers, javac->FirstChildElement("libcontainers"), this);
    updateLibraryPaths();
}

bool AdmProject::readCompileSection(const TiXmlElement* section)
{
    const TiXmlElement* javac = section->FirstChildElement("javac");
    // Without a javac element the output root, source folders and containers keep the values they
    // had, and the section still counts as read.
    if (!javac)
        return true;
    readOutputRoot(javac);
    replaceSourceFolders(javac);
    replaceContainers(javac);
    return true;
}

// The file holds only the name of a JDK profile, which is matched exactly against the global list.
// m_compiler is a borrowed pointer into that list and must not outlive the profile. If several
// profiles share the name, the last one wins, as the loop does not stop at a hit. A name that
// matches nothing leaves the compiler unchanged, and the default is used only when there is none
// yet.
bool AdmProject::readProjectSection(const TiXmlElement* section)
{
    const TiXmlElement* compiler = section->FirstChildElement("compiler");
    AdmCompilerList& jdks = CGlobalSetting::getInstance()->jdkProfiles();
    if (auto name = AdmXml::attrIfPresent(compiler, "name"))
        for (const auto& jdk : jdks.profiles())
            if (jdk->getName() == *name)
                m_compiler = jdk.get();
    if (!m_compiler)
        m_compiler = jdks.defaultProfile();
    return true;
}

bool AdmProject::readDependencySection(const TiXmlElement* section)
{
    for (const TiXmlElement* d = section->FirstChildElement("dependProject"); d; d = d->NextSiblingElement("dependProject"))
        if (auto name = AdmXml::attrIfPresent(d, "name"))
            dependencyNames.append(*name);
    return true;
}

// An absent attribute leaves the member as it is, which for a new project is 1 for each flag. A
// present one turns the flag on only when its text is exactly "1"; "true" reads as 0.
bool AdmProject::readJavadocSection(const TiXmlElement* s)
{
    for (const auto& [name, member] : kJavadocFlags)
        if (auto v = AdmXml::attrIfPresent(s, name))
            this->*member = *v == QLatin1String("1") ? 1 : 0;
    if (auto v = AdmXml::attrIfPresent(s, "caption"))
        javadocCaption = *v;
    if (auto v = AdmXml::attrIfPresent(s, "addparam"))
        javadocExtraParameters = *v;
    return true;
}

bool AdmProject::readRunProfiles(const TiXmlElement* section)
{
    for (const TiXmlElement* e = section->FirstChildElement("runprofile"); e; e = e->NextSiblingElement("runprofile")) {
        std::unique_ptr<AdmRunProfile> profile = createRunProfile();
        // The base class has no profile kind and returns null, in which case the remaining
        // elements are passed over as well. The default attribute below is still looked at.
        if (!profile)
            break;
        profile->readXml(e);
        appendRunProfile(std::move(profile));
    }
    if (auto text = AdmXml::attrIfPresent(section, "default")) {
        // The auto-created profile is first in the list, so the written 1-based position
        // is the 0-based index here. A value that names no profile is a fault of the file:
        // it is reported and the default stays as it was.
        const auto index = AdmXml::strictInt(*text);
        if (index && *index >= 0 && *index < int(m_runProfiles.size())) {
            // The default is a borrowed pointer to an object that m_runProfiles owns. It survives
            // growth of the vector, since only the unique_ptr moves, but it dangles if that
            // profile is erased without choosing another default.
            setDefaultRunProfile(m_runProfiles[size_t(*index)].get());
        } else {
            AdmXml::log(kLog, 1, QStringLiteral("%1: run-profile default \"%2\" names no profile, ignored")
                                     .arg(getPath(), *text));
        }
    }
    return true;
}

AdmRunProfile* AdmProject::appendRunProfile(std::unique_ptr<AdmRunProfile> profile)
{
    m_runProfiles.push_back(std::move(profile));
    return m_runProfiles.back().get();
}

AdmRunProfile* AdmProject::getDefaultRunProfile() const
{
    if (m_defaultRunProfile)
        return m_defaultRunProfile;
    return m_runProfiles.empty() ? nullptr : m_runProfiles.front().get();
}

bool AdmProject::readRemoteDebugProfiles(const TiXmlElement* section)
{
    m_remoteProfiles.clear();
    for (const TiXmlElement* e = section->FirstChildElement("remotedebugprofile"); e;
         e = e->NextSiblingElement("remotedebugprofile"))
        m_remoteProfiles.emplace_back(AdmRemoteDebugProfile::fromXml(e, getPath(), &m_loadNotices));
    return true;
}

// PortField::read reports trouble through the message and returns the port to use either way. A
// non-empty message is queued in m_loadNotices instead of being shown at once, so several bad
// ports give one dialog at the end of the load.
int AdmProject::readPortField(const QString& text, const QString& field, int defaultPort)
{
    QString message;
    const int port = PortField::read(text, getPath(), field, defaultPort, &message);
    if (!message.isEmpty())
        m_loadNotices.append(message);
    return port;
}

bool AdmProject::readServerProfile(const TiXmlElement* section)
{
    (void)section;
    return true;
}

// ---------------------------------------------------------------- writing

TiXmlElement AdmProject::libcontainersElement() const
{
    return libcontainersToXml(m_containers);
}

TiXmlElement AdmProject::writeCompileSection() const
{
    TiXmlElement section = makeTargetSection(QStringLiteral("compile_project"));
    TiXmlElement javac("javac");
    // Paths are written relative to the project folder, the counterpart of ResolveStoredPath in
    // the readers. Both sides take the folder from getPath.
    AdmXml::setAttr(&javac, "outputpath", MakeRelativeFilePath(getProjectFolder(), m_outputRoot));
    for (const auto& src : m_sources) {
        TiXmlElement e("src");
        AdmXml::setAttr(&e, "path", MakeRelativeFilePath(getProjectFolder(), src->getPath()));
        javac.InsertEndChild(e);
    }
    javac.InsertEndChild(libcontainersElement());
    // TinyXML's InsertEndChild stores a copy of the element it is given. The javac element must
    // therefore be complete before this call; anything added to the local variable later would not
    // reach the section.
    section.InsertEndChild(javac);
    return section;
}

TiXmlElement AdmProject::writeProjectSection() const
{
    TiXmlElement section = makeTargetSection(QStringLiteral("proj"));
    // With no compiler the element is left out, and a project loaded from such a file takes the
    // default JDK profile.
    if (m_compiler) {
        TiXmlElement c("compiler");
        AdmXml::setAttr(&c, "name", m_compiler->getName());
        section.InsertEndChild(c);
    }
    return section;
}

TiXmlElement AdmProject::writeDependencySection() const
{
    return makeListSection(QStringLiteral("dependency"), "dependProject", "name", dependencyNames);
}

TiXmlElement AdmProject::writeJavadocSection() const
{
    TiXmlElement s = makeTargetSection(QStringLiteral("javadoc"));
    // Walks the same table as readJavadocSection, so a flag added there is both read and written.
    // Any non-zero value is saved as "1".
    for (const auto& [name, member] : kJavadocFlags)
        s.SetAttribute(name, this->*member ? "1" : "0");
    AdmXml::setAttr(&s, "caption", javadocCaption);
    AdmXml::setAttr(&s, "addparam", javadocExtraParameters);
    return s;
}

TiXmlElement AdmProject::writeRemoteDebugProfiles() const
{
    TiXmlElement section = makeTargetSection(QStringLiteral("remotedebugprofiles"));
    for (const auto& p : m_remoteProfiles)
        section.InsertEndChild(p->toXml(getProjectType() == 2));
    return section;
}

// The position counts only profiles that are written, so it does not advance for the auto-created
// one or for those of another kind. With the list Run (auto-created), A, B and B as default, A is
// 1, B is 2 and the attribute says 2; on reading, Run is again at index 0, so index 2 is B. When
// the auto-created profile is the default, no attribute is written.
TiXmlElement AdmProject::writeRunProfiles() const
{
    TiXmlElement section = makeTargetSection(QStringLiteral("runprofiles"));
    int position = 1;
    for (const auto& profile : m_runProfiles) {
        if (!ownsProfileKind(*profile) || profile->isAutoCreated())
            continue;
        if (profile.get() == m_defaultRunProfile)
            AdmXml::setAttr(&section, "default", position);
        section.InsertEndChild(profile->toXml());
        ++position;
    }
    return section;
}

TiXmlElement AdmProject::writeServerProfiles() const
{
    return makeTargetSection(QStringLiteral("serverprofiles"));
}

bool AdmProject::writeSections(TiXmlDocument& doc) const
{
    // Each section is put into the given document under its name, so this serves both a loaded
    // file and a new one holding just a root. Several writers are virtual, which is how a kind
    // gets its own content into the file.
    putTargetSection(doc, QStringLiteral("compile_project"), writeCompileSection());
    putTargetSection(doc, QStringLiteral("proj"), writeProjectSection());
    putTargetSection(doc, QStringLiteral("dependency"), writeDependencySection());
    putTargetSection(doc, QStringLiteral("runprofiles"), writeRunProfiles());
    putTargetSection(doc, QStringLiteral("javadoc"), writeJavadocSection());
    putTargetSection(doc, QStringLiteral("remotedebugprofiles"), writeRemoteDebugProfiles());
    if (getProjectType() == 2)
        putTargetSection(doc, QStringLiteral("serverprofiles"), writeServerProfiles());
    return true;
}

bool AdmProject::saveProjectFile(bool saveAs, bool tell)
{
    QString path = getPath();
    if (saveAs) {
        // An empty answer means that the user cancelled: nothing is written, and the modified
        // state and path stay as they are.
        path = roles().prompts->askSaveFileName(path, QStringLiteral("cpj"), QStringLiteral("Project Files (*.cpj)|*.cpj||"));
        if (path.isEmpty())
            return false;
    }
    // A read-only project reports success without writing, and its modified flag is left alone.
    // Save As is still allowed, because it asks for the target.
    if (readOnly && !saveAs)
        return true;

    m_lastError.clear();
    TiXmlDocument doc;
    QString loadError;
    bool ok = false;
    // The existing file is loaded and only this project's sections are replaced in it, so that
    // content belonging to other owners survives the save.
    if (loadProjectFamilyFile(path, doc, &loadError)) {
        writeSections(doc);
        ok = AdmXml::save(path, doc, &m_lastError);
    } else if (!QFileInfo::exists(path)) {
        // A new file: the root with the kind, then every section in order.
        QDir().mkpath(GetFolderOfPath(path));
        doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
        TiXmlElement root("project");
        AdmXml::setAttr(&root, "version", GetFileFormatVersion());
        AdmXml::setAttr(&root, "type", getProjectType());
        // The document receives a copy of the root, so from here on the sections must go into doc;
        // adding them to the local root would have no effect on the file.
        doc.InsertEndChild(root);
        writeSections(doc);
        ok = AdmXml::save(path, doc, &m_lastError);
    } else {
        // Never replace a file we could not read with one that lacks its other owners' sections.
        m_lastError = QStringLiteral("the existing file cannot be read: ") + loadError;
    }
    if (!ok) {
        AdmXml::log(kLog, 0, QStringLiteral("Cannot save project %1: %2").arg(path, m_lastError));
        if (tell)
            roles().prompts->showMessage(QStringLiteral("Error: Cannot save the project file %1\r\n%2").arg(path, m_lastError),
                                         ProjectPrompts::ErrorIcon);
        // What the file lacks is still in memory: the project stays modified, so that
        // closing it asks again.
        setModified(true);
        return false;
    }
    // The project takes over the new path only after the write has succeeded. A failed Save As
    // leaves it tied to its old file.
    if (saveAs)
        setPath(path);
    setModified(false);
    return true;
}

// The path parameter is used for the file but not stored in the project. The relative paths in the
// compile section come from getPath, so that must already name the same folder. The remote debug
// section, and a web project's server section, are not written here; the first saveProjectFile
// adds them.
bool AdmProject::createFile(const QString& path)
{
    TiXmlDocument existing;
    if (AdmXml::load(path, existing)) {
        roles().prompts->showMessage(QStringLiteral("Project already exists."), ProjectPrompts::ErrorIcon);
        return false;
    }
    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("project");
    AdmXml::setAttr(&root, "version", GetFileFormatVersion());
    AdmXml::setAttr(&root, "type", getProjectType());
    // The sections go into the root before the root goes into the document, because the document
    // keeps a copy made at that moment.
    root.InsertEndChild(writeCompileSection());
    root.InsertEndChild(writeProjectSection());
    root.InsertEndChild(writeRunProfiles());
    root.InsertEndChild(writeDependencySection());
    root.InsertEndChild(writeJavadocSection());
    doc.InsertEndChild(root);
    QDir().mkpath(GetFolderOfPath(path));
    if (!AdmXml::save(path, doc, &m_lastError)) {
        roles().prompts->showMessage(QStringLiteral("Error: Cannot save the project file %1\r\n%2").arg(path, m_lastError),
                                       ProjectPrompts::ErrorIcon);
        return false;
    }
    setModified(false);
    return true;
}

// The file is renamed first and the path, name and tree text follow, so a failure changes nothing
// in memory. QFile::rename does not overwrite: it returns false when a file of the new name
// exists.
bool AdmProject::renameProject(const QString& newPath)
{
    const QString title = GetFileTitle(newPath);
    if (!QFile::rename(getPath(), newPath))
        return false;
    setPath(newPath);
    setName(title);
    if (getTreeItem() && roles().tree->hasProjectTree())
        roles().tree->setTreeItemText(getTreeItem(), QStringLiteral("Project ") + title);
    if (m_workspace)
        m_workspace->setModified(true);
    return true;
}

// ---------------------------------------------------------------- paths

AdmSource* AdmProject::addSourceFolder(const QString& directory)
{
    // Neither checks for a folder already in the list nor informs the package manager; the caller
    // does that with updateSourcePaths once all folders are added. The project owns the node, and
    // the returned pointer is valid until the folder is removed.
    auto src = std::make_unique<AdmSource>(this);
    src->setDirectory(directory);
    m_sources.push_back(std::move(src));
    return m_sources.back().get();
}

void AdmProject::setOutputRoot(const QString& path)
{
    // An unchanged root returns early and spares the class path refresh. An empty current root
    // does not count as unchanged, so the first call goes through.
    if (!m_outputRoot.isEmpty() && pathsEqual(path, m_outputRoot))
        return;
    // The member must be set before the package manager is told, because getClassesDir builds its
    // answer from it: "/w/app/output" gives "/w/app/output/classes". The call is virtual, so a
    // kind may name another folder.
    m_outputRoot = path;
    m_output->setDirectory(path);
    if (m_packageManager) {
        m_packageManager->setClassesFolder(getClassesDir());
        m_packageManager->refreshClassPath();
    }
}

QString AdmProject::getClassesDir() const { return m_outputRoot + QStringLiteral("/classes"); }
QString AdmProject::getLibDir() const { return m_outputRoot + QStringLiteral("/lib"); }
QString AdmProject::getJavadocDir() const { return m_outputRoot + QStringLiteral("/javadoc"); }

QString AdmProject::resolveClasspathEntry(const QString& entryPath, bool noQuote) const
{
    // Relative entries are joined to the project folder and cleaned, so "../lib/a.jar"
    // names the folder above, as written.
    const QString path = ResolveStoredPath(getProjectFolder(), entryPath);
    // The separator is part of the result, which lets getClasspath join entries by plain
    // concatenation. For the project folder "/w/app/" the entry "../lib/a.jar" becomes
    // "/w/lib/a.jar" with a colon after it, inside double quotes unless noQuote is set.
    return noQuote ? path + QLatin1Char(':') : QLatin1Char('"') + path + QStringLiteral("\":");
}

QString AdmProject::getClasspath(bool noQuote) const
{
    QString text;
    // The order of the containers is kept, and it matters: Java takes a class from the first entry
    // that has it. A single entry adds one path, a library adds each of its own, and a container
    // of another type adds nothing. The JDK's entries are not included.
    for (AdmLibraryContainer* c : m_containers.items()) {
        if (auto* entry = dynamic_cast<AdmClasspath*>(c))
            text += resolveClasspathEntry(entry->getPath(), noQuote);
        else if (auto* lib = dynamic_cast<AdmLibrary*>(c))
            for (const auto& e : lib->entries())
                text += resolveClasspathEntry(e->getPath(), noQuote);
    }
    return text;
}

void AdmProject::updateSourcePaths()
{
    if (!m_packageManager)
        return;
    QStringList dirs;
    for (const auto& src : m_sources)
        dirs.append(src->getPath());
    // The full list is sent each time, so this has to run after folders are added or removed, not
    // once per folder.
    m_packageManager->setClassPath(ProjectPackageManager::SourcePaths, dirs);
}

void AdmProject::updateLibraryPaths()
{
    if (!m_packageManager)
        return;
    m_packageManager->setClassPath(ProjectPackageManager::LibraryPaths, entryPathsOf(m_containers));
}

void AdmProject::setCompiler(AdmCompiler* jdk)
{
    // The comparison needs the old value, so it comes before the assignment. Only the workspace's
    // active project switches the code model, and only for a different JDK; for another project
    // just the pointer changes.
    if (m_workspace && m_workspace->getActiveProject() == this && jdk != m_compiler)
        roles().codeModel->switchCodeModelJdk(jdk, getProjectType() == 2);
    m_compiler = jdk;
}

// ---------------------------------------------------------------- lookups

AdmSource* AdmProject::findSourceFolder(const QString& directory) const
{
    for (const auto& src : m_sources)
        if (pathsEqual(src->getPath(), directory))
            return src.get();
    return nullptr;
}

static AdmFile* findFileIn(const AdmFolder& folder, const QString& path)
{
    // Subfolders search themselves through findByPath, while direct children are compared here.
    // The first match ends the search, even if the node is not an AdmFile, in which case the
    // result is null. The starting folder itself is not compared.
    for (const auto& child : folder.children()) {
        if (auto* sub = dynamic_cast<AdmFolder*>(child.get())) {
            if (AdmCustomFile* hit = sub->findByPath(path))
                return dynamic_cast<AdmFile*>(hit);
        } else if (pathsEqual(child->getPath(), path)) {
            return dynamic_cast<AdmFile*>(child.get());
        }
    }
    return nullptr;
}

AdmFile* AdmProject::findSourceFile(const QString& path) const
{
    for (const auto& src : m_sources)
        if (AdmFile* f = findFileIn(*src, path))
            return f;
    // The web folder is searched only after every source folder has failed, so a file reachable
    // both ways is returned as the source folder's node.
    if (webFolder())
        return dynamic_cast<AdmFile*>(webFolder()->findByPath(path));
    return nullptr;
}

AdmFile* AdmProject::findSourceByPackagePath(const QString& relativePath, bool fromFolder) const
{
    QString rel = ToForwardSlashes(relativePath);
    if (!rel.startsWith(QLatin1Char('/')))
        rel.prepend(QLatin1Char('/'));
    for (const auto& src : m_sources) {
        // fromFolder decides what the path is relative to. With the source folder "/w/app/src" in
        // the project "/w/app/", "com/x/A.java" is looked up with fromFolder set and
        // "src/com/x/A.java" without it; both lead to "/w/app/src/com/x/A.java". The slash is
        // removed from the base because rel starts with one.
        QString base = fromFolder ? src->getPath() : getProjectFolder();
        if (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        if (AdmFile* f = findFileIn(*src, base + rel))
            return f;
    }
    return nullptr;
}

AdmFolder* AdmProject::findSourceSubfolder(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    for (const auto& src : m_sources)
        if (auto* f = dynamic_cast<AdmFolder*>(src->findByPath(path)))
            return f;
    return nullptr;
}

AdmFolder* AdmProject::findOutputSubfolder(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    return dynamic_cast<AdmFolder*>(m_output->findByPath(path));
}

QString AdmProject::findSourceForLocation(const QString& signature, const QString& sourceName) const
{
    // Drops the first and last character of a JVM type signature. "Lcom/x/Main;" becomes
    // "com/x/Main", the package folder is "com/x/", and with the source name "Main.java" the file
    // tried is "com/x/Main.java" below each root. "LMain;" has no slash, so its package folder is
    // empty.
    QString cls = signature.mid(1, signature.size() - 2);
    const int slash = cls.lastIndexOf(QLatin1Char('/'));
    const QString packageFolder = slash < 0 ? QString() : cls.left(slash + 1);
    auto tryIn = [&](const QString& dir) -> QString {
        const QString candidate = dir + QLatin1Char('/') + packageFolder + sourceName;
        return QFileInfo::exists(candidate) ? candidate : QString();
    };
    // The file is looked for on disk, not in the project tree, so it need not have a node. The
    // source folders come first, then the output folder, then the web root; an empty string means
    // that none has it.
    for (const auto& src : m_sources)
        if (QString hit = tryIn(src->getPath()); !hit.isEmpty())
            return hit;
    if (QString hit = tryIn(m_output->getPath()); !hit.isEmpty())
        return hit;
    if (webFolder())
        if (QString hit = tryIn(getWebRoot()); !hit.isEmpty())
            return hit;
    return QString();
}

// The JDK's entries are tried before the project's libraries. The returned list belongs to the
// compiler or library that holds the entry, so it must not be kept beyond that object's life.
// Single class path entries outside a library are not considered.
const QStringList* AdmProject::findLibraryOfPath(const QString& entryPath) const
{
    if (m_compiler)
        for (const auto& e : m_compiler->entries())
            if (pathsEqual(e->getPath(), entryPath))
                return &m_compiler->docs();
    for (AdmLibraryContainer* c : m_containers.items())
        if (auto* lib = dynamic_cast<AdmLibrary*>(c))
            for (const auto& e : lib->entries())
                if (pathsEqual(e->getPath(), entryPath))
                    return &lib->docs();
    return nullptr;
}
