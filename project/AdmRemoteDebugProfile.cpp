/*
 * Converts a remote debug profile to its project-file element and back, letting the caller choose
 * whether the startup path is written, while reading takes that path whenever it is there.
 */
#include "project/AdmRemoteDebugProfile.h"

#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"
#include "project/PortField.h"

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

AdmRemoteDebugProfile* AdmRemoteDebugProfile::fromXml(const TiXmlElement* e, const QString& file, QStringList* notices)
{
    auto* p = new AdmRemoteDebugProfile;
    p->setName(AdmXml::attr(e, "name"));
    p->host = AdmXml::attr(e, "host");
    // Without the attribute the port stays 0 and no notice arises; only a present value goes
    // through PortField, with the settings' port handed over as the replacement.
    if (auto port = AdmXml::attrIfPresent(e, "port")) {
        QString message;
        p->port = PortField::read(*port, file, QStringLiteral("remote debug profile \"%1\" port").arg(p->getName()),
                                  CGlobalSetting::getInstance()->port, &message);
        if (notices && !message.isEmpty())
            notices->append(message);
    }
    p->startupPath = AdmXml::attr(e, "startupPath");
    return p;
}
