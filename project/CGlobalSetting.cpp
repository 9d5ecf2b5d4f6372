/*
 * Keeps one settings object for the whole program, reads it from an XML file and writes it back
 * one section at a time. getInstance() makes the object on first use; removeInstance() frees it,
 * while retireInstance() leaves it alive for workers that are still ending. loadSettings() reads
 * the options, external tools and libraries, while JDK profiles, servers and snippets have loaders
 * of their own, the snippets from a separate file. saveSettings() rereads the file, replaces a
 * single section and leaves the others as they are on disk. A section that could not be written is
 * kept in memory, so that saveUnsavedChanges() can try it again.
 */
#include "project/AdmFileTypes.h"
#include "project/CGlobalSetting.h"

#include "platform/AppFolders.h"
#include "project/AdmCompiler.h"
#include "project/AdmServer.h"
#include "project/TomcatInstanceMaker.h"
#include "project/ProjectRoles.h"
#include "foundation/NameChecks.h"
#include "foundation/PathUtils.h"
#include "project/AdmXml.h"
#include "project/OptionTable.h"
#include "project/ProjectFileFrame.h"
#include "project/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <tinyxml.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// The settings of the running program; read by workers, so made and handed out race-free.
std::atomic<CGlobalSetting*> g_instance{nullptr};
// The settings of a program that ended (never freed: a worker still ending reads them), and the
// thread that ended it, which alone makes new settings afterwards (a program started again).
std::atomic<CGlobalSetting*> g_retired{nullptr};
// Not atomic, so it is read and written only while g_instanceMutex is held.
std::thread::id g_retiringThread;
std::mutex g_instanceMutex;
// Every retired settings object, so that none counts as lost (a program started again in one
// process retires one per run).
std::vector<CGlobalSetting*>* g_allRetired = nullptr;

// The name checks of the lower layers ask the settings' file-type table. The keyword list
// stays the language's own: the text styles' list is for colouring and lacks keywords.
class SettingsNameChecks : public NameCheckSource
{
public:
    QString javaKeywords() const override { return defaultJavaKeywords(); }
    bool isKnownExtension(const QString& lowerCaseExtension) const override
    {
        // Looks at the pointer directly instead of calling getInstance(), so a name check does not
        // create settings as a side effect. Without settings no extension is known.
        CGlobalSetting* settings = g_instance.load(std::memory_order_acquire);
        return settings && settings->fileTypes().isKnownExtension(lowerCaseExtension);
    }
};
SettingsNameChecks g_nameChecks;
// Empty means the default place, settings.xml in the per-user folder.
QString g_settingsPath;
// Empty means the application's per-user folder. It decides where the pre-installed server lives
// as well as the user's snippets.
QString g_snippetUserFolder;
// Returned by programFolder() when set, so it is also the base for JDK homes stored with a leading
// dot, not just for the default snippets.
QString g_snippetProgramFolder;

} // namespace

CGlobalSetting::CGlobalSetting()
    : m_jdks(std::make_unique<AdmCompilerList>()), m_fileTypes(std::make_unique<AdmFileTypes>()),
      m_servers(std::make_unique<AdmServerList>())
{
    m_fileTypes->setDefaults();
    OptionTable::setInitialValues(*this);
    textStyles.setDefaults();
    // Each of the three header and footer parts carries its own index as its position.
    for (int i = 0; i < 3; ++i) {
        printHeader[i].position = i;
        printFooter[i].position = i;
    }
    // getDefaultPath() reads this same member: a blank value becomes the documents folder, which
    // is created on the way, and any other value is only trimmed.
    defaultpath = getDefaultPath();
}

CGlobalSetting::~CGlobalSetting() = default;

// The first look takes no lock; its acquire load pairs with the release store below, so a thread
// that sees the pointer also sees the finished object. The second look, under the lock, catches a
// thread that waited while another one made the settings. The constructor runs with the mutex
// held, and the mutex is not recursive, so nothing the constructor reaches may call getInstance().
CGlobalSetting* CGlobalSetting::getInstance()
{
    if (CGlobalSetting* settings = g_instance.load(std::memory_order_acquire))
        return settings;
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (CGlobalSetting* settings = g_instance.load(std::memory_order_acquire))
        return settings;
    // A worker that still runs after the program ended reads the settings it ran with: it
    // never makes settings of its own.
    CGlobalSetting* retired = g_retired.load(std::memory_order_acquire);
    // Reached only while no settings are current. The thread that retired the old ones passes on
    // and makes a fresh object, any other thread gets the object retired last.
    if (retired && std::this_thread::get_id() != g_retiringThread)
        return retired;
    auto* made = new CGlobalSetting;
    g_instance.store(made, std::memory_order_release);
    // Installed after the pointer is stored, so the first name check already finds the file-type
    // table.
    setNameCheckSource(&g_nameChecks);
    return made;
}

