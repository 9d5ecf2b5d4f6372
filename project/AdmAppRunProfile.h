#pragma once

#include "project/AdmRunProfile.h"

// A run profile of an application project: main class, arguments and launcher.
class AdmAppRunProfile : public AdmRunProfile {
public:
    explicit AdmAppRunProfile(AdmProject* project);

    std::unique_ptr<AdmRunProfile> clone() const override;
    QString getCommandLine(bool& debug, bool useBackupBuild) override;
    TiXmlElement toXml() const override;
    void readXml(const TiXmlElement* e) override;
    // A main class of the project: the last one the code model lists for its sources,
    // else the project's name.
    QString findMainClass() const;

    QString getMainClass() const override { return m_mainClass; }
    void setMainClass(QString text) override { m_mainClass = std::move(text); }
    QString getMainClassParameter() const override { return m_mainClassParameter; }
    void setMainClassParameter(QString text) override { m_mainClassParameter = std::move(text); }
    QString getJavaExe() const override { return m_javaExe; }
    void setJavaExe(QString text) override { m_javaExe = std::move(text); }

private:
    QString m_mainClass;
    QString m_mainClassParameter;
    QString m_javaExe = QStringLiteral("\"[$JAVAHOME]/bin/java\"");
};
