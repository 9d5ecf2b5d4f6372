#pragma once

#include "project/AdmRunProfile.h"

// A run profile of an applet project: the JDK's applet viewer on an HTML page, either a
// page of the output folder or one generated for an applet class.
class AdmAptRunProfile : public AdmRunProfile {
public:
    explicit AdmAptRunProfile(AdmProject* project);

    std::unique_ptr<AdmRunProfile> clone() const override;
    // Never debugged unless it is a custom command (debug is cleared otherwise).
    QString getCommandLine(bool& debug, bool useBackupBuild) override;
    TiXmlElement toXml() const override;
    void readXml(const TiXmlElement* e) override;
    // The viewer command line; generatePage false writes no page (the dialog's preview).
    static QString expandCommandLine(AdmProject* project, const QString& exe, bool useAppletClass,
                                     const QString& page, bool generatePage);

    // appletURL is stored as "./" and the page's path below the output folder.
    QString getMainClass() const override { return m_appletURL; }
    void setMainClass(QString text) override { m_appletURL = std::move(text); }
    QString getMainClassParameter() const override { return m_appletClass; }
    void setMainClassParameter(QString text) override { m_appletClass = std::move(text); }
    QString getJavaExe() const override { return m_appletExe; }
    void setJavaExe(QString text) override { m_appletExe = std::move(text); }
    bool usesAppletClass() const { return m_usingAppletClass; }
    void setUsesAppletClass(bool on) { m_usingAppletClass = on; }

private:
    QString m_appletURL;
    QString m_appletClass;
    QString m_appletExe = QStringLiteral("\"[$JAVAHOME]/bin/appletviewer\"");
    bool m_usingAppletClass = false;
};