bool CGlobalSetting::hasInstance()
{
    return g_instance.load(std::memory_order_acquire) != nullptr;
}

// Frees the settings, so no other thread may still be using them; retireInstance() is the way out
// while workers may be running.
void CGlobalSetting::removeInstance()
{
    AdmXml::log("LoadFile", 2,
                QStringLiteral("CGlobalSetting::removeInstance() called(It should be called ONLY when exiting the whole application)"));
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // Detached before the delete, so that no name check is sent to a file-type table that is being
    // destroyed.
    setNameCheckSource(nullptr);
    // Still found while it goes: a server's library containers ask whether the settings hold
    // a library before they free it.
    delete g_instance.load(std::memory_order_acquire);
    // Cleared only after the delete. A getInstance() call made during destruction then returns on
    // the lock-free path; with the pointer already null it would go on to the mutex that this
    // thread holds.
    g_instance.store(nullptr, std::memory_order_release);
}

// Takes the settings out of use without freeing them. The name checks stay installed and know no
// extension until new settings are made.
void CGlobalSetting::retireInstance()
{
    AdmXml::log("LoadFile", 2,
                QStringLiteral("CGlobalSetting::removeInstance() called(It should be called ONLY when exiting the whole application)"));
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // The exchange empties the pointer and fetches the old value in one step. A second call finds
    // null and leaves the earlier retired object and its thread as they were.
    CGlobalSetting* ending = g_instance.exchange(nullptr, std::memory_order_acq_rel);
    if (!ending)
        return;
    // The settings of an earlier run stay too: a worker of that run may still hold them.
    if (!g_allRetired)
        g_allRetired = new std::vector<CGlobalSetting*>;
    g_allRetired->push_back(ending);
    // With several runs in one process, this names the latest; the earlier ones stay reachable
    // through g_allRetired.
    g_retired.store(ending, std::memory_order_release);
    g_retiringThread = std::this_thread::get_id();
}

QString CGlobalSetting::settingsFilePath()
{
    if (!g_settingsPath.isEmpty())
        return g_settingsPath;
    return AppFolders::perUserFolder() + QStringLiteral("/settings.xml");
}

void CGlobalSetting::setSettingsFilePath(const QString& path)
{
    g_settingsPath = path;
}

void CGlobalSetting::setSnippetFolders(const QString& perUserFolder, const QString& programFolder)
{
    g_snippetUserFolder = perUserFolder;
    g_snippetProgramFolder = programFolder;
}

QString CGlobalSetting::programFolder()
{
    return g_snippetProgramFolder.isEmpty() ? AppFolders::programFolder() : g_snippetProgramFolder;
}

void CGlobalSetting::initCodePage()
{
    codePage = CodePageUtf8; // the system's 8-bit text is UTF-8 here
}

