#include "project/AdmServer.h"

#include "project/AdmXml.h"

#include <tinyxml.h>

std::unique_ptr<AdmServer> AdmServer::clone() const
{
    auto copy = std::make_unique<AdmServer>();
    copy->setHomePath(m_homePath);
    copy->setPort(m_port);
    return copy;
}

bool AdmServer::equals(const AdmServer& other) const
{
    return getName() == other.getName() && m_homePath == other.m_homePath && m_port == other.m_port;
}

TiXmlElement AdmServer::toXml() const
{
    TiXmlElement e("serverprofile");
    AdmXml::setAttr(&e, "type", getType());
    AdmXml::setAttr(&e, "name", getName());
    AdmXml::setAttr(&e, "homepath", m_homePath);
    AdmXml::setAttr(&e, "port", m_port);
    e.InsertEndChild(libcontainersToXml(m_containers));
    return e;
}
