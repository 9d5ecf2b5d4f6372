// Tag-library discovery of a web project's package manager: descriptors in WEB-INF, in the
// archives of WEB-INF/lib and in web.xml's jsp-config; the archives of WEB-INF/lib go in
// front of the class path.

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/JarReader.h"
#include "codemodel/PackageManager.h"
#include "codemodel/TagLibraryRegistry.h"
#include "foundation/PathUtils.h"
#include "foundation/XmlDocument.h"


#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <tinyxml.h>

namespace {
// Passes null through, so an empty document or a root without children reaches the loops below as
// null and they simply do not run.
const TiXmlElement* firstChildElement(const TiXmlNode* node)
{
    return node ? node->FirstChildElement() : nullptr;
}

// Looks along the siblings from element on for a "uri" element, in either case, and registers its
// text for location.
void registerTldUri(const TiXmlElement* element, TagLibraryRegistry& registry, const QString& location)
{
    for (; element; element = element->NextSiblingElement()) {
        if (QString::fromUtf8(element->Value()).compare(QLatin1String("uri"), Qt::CaseInsensitive) != 0)
            continue;
        const char* text = element->GetText();
        const QString uri = text ? QString::fromUtf8(text).trimmed() : QString();
        if (!uri.isEmpty())
            registry.addTldLocation(uri, location);
        // The first uri element ends the search even when its text is blank; nothing is registered
        // then.
        return;
    }
}

// Looks only at the direct children of the root, so a uri element nested deeper is not taken for
// the library's own.
void registerTldDocument(const TiXmlDocument& document, TagLibraryRegistry& registry, const QString& location)
{
    const TiXmlElement* root = firstChildElement(&document);
    registerTldUri(firstChildElement(root), registry, location);
}

// A missing child and a child without text both give an empty text. The element itself must not be
// null.
QString childText(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = element->FirstChildElement(name);
    if (!child)
        return QString();
    const char* text = child->GetText();
    return QString::fromUtf8(text ? text : "").trimmed();
}

QString folderOf(const QString& path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : path.left(slash);
}

// The file name is cut off first, so a dot in a folder does not count: "/a.b/c" gives an empty
// text, "/a.b/C.TLD" gives ".tld".
QString extensionOf(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

QString webXmlPath(const TagLibraryRegistry& registry)
{
    return registry.webRoot + QStringLiteral("/WEB-INF/web.xml");
}
}

// Made on first use and kept, with the web root the project had then. Null means that this is no
// web project, and the callers below stop on it.
TagLibraryRegistry* PackageManager::getTagLibraryRegistry()
{
    if (tagLibraryRegistry)
        return tagLibraryRegistry.get();
    if (!ownerProject || !ownerProject->isWebProject())
        return nullptr;
    tagLibraryRegistry = std::make_unique<TagLibraryRegistry>(ownerProject->getWebRoot());
    return tagLibraryRegistry.get();
}

// Works through one folder and calls itself for the subfolders; an empty argument starts at
// WEB-INF. Descriptors count outside lib, archives only directly in lib.
void PackageManager::scanWebInf(const QString& folderArgument)
{
    TagLibraryRegistry* registry = getTagLibraryRegistry();
    if (!registry)
        return;
    const QString webInf = registry->webRoot + QStringLiteral("/WEB-INF");
    const QString libFolder = webInf + QStringLiteral("/lib");
    const QString folder = folderArgument.isEmpty() ? webInf : folderArgument;
    QDir dir(folder);
    if (!dir.exists())
        return;
    // The calls for subfolders and scanJarForTlds take this lock again on the same thread while it
    // is held here, so it has to allow nesting.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    QStringList jars;
    // Sorting by name fixes the order in which the archives go on the class path.
    const QFileInfoList items = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& item : items) {
        const QString name = item.fileName();
        const QString path = folder + QLatin1Char('/') + name;
        if (item.isDir()) {
            // Skipped only directly below WEB-INF; a folder of the same name further down is
            // scanned.
            if (folder == webInf && (name == QLatin1String("classes") || name == QLatin1String("tags")))
                continue;
            scanWebInf(path);
        } else if (!folder.startsWith(libFolder)) {
            if (extensionOf(name) == QLatin1String(".tld"))
                scanTldFile(path);
        } else if (folder == libFolder && extensionOf(name) == QLatin1String(".jar")) {
            scanJarForTlds(path);
            jars << path;
        }
    }
    if (jars.isEmpty())
        return; // nothing to put in front of the class path at this level
    // The library archives come first in the search order; one already on the class path
    // keeps a single place (the front), so repeated scans do not pile up copies.
    QStringList classPathNow = getList(ClassPathList);
    // With archives a, b and a class path x, b, y the result is a, b, x, y: other entries keep
    // their order.
    QStringList updated = jars;
    for (const QString& entry : classPathNow)
        if (!jars.contains(entry))
            updated << entry;
    // A scan that changes nothing leaves the class path unset.
    if (updated != classPathNow)
        setClassPathUnlocked(updated, ClassPathList);
}

void PackageManager::scanTldFile(const QString& path)
{
    TagLibraryRegistry* registry = getTagLibraryRegistry();
    if (!registry || !QFileInfo::exists(path))
        return;
    // A descriptor that is still being written settles first.
    QThread::msleep(100);
    TiXmlDocument document;
    // A descriptor that fails to load, perhaps gone since the check above, leaves the registry as
    // it was.
    if (LoadXmlFile(document, path))
        registerTldDocument(document, *registry, path);
}