// Returns false only when the user answers the question about a newer file with an upgrade or an
// exit. A missing or unreadable file still gives true, with the values the constructor set.
bool CGlobalSetting::loadSettings(ProjectPrompts& prompts)
{
    const QString path = settingsFilePath();
    TiXmlDocument doc;
    QString error;
    const bool loaded = AdmXml::load(path, doc, &error);
    const TiXmlElement* root = loaded ? doc.FirstChildElement("settings") : nullptr;
    if (!root) {
        // A file that is there but cannot be read may hold every profile of the user: it is
        // moved aside before anything writes the settings, and the user is told.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            // Also reached for a link whose target is gone: exists() follows links and would
            // report that one as missing.
            const QString reason = loaded ? QStringLiteral("it has no \"settings\" root element") : error;
            const QString kept = UnreadableFile::setAside(path, reason, QStringLiteral("The default settings are used."), prompts);
            if (!kept.isEmpty())
                m_lastBackup = kept;
        }
        // A first start, with no file at all, arrives here without any prompt.
        return true;
    }
    const int version = AdmXml::leadingInt(AdmXml::attr(root, "version"));
    // An equal or older version is read without a question. The question comes before any section
    // is read, so an exit leaves the object as it was; any answer other than upgrade or exit reads
    // the newer file as far as it is understood.
    if (version > fileFormatVersionNumber()) {
        const ProjectPrompts::VersionAnswer answer = prompts.askNewerSettingsVersion(
            QStringLiteral("Configuration files of newer version are found.\nUpgrade your current version, or continue?"));
        if (answer == ProjectPrompts::Upgrade) {
            prompts.openUrl(QStringLiteral("https://quendrail.example.org/upgrade"));
            return false;
        }
        if (answer == ProjectPrompts::Exit)
            return false;
    }

    if (const TiXmlElement* tools = root->FirstChildElement("extToolProfiles")) {
        for (const TiXmlElement* t = tools->FirstChildElement("extToolProfile"); t; t = t->NextSiblingElement())
            extToolProfiles.emplace_back(AdmExtToolProfile::fromXml(t));
    } else {
        // Only an absent section gives the nine defaults, "External Tool 1" to "External Tool 9".
        // A section that is present but empty gives no tools.
        for (int i = 1; i <= 9; ++i) {
            auto tool = std::make_unique<AdmExtToolProfile>();
            tool->setName(QStringLiteral("External Tool %1").arg(i));
            extToolProfiles.push_back(std::move(tool));
        }
    }

    if (const TiXmlElement* libs = root->FirstChildElement("libraries")) {
        AdmLibraryContainerList read;
        readClasspathContainers(read, libs, nullptr);
        // release() hands over the raw pointers, so each one must end up deleted, stored, or
        // recognised as already owned.
        for (AdmLibraryContainer* c : read.release()) {
            // The order of the tests matters. A library the settings already hold must be skipped
            // before the name test, because it would match its own name there and be deleted while
            // still in the list. Of two different libraries read as "Tools" and "tools", the first
            // is kept and the second deleted.
            auto* lib = dynamic_cast<AdmLibrary*>(c);
            if (!lib)
                delete c; // a bare entry is no library of the settings
            else if (holdsLibrary(lib))
                continue;
            else if (findLibrary(lib->getName()))
                delete lib; // one library per name (names ignore case)
            else
                libraries.emplace_back(lib);
        }
        // Called after the loop so that the built-in library follows those from the file. Without
        // a "libraries" section it is made when first asked for.
        getServletLibrary();
    }

    if (const TiXmlElement* options = root->FirstChildElement("options")) {
        OptionTable::readOptions(*this, options);
        if (const TiXmlElement* e = options->FirstChildElement("editor"))
            textStyles.readXml(e->FirstChildElement("font_and_color"));
    }
    // These sections hang directly below the root, so they are read even when "options" is absent.
    OptionTable::readExitSections(*this, root);
    return true;
}

// Writes one section by reading the whole file, swapping that section and saving everything again.
// Returns false when the file was not written; the reason is then in m_lastWriteError and the
// section is kept for a later try.
bool CGlobalSetting::saveSettings(const TiXmlElement& section)
{
    const QString path = settingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    TiXmlDocument doc;
    QString error;
    bool bom = false;
    const bool loaded = AdmXml::load(path, doc, &error, &bom);
    TiXmlElement* root = loaded ? doc.FirstChildElement("settings") : nullptr;
    // Either there is no file yet, which is normal on the first save, or its content is unusable
    // and has to be preserved before a new document takes its place.
    if (!root) {
        if (QFileInfo::exists(path)) {
            // Keep what cannot be read: it may hold the user's profiles and only be damaged.
            const QString backup = UnreadableFile::keepAside(path);
            // No copy could be made, so writing now would destroy the only one. The save is given
            // up instead.
            if (backup.isEmpty()) {
                AdmXml::log("SaveFile", 0,
                            QStringLiteral("%1 cannot be read (%2) and cannot be kept aside; not writing it").arg(path, error));
                m_lastWriteError = QStringLiteral("The file cannot be read (%1) and cannot be kept aside.").arg(error);
                keepUnsaved(section, false);
                return false;
            }
            m_lastBackup = backup;
            AdmXml::log("SaveFile", 0,
                        QStringLiteral("%1 cannot be read (%2); kept as %3 and started anew").arg(path, loaded ? QStringLiteral("no settings root") : error, backup));
        }
        // A failed load may have left part of a document behind, so the new one starts from
        // nothing.
        doc.Clear();
        doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
        root = doc.InsertEndChild(TiXmlElement("settings"))->ToElement();
    }
    // The root gets the current version whichever section is saved.
    AdmXml::setAttr(root, "version", GetFileFormatVersion());
    const char* name = section.Value();
    // RemoveChild() frees the element, so the search starts again from the root instead of
    // stepping on from it. This also clears duplicates: the file ends up with exactly one section
    // of this name.
    for (TiXmlElement* e = root->FirstChildElement(name); e; e = root->FirstChildElement(name))
        root->RemoveChild(e);
    root->InsertEndChild(section);
    m_lastWriteError.clear();
    // bom is what the load found, so a file that began with a byte-order mark keeps it.
    const bool written = AdmXml::save(path, doc, &m_lastWriteError, bom);
    keepUnsaved(section, written);
    return written;
}

