#include "project/AdmRemoteDebugProfile.h"

#include "project/AdmXml.h"

#include <tinyxml.h>

TiXmlElement AdmRemoteDebugProfile::toXml(bool withStartupPath) const
{
    TiXmlElement e("remotedebugprofile");
    AdmXml::setAttr(&e, "name", getName());
    AdmXml::setAttr(&e, "host", host);
    AdmXml::setAttr(&e, "port", port);
    if (withStartupPath)
        AdmXml::setAttr(&e, "startupPath", startupPath);
    return e;
}

AdmRemoteDebugProfile* AdmRemoteDebugProfile::fromXml(const TiXmlElement* e)
{
    auto* p = new AdmRemoteDebugProfile;
    p->setName(AdmXml::attr(e, "name"));
    p->host = AdmXml::attr(e, "host");
    const QString port = AdmXml::attr(e, "port");
    if (auto n = AdmXml::strictInt(port))
        p->port = *n;
    else if (!port.isEmpty())
        AdmXml::log("ProjectMaintenance", 1, QStringLiteral("Remote debug profile \"%1\": port \"%2\" is not a number").arg(p->getName(), port));
    p->startupPath = AdmXml::attr(e, "startupPath");
    return p;
}
