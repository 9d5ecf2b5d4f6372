#pragma once

#include "project/AdmBase.h"

#include <QStringList>

class TiXmlElement;

// Where to attach the debugger to a virtual machine that runs elsewhere.
class AdmRemoteDebugProfile : public AdmBase {
public:
    QString host;
    int port = 0;
    QString sourceLookupPath;  // not stored in the project file
    QString startupPath;       // web projects only

    TiXmlElement toXml(bool withStartupPath) const; // "remotedebugprofile"
    // A port that is no port takes the settings' debugger port; the message naming the
    // file, the field and the value is added to *notices.
    static AdmRemoteDebugProfile* fromXml(const TiXmlElement* e, const QString& file = QString(), QStringList* notices = nullptr);
};