// Holds at most one copy per section name. If "servers" fails twice, only the second, newer copy
// remains; a later successful save of "servers" removes that too, so that old data is not written
// over new.
void CGlobalSetting::keepUnsaved(const TiXmlElement& section, bool written)
{
    std::erase_if(m_unsavedSections, [&](const auto& kept) { return std::strcmp(kept->Value(), section.Value()) == 0; });
    if (!written)
        m_unsavedSections.push_back(std::make_unique<TiXmlElement>(section));
}

bool CGlobalSetting::saveUnsavedChanges()
{
    // Each is written again from the copy kept; a copy leaves the list once it is written.
    std::vector<TiXmlElement> sections;
    // Copies are needed because saveSettings() changes m_unsavedSections through keepUnsaved().
    // Walking the list itself would invalidate the loop and free the very section being saved.
    for (const auto& kept : m_unsavedSections)
        sections.push_back(*kept);
    bool all = true;
    QString firstError;
    // The save stands before the test of "all", so each section is tried even after one has
    // failed, while only the first failure sets the error.
    for (const TiXmlElement& section : sections)
        if (!saveSettings(section) && all) {
            all = false;
            firstError = m_lastWriteError;
        }
    // The snippets are in another file and may succeed where the settings failed, so they are
    // tried in any case.
    if (m_snippetsUnsaved && !saveSnippets() && all) {
        all = false;
        firstError = m_lastWriteError;
    }
    // Each save clears or replaces m_lastWriteError, so the first failure is put back for the
    // caller to report.
    if (!all)
        m_lastWriteError = firstError;
    return all;
}

bool CGlobalSetting::saveStartupPage()
{
    return saveSettings(OptionTable::startupPageToXml(*this));
}

bool CGlobalSetting::saveViewSettings()
{
    bool saved = true;
    // saveSettings() stands left of the &&, so a failed section does not keep the later ones from
    // being written.
    for (const TiXmlElement& section : OptionTable::exitSectionsToXml(*this))
        saved = saveSettings(section) && saved;
    return saved;
}

// The configured folder is returned without a check that it exists; only the documents folder,
// used when the setting is blank, is created here.
QString CGlobalSetting::getDefaultPath() const
{
    const QString trimmed = defaultpath.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    const QString docs = AppFolders::documentsFolder();
    QDir().mkpath(docs);
    return docs;
}

// Climbs from the last visited path to the nearest one that still exists. If only /home/a is left
// of /home/a/x/y, the loop tries /home/a/x and then returns /home/a.
QString CGlobalSetting::getLastVisitPath() const
{
    QString p = lastVisitPath.isEmpty() ? getDefaultPath() : lastVisitPath;
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        const QString parent = QFileInfo(p).absolutePath();
        // The top of the file system is its own parent. Without this test a path with no existing
        // ancestor would loop forever.
        if (parent == p)
            return QString();
        p = parent;
    }
    return p;
}

