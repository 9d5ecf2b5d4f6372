/*
 * Holds the table of file kinds and carries their shell associations in and out. The table is
 * filled from the settings XML or from built-in rows, and both ways go through clear and append,
 * which lock one step at a time. A kind keeps its extensions twice: findByFileName searches the
 * text, while isKnownExtension and the association calls use the split list. So splitExtensions
 * has to follow each setExtensions, or the two disagree.
 */
#include "project/AdmFileTypes.h"

#include "foundation/FileTypeAssociations.h"
#include "project/AdmXml.h"

#include <tinyxml.h>

void AdmFileType::splitExtensions()
{
    // Starting from an empty list lets the split be repeated without doubling entries: "htm;;.xml"
    // gives ".htm" and ".xml" each time.
    m_list.clear();
    for (const QString& piece : m_extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_list.append(piece.startsWith(QLatin1Char('.')) ? piece : QLatin1Char('.') + piece);
}

bool AdmFileType::registerAssociations() const
{
    FileTypeAssociations& fta = FileTypeAssociations::getInstance();
    // An extension that already has the association counts as done. The first failure ends the
    // loop, and the associations made before it stay.
    for (const QString& ext : m_list)
        if (!fta.isAssociated(ext, m_action) && !fta.associate(ext, m_action))
            return false;
    return true;
}

bool AdmFileType::unregisterAssociations() const
{
    FileTypeAssociations& fta = FileTypeAssociations::getInstance();
    // Only an extension associated with this kind's own action is released; one tied to another
    // action is passed over.
    for (const QString& ext : m_list)
        if (fta.isAssociated(ext, m_action) && !fta.unassociate(ext))
            return false;
    return true;
}

int AdmFileType::refreshAssociationState() const
{
    FileTypeAssociations& fta = FileTypeAssociations::getInstance();
    int count = 0;
    for (const QString& ext : m_list)
        if (fta.isAssociated(ext, m_action))
            ++count;
    // This test comes first so that a kind without extensions reports none rather than all. For
    // ".html;.htm" with one of them associated, the count is 1 of 2 and the answer is 2.
    if (count == 0)
        return 0;
    return count == m_list.size() ? 1 : 2;
}

AdmFileType* AdmFileTypes::append(std::unique_ptr<AdmFileType> t)
{
    std::lock_guard<std::mutex> hold(m_changeLock);
    m_types.push_back(std::move(t));
    // The kinds live on the heap, so the returned pointer survives growth of the vector and ends
    // only with clear.
    return m_types.back().get();
}

void AdmFileTypes::setDefaults()
{
    struct Row {
        const char* name;
        const char* extensions;
        const char* action;
        bool associated;
    };
    static const Row rows[] = {
        {"Cascading Style Sheets", ".css", "Edit", false},
        {"HTML Page", ".html;.htm", "Edit", false},
        {"Java Class", ".class", "Edit", false},
        {"Java Source Code", ".java", "Edit", false},
        {"JavaTM Archive", ".jar;.war", "Edit", false},
        {"Java Server Page", ".jsp", "Edit", false},
        {"Quendrail Project File", ".cpj", "Open", true},
        {"Quendrail Workspace File", ".cws", "Open", true},
        {"Quendrail Workspace Interface File", ".cwi", "Open", true},
        {"Plain Text Document", ".txt;.log;.text", "Edit", false},
        {"XML File", ".xml", "Edit", false},
        {"XML Schema Definition", ".xsd", "Edit", false},
        {"JavaScript", ".js", "Edit", false},
    };
    // The change lock must not be held here: clear and append each take it, and a std::mutex
    // cannot be locked twice by one thread.
    clear();
    for (const Row& r : rows) {
        auto t = std::make_unique<AdmFileType>();
        t->setName(QString::fromLatin1(r.name));
        t->setExtensions(QString::fromLatin1(r.extensions));
        t->setAction(QString::fromLatin1(r.action));
        t->associated = r.associated;
        t->splitExtensions();
        append(std::move(t));
    }
}

void AdmFileTypes::loadSettings(const QString& settingsFile)
{
    clear();
    TiXmlDocument doc;
    const TiXmlElement* section = nullptr;
    if (AdmXml::load(settingsFile, doc)) {
        const TiXmlElement* root = doc.FirstChildElement("settings");
        const TiXmlElement* options = root ? root->FirstChildElement("options") : nullptr;
        section = options ? options->FirstChildElement("FileTypes") : nullptr;
    }
    // The built-in rows come in when the file does not load or a level of the path is absent. A
    // section that exists but is empty leaves an empty table.
    if (!section) {
        setDefaults();
        return;
    }
    for (const TiXmlElement* e = section->FirstChildElement("FileType"); e; e = e->NextSiblingElement("FileType")) {
        auto t = std::make_unique<AdmFileType>();
        t->setName(AdmXml::attr(e, "name"));
        t->setExtensions(AdmXml::attr(e, "extensions"));
        t->splitExtensions();
        // Without the attribute the kind keeps its initial action, "Edit".
        if (auto action = AdmXml::attrIfPresent(e, "action"))
            t->setAction(*action);
        append(std::move(t));
    }
}

void AdmFileTypes::clear()
{
    std::lock_guard<std::mutex> hold(m_changeLock);
    m_types.clear();
}

bool AdmFileTypes::hasTypeFor(const QString& extension) const
{
    // findByFileName takes no lock itself, so it can run under this one. Only a yes or no leaves
    // the lock, never a pointer that a later clear would invalidate.
    std::lock_guard<std::mutex> hold(m_changeLock);
    return findByFileName(extension) != nullptr;
}

AdmFileType* AdmFileTypes::findByFileName(const QString& extension) const
{
    const QString ext = extension.toLower();
    // The separators on both sides force a whole-piece match: ";.htm;" is not found in ";.html;".
    const QString needle = QLatin1Char(';') + ext + QLatin1Char(';');
    for (const auto& t : m_types)
        if ((QLatin1Char(';') + t->getExtensions() + QLatin1Char(';')).contains(needle))
            return t.get();
    return nullptr;
}

bool AdmFileTypes::isKnownExtension(const QString& extension) const
{
    std::lock_guard<std::mutex> hold(m_changeLock);
    // The extension is compared exactly as passed, with its dot and without lower-casing.
    for (const auto& t : m_types)
        if (t->extensionList().contains(extension))
            return true;
    return false;
}

TiXmlElement AdmFileTypes::toXml() const
{
    TiXmlElement section("FileTypes");
    for (const auto& t : m_types) {
        TiXmlElement e("FileType");
        AdmXml::setAttr(&e, "name", t->getName());
        AdmXml::setAttr(&e, "extensions", t->getExtensions());
        AdmXml::setAttr(&e, "action", t->getAction());
        // TinyXML inserts a copy, so the local element may go out of scope. The extensions are
        // written as text, which loadSettings splits again.
        section.InsertEndChild(e);
    }
    return section;
}
