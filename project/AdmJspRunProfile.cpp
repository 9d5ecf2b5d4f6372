/*
 * Copies, writes and reads a web project's run profile by letting the base class handle the shared
 * settings first and then adding the running path and directory index, under attribute names that
 * toXml and readXml must spell alike.
 */
#include "project/AdmJspRunProfile.h"

#include "project/AdmXml.h"

#include <tinyxml.h>

AdmJspRunProfile::AdmJspRunProfile(AdmProject* project) : AdmRunProfile(project) {}

std::unique_ptr<AdmRunProfile> AdmJspRunProfile::clone() const
{
    // A field added to this class needs its own line below, or clones lose it.
    auto copy = std::make_unique<AdmJspRunProfile>(m_project);
    copyBaseTo(*copy);
    copy->m_runningPath = m_runningPath;
    copy->m_directoryIndex = m_directoryIndex;
    return copy;
}

TiXmlElement AdmJspRunProfile::toXml() const
{
    TiXmlElement e = AdmRunProfile::toXml();
    AdmXml::setAttr(&e, "runningpath", m_runningPath);
    AdmXml::setAttr(&e, "directoryIndex", m_directoryIndex);
    writeCommandAttributes(e, false);
    return e;
}

void AdmJspRunProfile::readXml(const TiXmlElement* e)
{
    AdmRunProfile::readXml(e);
    readTextAttribute(e, "runningpath", m_runningPath);
    readTextAttribute(e, "directoryIndex", m_directoryIndex);
}
