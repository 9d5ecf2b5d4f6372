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
    // Without a main class of its own and with several in the project: the class the
    // active editor declares, else the one the user chooses, which the project keeps.
    bool chooseRunTarget() override;
    QString runTargetName() const override;
    // A main class of the project: the last one the code model lists for its sources,
    // else the project's name.
    QString findMainClass() const;
    // The question that lists the classes to run.
    static inline const QString ChooseClassTitle = QStringLiteral("Run");
    static inline const QString ChooseClassText =
        QStringLiteral("Several classes of the project declare main. Choose the class to run:");

    QString getMainClass() const override { return m_mainClass; }
    void setMainClass(QString text) override { m_mainClass = std::move(text); }
    QString getMainClassParameter() const override { return m_mainClassParameter; }
    void setMainClassParameter(QString text) override { m_mainClassParameter = std::move(text); }
    QString getJavaExe() const override { return m_javaExe; }
    void setJavaExe(QString text) override { m_javaExe = std::move(text); }

private:
    // Keeps the class the user chose: the profile's own main class, or, for the built-in
    // profile, a new default profile that names it.
    void keepChosenClass(const QString& chosen);
    QString unusedProfileName(const QString& wanted) const;

    QString m_mainClass;
    // The class a run settled on when the profile names none (not stored).
    QString m_runClass;
    QString m_mainClassParameter;
    QString m_javaExe = QStringLiteral("\"[$JAVAHOME]/bin/java\"");
};
