/*
 * Builds, edits and saves JDK profiles and keeps the list that owns them. A profile turns its home
 * folder and class-path entries into a quoted boot class path, a javac command or a "compiler" XML
 * element. The list also points at a default and a current profile, and each listed profile points
 * back at it so that its destructor can clear those pointers. CreateDefaultJdkProfile finds a JDK,
 * fills a profile, appends it, makes it the default and saves it.
 */
#include "project/AdmCompiler.h"

#include "foundation/JdkDetection.h"
#include "project/AdmLibrary.h"
#include "foundation/PathUtils.h"
#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"
#include "project/ProjectFileFrame.h"

#include <QDir>

#include <algorithm>

#include <tinyxml.h>

AdmCompiler::AdmCompiler() = default;

AdmCompiler::~AdmCompiler()
{
    // m_list is null for a profile that was never appended, or that remove or clear has taken out;
    // such a profile has no list to tell.
    if (m_list)
        m_list->forget(this);
}

AdmClasspath* AdmCompiler::addEntry(const QString& path)
{
    auto entry = std::make_unique<AdmClasspath>(nullptr);
    entry->setEntryPath(path);
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

QString AdmCompiler::getJavacPath() const
{
    return m_homePath + QStringLiteral("/bin/javac");
}

TiXmlElement AdmCompiler::toXml() const
{
    TiXmlElement e("compiler");
    AdmXml::setAttr(&e, "version", GetFileFormatVersion());
    AdmXml::setAttr(&e, "name", getName());
    AdmXml::setAttr(&e, "homepath", m_homePath);
    // The attribute is written for the default profile alone, so the default must be set in the
    // list before the profile is saved.
    if (CGlobalSetting::getInstance()->jdkProfiles().defaultProfile() == this)
        e.SetAttribute("default", "1");
    e.SetAttribute("isCustomEdit", isCustomEdit ? "1" : "0");
    AdmXml::setAttr(&e, "customcommand", m_customCommand);
    for (const auto& entry : m_entries) {
        TiXmlElement c("classpath");
        AdmXml::setAttr(&c, "path", entry->getPath());
        e.InsertEndChild(c);
    }
    for (const QString& doc : m_docs) {
        if (doc.trimmed().isEmpty())
            continue;
        TiXmlElement d("compilerdoc");
        AdmXml::setAttr(&d, "path", doc);
        e.InsertEndChild(d);
    }
    return e;
}

AdmClasspath* AdmCompiler::findClasspath(const QString& path) const
{
    for (const auto& entry : m_entries)
        if (pathsEqual(entry->getPath(), path))
            return entry.get();
    return nullptr;
}

// With home /opt/jdk the entry ./lib/a.jar gives "/opt/jdk/lib/a.jar": including the quotes and
// the colon, so getBootClasspath can join items without a separator of its own.
QString AdmCompiler::getClasspathItem(const AdmClasspath& entry) const
{
    // Entries relative to the home folder ("./jre/lib/rt.jar", "\lib\a.jar") are joined to it;
    // ".." steps are resolved, never stripped.
    const QString path = ResolveStoredPath(m_homePath, entry.getPath());
    return QLatin1Char('"') + path + QStringLiteral("\":");
}

QString AdmCompiler::getBootClasspath() const
{
    QString text;
    for (const auto& entry : m_entries)
        text += getClasspathItem(*entry);
    return text;
}

void AdmCompiler::openDocumentation(ProjectPrompts& prompts) const
{
    openDocumentationLocation(m_docs, prompts);
}

std::unique_ptr<AdmCompiler> AdmCompiler::clone() const
{
    auto copy = std::make_unique<AdmCompiler>();
    copy->m_homePath = m_homePath;
    copy->m_customCommand = m_customCommand;
    copy->isCustomEdit = isCustomEdit;
    copy->m_docs = m_docs;
    for (const auto& entry : m_entries)
        copy->addEntry(entry->getPath());
    return copy;
}

void AdmCompiler::applyClasspathItems(const QStringList& items)
{
    auto listed = [&items](const QString& text) {
        for (const QString& item : items)
            if (item.compare(text, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // An entry stays if either its home-relative form or its stored path is listed, since the page
    // may show both. Letter case is ignored here, while the placing below relies on pathsEqual.
    std::erase_if(m_entries, [&](const std::unique_ptr<AdmClasspath>& entry) {
        return !listed(relativeToHome(entry->getPath())) && !listed(entry->getPath());
    });
    // The first "placed" entries are settled. Take entries a, b, c and the items c and a: b is
    // dropped, c moves from index 1 to 0, and a then stays at index 1. A repeated item is found
    // among the settled entries and skipped without raising the count.
    size_t placed = 0;
    for (const QString& item : items) {
        const QString path = MakeAbsolutePath(m_homePath, item);
        auto found = std::find_if(m_entries.begin() + long(std::min(placed, m_entries.size())), m_entries.end(),
                                  [&path](const auto& e) { return pathsEqual(e->getPath(), path); });
        const bool earlier = std::any_of(m_entries.begin(), m_entries.begin() + long(std::min(placed, m_entries.size())),
                                         [&path](const auto& e) { return pathsEqual(e->getPath(), path); });
        if (earlier)
            continue;
        if (found != m_entries.end()) {
            auto entry = std::move(*found);
            m_entries.erase(found);
            m_entries.insert(m_entries.begin() + long(placed), std::move(entry));
        } else {
            auto entry = std::make_unique<AdmClasspath>(nullptr);
            entry->setEntryPath(path);
            m_entries.insert(m_entries.begin() + long(std::min(placed, m_entries.size())), std::move(entry));
        }
        ++placed;
    }
}

QString AdmCompiler::relativeToHome(const QString& path) const
{
    if (m_homePath.isEmpty())
        return path;
    return MakeRelativePath(m_homePath.endsWith(QLatin1Char('/')) ? m_homePath : m_homePath + QLatin1Char('/'), path);
}

// Home /opt/jdk and the item ./lib/a.jar give "/opt/jdk/bin/javac" -classpath
// "/opt/jdk/lib/a.jar": -g with a space at the end. Without items the -classpath part is left out.
QString AdmCompiler::defaultCommand(const QString& home, const QStringList& classpathItems)
{
    QString command = QLatin1Char('"') + home + QStringLiteral("/bin/javac\"");
    if (!classpathItems.isEmpty()) {
        QString classpath;
        for (const QString& item : classpathItems)
            classpath += QLatin1Char('"') + MakeAbsolutePath(home, item) + QStringLiteral("\":");
        command += QStringLiteral(" -classpath ") + classpath;
    }
    return command + QStringLiteral(" -g ");
}

AdmCompilerList::~AdmCompilerList()
{
    // Runs while the list's members still exist; left to member destruction, each profile would
    // call forget on a list already being torn down.
    clear();
}

AdmCompiler* AdmCompilerList::append(std::unique_ptr<AdmCompiler> profile)
{
    profile->m_list = this;
    m_profiles.push_back(std::move(profile));
    return m_profiles.back().get();
}

void AdmCompilerList::remove(AdmCompiler* profile)
{
    for (auto it = m_profiles.begin(); it != m_profiles.end(); ++it)
        if (it->get() == profile) {
            // The profile is moved out so that it outlives its slot in the vector, and dies at the
            // return. With m_list null its destructor does not call back, hence the explicit
            // forget.
            auto owned = std::move(*it);
            m_profiles.erase(it);
            owned->m_list = nullptr;
            forget(profile);
            return;
        }
}

void AdmCompilerList::clear()
{
    // By the time the profiles die in this local vector, the list is already empty and has no
    // default or current profile.
    auto profiles = std::move(m_profiles);
    m_profiles.clear();
    m_default = m_current = nullptr;
    for (auto& p : profiles)
        p->m_list = nullptr;
    profiles.clear();
}

void AdmCompilerList::forget(const AdmCompiler* p)
{
    if (m_default == p)
        m_default = nullptr;
    if (m_current == p)
        m_current = nullptr;
}

AdmCompiler* CreateDefaultJdkProfile()
{
    // The JDKs on the search path come first; installed ones are looked for only if that gave
    // none, and the first home found is used.
    QStringList homes;
    FindJdkOnPath(homes, true);
    if (homes.isEmpty())
        FindInstalledJdks(homes, true);
    if (homes.isEmpty())
        return nullptr;
    auto jdk = std::make_unique<AdmCompiler>();
    jdk->setName(QStringLiteral("Default_JDK"));
    jdk->setHomePath(homes.first());
    // A modern JDK has no run-time jar: its class library is the jmods archives.
    for (const QString& lib : JdkClassLibrary(homes.first()))
        jdk->addEntry(lib);
    AdmCompilerList& list = CGlobalSetting::getInstance()->jdkProfiles();
    AdmCompiler* made = list.append(std::move(jdk));
    list.setDefaultProfile(made);
    TiXmlElement compilers("compilers");
    compilers.InsertEndChild(made->toXml());
    CGlobalSetting::getInstance()->saveSettings(compilers);
    return made;
}

bool JdkProfileNameExists(const QString& name)
{
    for (const auto& p : CGlobalSetting::getInstance()->jdkProfiles().profiles())
        if (p->getName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