// Gives seconds: 1 selects the workspace interval, any other value the document interval. The
// stored setting is an index into the table, not a number of minutes, so a stored 3 means 5
// minutes and returns 300. An index outside 0 to 14 returns 0.
std::int64_t CGlobalSetting::getAutoSaveInterval(int which) const
{
    static const int minutes[] = {1, 2, 3, 5, 10, 15, 20, 25, 30, 45, 60, 120, 180, 240, 300};
    const int choice = which == 1 ? saveWorkspaceInterval : saveDocumentInterval;
    if (choice < 0 || choice > 14)
        return 0;
    return std::int64_t(minutes[choice]) * 60;
}

// The list stays owned by the settings, and loadSnippets() frees it, so the pointer must not be
// kept across a reload. Null when the language has no list.
AdmSnippetsList* CGlobalSetting::findSnippetsList(int language) const
{
    for (const auto& l : snippetsLists)
        if (l->language == language)
            return l.get();
    return nullptr;
}

// Ignores case, which is what makes names unique in loadSettings(). The result remains owned by
// the settings.
AdmLibrary* CGlobalSetting::findLibrary(const QString& name) const
{
    for (const auto& l : libraries)
        if (l->getName().compare(name, Qt::CaseInsensitive) == 0)
            return l.get();
    return nullptr;
}

// Compares addresses only and does not look into lib, so it can be asked about a pointer whose
// object may already be gone.
bool CGlobalSetting::holdsLibrary(const AdmLibrary* lib) const
{
    for (const auto& l : libraries)
        if (l.get() == lib)
            return true;
    return false;
}

// Made once, on the first call. The library list owns it and m_servletLibrary only points at it,
// so removing it from the list would leave that pointer dangling.
AdmLibrary* CGlobalSetting::getServletLibrary()
{
    if (m_servletLibrary)
        return m_servletLibrary;
    auto lib = std::make_unique<AdmLibrary>();
    lib->setName(QStringLiteral("Servlet Library"));
    lib->setBuiltIn(1);
    // The server's own API jars (the jakarta servlet and page API).
    lib->addEntry(AdmServerTC::systemServerHome() + QStringLiteral("/lib/jsp-api.jar"));
    lib->addEntry(AdmServerTC::systemServerHome() + QStringLiteral("/lib/servlet-api.jar"));
    // The pointer is taken before the move, which leaves lib empty.
    m_servletLibrary = lib.get();
    libraries.push_back(std::move(lib));
    return m_servletLibrary;
}

TiXmlElement CGlobalSetting::librariesToXml() const
{
    TiXmlElement e("libraries");
    AdmXml::setAttr(&e, "version", GetFileFormatVersion());
    for (const auto& l : libraries) {
        // The built-in library is left out because getServletLibrary() builds it again from the
        // server's home; saved, it would come back as an ordinary library beside the built-in one.
        if (l.get() == m_servletLibrary)
            continue;
        TiXmlElement c("libcontainer");
        c.InsertEndChild(l->toXml());
        e.InsertEndChild(c);
    }
    return e;
}

TiXmlElement CGlobalSetting::extToolsToXml() const
{
    TiXmlElement e("extToolProfiles");
    for (const auto& t : extToolProfiles)
        e.InsertEndChild(t->toXml());
    return e;
}

TiXmlElement CGlobalSetting::serversToXml() const
{
    TiXmlElement e("servers");
    // The default is stored as a position in the list: with three profiles and the second as
    // default, iDefault is "1". Without a default it stays 0, the first. loadServers() depends on
    // the profiles being written in this same order.
    int defaultIndex = 0;
    int index = 0;
    for (const auto& server : m_servers->profiles()) {
        if (server.get() == m_servers->defaultProfile())
            defaultIndex = index;
        ++index;
        e.InsertEndChild(server->toXml());
    }
    AdmXml::setAttr(&e, "iDefault", QString::number(defaultIndex));
    return e;
}

