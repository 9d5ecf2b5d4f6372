/*
 * Reads the layout XML into a tree of elements and writes such a tree back. Loading parses the
 * whole document into a local tree and takes it over only once it has proved well formed with the
 * right root; saving builds the whole text in memory before the file is touched. Callers work on
 * sections, the root's children named after a layout mode.
 */
#include "shell/LayoutFile.h"
#include "foundation/RegularFile.h"

#include "foundation/FileUtils.h"
#include "foundation/XmlNesting.h"
#include "platform/AppFolders.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

const LayoutFile::Element* LayoutFile::Element::child(const QString& childName) const
{
    // Looks at direct children only, and the first of several with the same name wins. The pointer
    // is into the list, so it holds only until that list changes.
    for (const Element& c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

LayoutFile::Element* LayoutFile::Element::child(const QString& childName)
{
    for (Element& c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

QString LayoutFile::Element::attribute(const QString& attributeName) const
{
    for (const auto& a : attributes)
        if (a.first == attributeName)
            return a.second;
    // A missing attribute cannot be told from an empty one by isEmpty().
    return QString();
}

QString LayoutFile::modeName(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("NormalSetting");
    case 1: return QStringLiteral("RunSetting");
    default: return QString();
    }
}

QString LayoutFile::defaultPath()
{
    return AppFolders::perUserFolder() + QStringLiteral("/layout_") + QLatin1String(Version) + QStringLiteral(".xml");
}

// Reads the element the reader stands on; a document nested deeper than the program's XML
// files may be is an error, before the recursion gets that deep.
static void readElement(QXmlStreamReader& r, LayoutFile::Element& e, int depth = 1)
{
    // The root has depth 1, so an element at exactly the maximum is still read. The raised error
    // sets hasError(), which ends the loops of all the callers up the recursion.
    if (depth > MaxXmlNestingDepth) {
        r.raiseError(QStringLiteral("XML elements nested more than %1 levels deep").arg(MaxXmlNestingDepth));
        return;
    }
    e.name = r.name().toString();
    // The attributes must be taken before the next readNext(), which moves the reader off this
    // start element.
    for (const QXmlStreamAttribute& a : r.attributes())
        e.attributes.append({ a.name().toString(), a.value().toString() });
    while (!r.atEnd() && !r.hasError()) {
        r.readNext();
        if (r.isStartElement()) {
            LayoutFile::Element c;
            readElement(r, c, depth + 1);
            e.children.append(std::move(c));
        } else if (r.isCharacters() && !r.isWhitespace()) {
            // Skips whitespace between elements, such as the indentation save() writes, and joins
            // text that comes in several pieces.
            e.text += r.text();
        } else if (r.isEndElement()) {
            // Each child's end was consumed by its own call, so this one closes e.
            return;
        }
    }
}

bool LayoutFile::load(const QString& path)
{
    const std::optional<QByteArray> bytes = RegularFile::readWhole(path);
    if (!bytes || bytes->isEmpty())
        return false;
    QXmlStreamReader r(*bytes);
    Element root;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            readElement(r, root);
            break;
        }
    }
    // Anything after the root (or an unclosed root) makes the document malformed.
    while (!r.atEnd() && !r.hasError())
        r.readNext();
    if (r.hasError() || root.name != QLatin1String("Settings"))
        return false;
    // Reached only on success; after a failed load the previous layout is still in place.
    m_root = std::move(root);
    return true;
}

static void writeElement(QXmlStreamWriter& w, const LayoutFile::Element& e)
{
    w.writeStartElement(e.name);
    for (const auto& a : e.attributes)
        w.writeAttribute(a.first, a.second);
    // All text goes before the children, so "x", a child and "y" come back as "xy" followed by the
    // child.
    if (!e.text.isEmpty())
        w.writeCharacters(e.text);
    for (const auto& c : e.children)
        writeElement(w, c);
    w.writeEndElement();
}

bool LayoutFile::save(const QString& path) const
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    writeElement(w, m_root);
    w.writeEndDocument();
    return !w.hasError() && writeFileAtomically(path, bytes);
}

const LayoutFile::Element* LayoutFile::section(int mode) const
{
    const QString name = modeName(mode);
    // An unknown mode has an empty name and gives null, as does a section that is not in the tree.
    return name.isEmpty() ? nullptr : m_root.child(name);
}

void LayoutFile::putSection(const Element& section)
{
    // Removes every section of that name, so duplicates from a loaded file end up as one.
    m_root.children.removeIf([&](const Element& c) { return c.name == section.name; });
    m_root.children.append(section);
}
