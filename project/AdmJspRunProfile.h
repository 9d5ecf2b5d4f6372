#pragma once

#include "project/AdmRunProfile.h"

// A run profile of a web project: the served folder and the page opened in the browser.
// It builds no command line; the web project launches the server instead.
class AdmJspRunProfile : public AdmRunProfile {
public:
    explicit AdmJspRunProfile(AdmProject* project);

    std::unique_ptr<AdmRunProfile> clone() const override;
    TiXmlElement toXml() const override;
    void readXml(const TiXmlElement* e) override;

    QString getMainClass() const override { return m_runningPath; }
    void setMainClass(QString text) override { m_runningPath = std::move(text); }
    QString getMainClassParameter() const override { return m_directoryIndex; }
    void setMainClassParameter(QString text) override { m_directoryIndex = std::move(text); }

private:
    QString m_runningPath;
    QString m_directoryIndex;
};