void CGlobalSetting::loadCompilers()
{
    AdmCompilerList& list = CGlobalSetting::getInstance()->jdkProfiles();
    TiXmlDocument doc;
    if (!AdmXml::load(settingsFilePath(), doc)) {
        // Only a file that cannot be loaded leads here. A readable file without a "compilers"
        // section adds no profile.
        CreateDefaultJdkProfile();
    } else {
        const TiXmlElement* root = doc.FirstChildElement("settings");
        const TiXmlElement* compilers = root ? root->FirstChildElement("compilers") : nullptr;
        if (compilers) {
            for (const TiXmlElement* c = compilers->FirstChildElement("compiler"); c; c = c->NextSiblingElement("compiler")) {
                const int version = AdmXml::leadingInt(AdmXml::attr(c, "version"));
                auto jdk = std::make_unique<AdmCompiler>();
                if (auto v = AdmXml::attrIfPresent(c, "name"))
                    jdk->setName(*v);
                else
                    jdk->setName(QString());
                QString home = AdmXml::attr(c, "homepath");
                // A home with a leading dot is stored relative to the program folder. It is
                // resolved first because the class-path entries below are resolved against it.
                if (home.startsWith(QLatin1Char('.')))
                    home = ResolveStoredPath(programFolder(), home);
                jdk->setHomePath(home);
                for (const TiXmlElement* d = c->FirstChildElement("compilerdoc"); d; d = d->NextSiblingElement("compilerdoc"))
                    if (auto p = AdmXml::attrIfPresent(d, "path"))
                        jdk->docs().append(*p);
                if (AdmXml::attr(c, "isCustomEdit") == QLatin1String("1"))
                    jdk->isCustomEdit = true;
                const QString custom = AdmXml::attr(c, "customcommand");
                if (!custom.isEmpty())
                    jdk->setCustomCommand(custom);
                const bool isDefault = AdmXml::attr(c, "default") == QLatin1String("1");
                for (const TiXmlElement* cp = c->FirstChildElement("classpath"); cp; cp = cp->NextSiblingElement("classpath"))
                    if (auto p = AdmXml::attrIfPresent(cp, "path"))
                        jdk->addEntry(ResolveStoredPath(home, *p));
                // Profiles up to this version get the runtime jar added if their class path lacks
                // it: a home of /opt/jdk gains /opt/jdk/jre/lib/rt.jar. Newer profiles are taken
                // as written.
                if (version <= 10002) {
                    const QString rt = home + QStringLiteral("/jre/lib/rt.jar");
                    if (!jdk->findClasspath(rt))
                        jdk->addEntry(rt);
                }
                AdmCompiler* added = list.append(std::move(jdk));
                // The first profile marked as default wins; later marks are ignored, as they are
                // when the list already has a default.
                if (!list.defaultProfile() && isDefault)
                    list.setDefaultProfile(added);
            }
        }
    }
    // No profile was marked, so the first one serves. An empty list stays without a default.
    if (!list.defaultProfile() && list.size() > 0)
        list.setDefaultProfile(list.profiles().front().get());
}

QString CGlobalSetting::preinstalledServerFolder()
{
    const QString userFolder = g_snippetUserFolder.isEmpty() ? AppFolders::perUserFolder() : g_snippetUserFolder;
    return userFolder + QStringLiteral("/tomcat");
}

void CGlobalSetting::loadServers()
{
    AdmServerList& list = *m_servers;
    const QString preinstalled = preinstalledServerFolder();
    bool preinstalledSeen = false;
    TiXmlDocument doc;
    const TiXmlElement* servers = nullptr;
    if (AdmXml::load(settingsFilePath(), doc))
        if (const TiXmlElement* root = doc.FirstChildElement("settings"))
            servers = root->FirstChildElement("servers");
    if (servers) {
        for (const TiXmlElement* e = servers->FirstChildElement("serverprofile"); e; e = e->NextSiblingElement("serverprofile")) {
            std::unique_ptr<AdmServer> server = serverFromXml(e, settingsFilePath(), &m_loadNotices);
            if (!server)
                break; // a profile without a kind ends the list
            // Both the folder and the name must match, and only the first such profile counts.
            // Finding it also prevents a second one from being added at the end.
            if (!preinstalledSeen && pathsEqual(server->getHomePath(), preinstalled)
                && server->getName().compare(QLatin1String("Pre-installed"), Qt::CaseInsensitive) == 0) {
                preinstalledSeen = true;
                server->isCore = true;
                // Its instance, once made, says on which port it answers.
                if (const int port = TomcatInstanceMaker::httpPort(preinstalled))
                    server->setPort(port);
            }
            list.append(std::move(server));
        }
        // Counts positions among the profiles actually read. An index outside the list is ignored,
        // and the first profile becomes the default below.
        const int index = AdmXml::leadingInt(AdmXml::attr(servers, "iDefault"));
        if (index >= 0 && index < list.size())
            list.setDefaultProfile(list.profiles().at(size_t(index)).get());
    }
    if (!list.defaultProfile() && !list.isEmpty())
        list.setDefaultProfile(list.profiles().front().get());
    // The pre-installed server is the user's own instance of the system's server: listed
    // when it was made, or when it can be made (its first run makes it).
    if (!preinstalledSeen && (QFileInfo(preinstalled).isDir() || TomcatInstanceMaker::available())) {
        auto server = std::make_unique<AdmServerTC>();
        server->setName(QStringLiteral("Pre-installed"));
        server->setHomePath(preinstalled);
        // A port of 0 means none was found, and the server keeps the port it has.
        if (const int port = TomcatInstanceMaker::httpPort(preinstalled))
            server->setPort(port);
        server->isCore = true;
        AdmServer* added = list.append(std::move(server));
        // Becomes the default only when it is the sole server, so it does not displace one that
        // came from the file.
        if (list.size() <= 1)
            list.setDefaultProfile(added);
    }
}

