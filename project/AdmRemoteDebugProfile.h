#pragma once

#include "project/AdmBase.h"

class TiXmlElement;

// Where to attach the debugger to a virtual machine that runs elsewhere.
class AdmRemoteDebugProfile : public AdmBase {
public:
    QString host;
    int port = 0;
    QString sourceLookupPath;  // not stored in the project file
    QString startupPath;       // web projects only

    TiXmlElement toXml(bool withStartupPath) const; // "remotedebugprofile"
    static AdmRemoteDebugProfile* fromXml(const TiXmlElement* e);
};
