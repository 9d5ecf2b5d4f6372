/*
 * Holds the settings of one external tool as plain values and declares their conversion to and
 * from XML.
 */
#pragma once

#include "project/AdmBase.h"

// The declaration is enough although toXml returns the element by value; code that calls toXml
// must include tinyxml.h.
class TiXmlElement;

// An external tool of the Tools menu.
class AdmExtToolProfile : public AdmBase {
public:
    AdmExtToolProfile() { setName(QString()); }

    QString getLocation() const { return m_location; }
    void setLocation(const QString& v) { m_location = v; }
    QString getWorkingDirectory() const { return m_workingDir; }
    void setWorkingDirectory(const QString& v) { m_workingDir = v; }
    QString getArgument() const { return m_argument; }
    void setArgument(const QString& v) { m_argument = v; }
    bool allocateconsole = false;

    TiXmlElement toXml() const;                       // "extToolProfile"
    static AdmExtToolProfile* fromXml(const TiXmlElement* e);

private:
    QString m_location;
    QString m_workingDir;
    QString m_argument;
};