QString CGlobalSetting::snippetFilePath()
{
    const QString userFolder = g_snippetUserFolder.isEmpty() ? AppFolders::perUserFolder() : g_snippetUserFolder;
    return userFolder + QLatin1Char('/') + QLatin1String(UserSnippetFileName);
}

QString CGlobalSetting::defaultSnippetFilePath()
{
    return programFolder() + QStringLiteral("/config/") + QLatin1String(DefaultSnippetFileName);
}

// Reads the user's snippets, or the program's defaults when asked to or when the user has no file.
// The old lists are dropped first, so a failed load leaves none.
void CGlobalSetting::loadSnippets(bool fromDefault, ProjectPrompts& prompts)
{
    snippetsLists.clear();
    const QString user = snippetFilePath();
    QString file = user;
    if (fromDefault || !QFileInfo::exists(file))
        file = defaultSnippetFilePath();
    TiXmlDocument doc;
    QString error;
    bool loaded = AdmXml::load(file, doc, &error);
    // Comparing with the user's path keeps the program's own default file from ever being set
    // aside.
    if ((!loaded || !doc.FirstChildElement("settings")) && file == user) {
        // The user's snippets may only be damaged: they are kept, never overwritten.
        const QString reason = loaded ? QStringLiteral("it has no \"settings\" root element") : error;
        const QString kept = UnreadableFile::setAside(user, reason, QStringLiteral("The default snippets are used."), prompts);
        if (!kept.isEmpty())
            m_lastBackup = kept;
        file = defaultSnippetFilePath();
        doc.Clear();
        loaded = AdmXml::load(file, doc, &error);
    }
    // A missing default file is passed over silently; one that exists but cannot be read is
    // logged. Either way there are no snippets.
    if (!loaded) {
        if (QFileInfo::exists(file))
            AdmXml::log("LoadFile", 1, QStringLiteral("Cannot read snippets from %1: %2").arg(file, error));
        return;
    }
    const TiXmlElement* root = doc.FirstChildElement("settings");
    if (!root)
        return;
    for (const TiXmlElement* s = root->FirstChildElement("snippets"); s; s = s->NextSiblingElement("snippets"))
        if (auto list = AdmSnippetsList::fromXml(s))
            snippetsLists.push_back(std::move(list));
}

// Writes the file entirely from the lists in memory; unlike saveSettings(), it carries nothing
// over from the old content.
bool CGlobalSetting::saveSnippets() const
{
    const QString path = snippetFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The byte-order mark stays when the file replaced had one.
    bool bom = false;
    if (QFileInfo::exists(path)) {
        TiXmlDocument old;
        // Loaded only to learn about the byte-order mark, so the result is not checked.
        AdmXml::load(path, old, nullptr, &bom);
    }
    TiXmlDocument doc;
    TiXmlElement root("settings");
    AdmXml::setAttr(&root, "version", GetFileFormatVersion());
    for (const auto& list : snippetsLists)
        root.InsertEndChild(list->toXml());
    doc.InsertEndChild(root);
    m_lastWriteError.clear();
    const bool written = AdmXml::save(path, doc, &m_lastWriteError, bom);
    // Tells saveUnsavedChanges() whether to try again. No copy is needed, as the lists themselves
    // are still in memory.
    m_snippetsUnsaved = !written;
    return written;
}
