/*
 * Builds, finds and replaces named sections in the XML tree that project-family files share. A
 * section is made on its own, filled, and then copied into the document, so the two share no node.
 * Loading checks the root element only; the version attributes are written here but not compared.
 */
#include "project/ProjectFileFrame.h"

#include "project/AdmXml.h"

#include <tinyxml.h>

QString GetFileFormatVersion()
{
    auto two = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
    return two(3) + two(0) + two(1);
}

int fileFormatVersionNumber()
{
    // toInt reads base 10, so the leading zero of "030001" just drops out.
    return GetFileFormatVersion().toInt();
}

TiXmlElement makeTargetSection(const QString& name)
{
    TiXmlElement e("target");
    AdmXml::setAttr(&e, "name", name);
    return e;
}

TiXmlElement makeListSection(const QString& name, const char* element, const char* attribute, const QStringList& texts)
{
    TiXmlElement section = makeTargetSection(name);
    for (const QString& text : texts) {
        TiXmlElement e(element);
        AdmXml::setAttr(&e, attribute, text);
        section.InsertEndChild(e);
    }
    return section;
}

bool putTargetSection(TiXmlDocument& doc, const QString& name, const TiXmlElement& section)
{
    const QByteArray wanted = name.toUtf8();
    TiXmlElement* root = doc.FirstChildElement("project");
    if (root) {
        AdmXml::setAttr(root, "version", GetFileFormatVersion());
        root->SetAttribute("formatVersion", "1");
        // RemoveChild deletes the node, so t can't lead to its next sibling: the scan starts over
        // after a removal and ends with a pass that finds nothing. Two sections of the name take
        // three passes.
        bool removed = true;
        while (removed) {
            removed = false;
            for (TiXmlElement* t = root->FirstChildElement("target"); t; t = t->NextSiblingElement("target")) {
                const char* n = t->Attribute("name");
                if (n && wanted == n) {
                    root->RemoveChild(t);
                    removed = true;
                    break;
                }
            }
        }
        root->InsertEndChild(section);
        return true;
    }
    TiXmlElement newRoot("project");
    AdmXml::setAttr(&newRoot, "version", GetFileFormatVersion());
    newRoot.SetAttribute("formatVersion", "1");
    newRoot.InsertEndChild(section);
    // The declaration must stand first in an XML file, so it is added only while the document is
    // still empty.
    if (!doc.FirstChild())
        doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    doc.InsertEndChild(newRoot);
    return true;
}

const TiXmlElement* findTargetSection(const TiXmlDocument& doc, const QString& name)
{
    const QByteArray wanted = name.toUtf8();
    const TiXmlElement* root = doc.FirstChildElement("project");
    if (!root)
        return nullptr;
    for (const TiXmlElement* e = root->FirstChildElement("target"); e; e = e->NextSiblingElement()) {
        const char* n = e->Attribute("name");
        if (n && wanted == n)
            return e;
    }
    return nullptr;
}

TiXmlElement* findTargetSection(TiXmlDocument& doc, const QString& name)
{
    // The cast to const picks the other overload, without which this would call itself; casting
    // const away again is sound because doc came in non-const.
    return const_cast<TiXmlElement*>(findTargetSection(static_cast<const TiXmlDocument&>(doc), name));
}

bool loadProjectFamilyFile(const QString& path, TiXmlDocument& doc, QString* error)
{
    if (!AdmXml::load(path, doc, error))
        return false;
    if (!doc.FirstChildElement("project")) {
        if (error)
            *error = QStringLiteral("the root element is not \"project\"");
        // A file with another root leaves the caller an empty document.
        doc.Clear();
        return false;
    }
    return true;
}