// Walks all entries of the archive and registers the descriptors under META-INF, subfolders
// included.
void PackageManager::scanJarForTlds(const QString& archivePath)
{
    TagLibraryRegistry* registry = getTagLibraryRegistry();
    if (!registry)
        return;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    JarReader* reader = openJar(String(archivePath));
    if (!reader)
        return;
    // The loop ends on a flag of the reader, so the flags are cleared before it is placed on the
    // first entry.
    reader->setFlags(0);
    reader->setIndexing(reader->isIndexEnabled());
    reader->goToFirstFile();
    // A requested stop ends the walk early; what was registered until then stays.
    while (!(reader->getFlags() & JarReader::NoCurrentEntry) && !stopRequested()) {
        const QString name = reader->getCurrentName().toCString();
        // 13 is the 9 characters of "META-INF/" plus the 4 of ".tld", so the two tests never share
        // characters.
        if (name.size() >= 13 && name.left(9).compare(QLatin1String("META-INF/"), Qt::CaseInsensitive) == 0 &&
            name.right(4).compare(QLatin1String(".tld"), Qt::CaseInsensitive) == 0) {
            // Only the bytes actually read are parsed, whatever size the header claims.
            std::vector<uint8_t> bytes;
            if (reader->readCurrentEntry(bytes)) {
                TiXmlDocument document;
                // The location continues the archive's path, as in "lib/a.jar/META-INF/c.tld",
                // which lets onWebFileRemoved drop it by the archive's path alone.
                if (ParseXmlText(document, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))))
                    registerTldDocument(document, *registry, archivePath + QLatin1Char('/') + name);
            }
        }
        reader->goToNextFile();
    }
    reader->setIndexing(false);
    // Every reader that openJar returned must come back here, so the loop skips bad entries
    // instead of returning.
    releaseJar(reader);
}

void PackageManager::readWebXmlTaglibs()
{
    TagLibraryRegistry* registry = getTagLibraryRegistry();
    if (!registry)
        return;
    const QString path = webXmlPath(*registry);
    QFileInfo info(path);
    if (!info.exists())
        return;
    const qint64 time = info.lastModified().toMSecsSinceEpoch();
    // Any difference counts, not just a later time, so a web.xml replaced by an older copy is read
    // too.
    if (time == webXmlTime)
        return;
    TiXmlDocument document;
    if (!LoadXmlFile(document, path))
        return; // read again next time: the time stays
    const TiXmlElement* root = firstChildElement(&document);
    for (const TiXmlElement* node = firstChildElement(root); node; node = node->NextSiblingElement()) {
        if (QString::fromUtf8(node->Value()).compare(QLatin1String("jsp-config"), Qt::CaseInsensitive) != 0)
            continue;
        // The step to the next sibling takes elements of any name; those without both children are
        // passed over below.
        for (const TiXmlElement* t = node->FirstChildElement("taglib"); t; t = t->NextSiblingElement()) {
            const TiXmlElement* uri = t->FirstChildElement("taglib-uri");
            const TiXmlElement* location = t->FirstChildElement("taglib-location");
            if (uri && location)
                registry->registerTagLibrary(childText(t, "taglib-uri"), childText(t, "taglib-location"));
        }
    }
    // This time was taken before the parse, so a write during it shows as a difference at the next
    // call.
    webXmlTime = time;
}

void PackageManager::onWebFileChanged(const QString& path)
{
    TagLibraryRegistry* registry = getTagLibraryRegistry();
    if (!registry)
        return;
    const QString extension = extensionOf(path);
    if (extension == QLatin1String(".tld")) {
        scanTldFile(path);
    } else if (extension == QLatin1String(".jar")) {
        scanJarForTlds(path);
        // A registry made earlier is returned without looking at the project, so ownerProject is
        // tested here again.
        const QString libDir = ownerProject ? ownerProject->getLibDir() : QString();
        if (!libDir.isEmpty() && pathsEqual(folderOf(path), libDir)) {
            QStringList list = getList(ClassPathList);
            if (!list.contains(path)) { // an archive keeps its one place on the class path
                // A single new archive goes to the end, whereas scanWebInf puts the archives of
                // lib in front.
                list << path;
                setClassPathUnlocked(list, ClassPathList);
            }
        }
    } else if (pathsEqual(path, webXmlPath(*registry))) {
        readWebXmlTaglibs();
    }
}

void PackageManager::onWebFileRemoved(const QString& path)
{
    TagLibraryRegistry* registry = getTagLibraryRegistry();
    if (!registry)
        return;
    // Tested before the extensions, as the check for .tld and .jar below would turn web.xml away.
    if (pathsEqual(path, webXmlPath(*registry))) {
        registry->clearWebXmlMappings();
        return;
    }
    const QString extension = extensionOf(path);
    if (extension != QLatin1String(".tld") && extension != QLatin1String(".jar"))
        return;
    // For an archive, path is the front part of the locations that scanJarForTlds registered.
    registry->removeTldLocationsUnder(path);
    getGlobalSymbolsDatabase().tagLibraryCache().removeUnder(path);
    const QString libDir = ownerProject ? ownerProject->getLibDir() : QString();
    if (extension == QLatin1String(".jar") && !libDir.isEmpty() && pathsEqual(folderOf(path), libDir)) {
        QStringList list = getList(ClassPathList);
        if (list.removeOne(path))
            setClassPathUnlocked(list, ClassPathList);
    }
}
