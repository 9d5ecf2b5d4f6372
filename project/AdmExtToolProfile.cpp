/*
 * Writes an external tool to an XML element and reads it back, using the same attribute names in
 * both directions.
 */
#include "project/AdmExtToolProfile.h"

#include "project/AdmXml.h"
#include "project/ProjectFileFrame.h"

#include <tinyxml.h>

TiXmlElement AdmExtToolProfile::toXml() const
{
    TiXmlElement e("extToolProfile");
    AdmXml::setAttr(&e, "version", GetFileFormatVersion());
    AdmXml::setAttr(&e, "name", getName());
    AdmXml::setAttr(&e, "location", m_location);
    AdmXml::setAttr(&e, "workingdir", m_workingDir);
    AdmXml::setAttr(&e, "argument", m_argument);
    e.SetAttribute("allocateconsole", allocateconsole ? "1" : "0");
    return e;
}

AdmExtToolProfile* AdmExtToolProfile::fromXml(const TiXmlElement* e)
{
    // The caller owns the returned object. An attribute that is absent leaves its default, an
    // empty text or false.
    auto* tool = new AdmExtToolProfile;
    if (auto v = AdmXml::attrIfPresent(e, "name"))
        tool->setName(*v);
    if (auto v = AdmXml::attrIfPresent(e, "location"))
        tool->m_location = *v;
    if (auto v = AdmXml::attrIfPresent(e, "workingdir"))
        tool->m_workingDir = *v;
    if (auto v = AdmXml::attrIfPresent(e, "argument"))
        tool->m_argument = *v;
    // Exactly "1" switches the flag on; another value, such as "true", leaves it false.
    if (auto v = AdmXml::attrIfPresent(e, "allocateconsole"))
        tool->allocateconsole = *v == QLatin1String("1");
    return tool;
}
