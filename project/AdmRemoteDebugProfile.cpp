#include "project/AdmRemoteDebugProfile.h"

#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"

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
    if (auto port = AdmXml::attrIfPresent(e, "port"))
        p->port = AdmXml::boundedPort(*port, QStringLiteral("Remote debug profile \"%1\"").arg(p->getName()),
                                      CGlobalSetting::getInstance()->port);
    p->startupPath = AdmXml::attr(e, "startupPath");
    return p;
}
