#pragma once

#include "project/AdmBase.h"

#include <memory>

class AdmCompiler;
class AdmProject;
struct ProjectRoles;
class TiXmlElement;

// How one project is launched: the kind-independent part of a run profile. Texts are
// templates with the macros "[$JAVAHOME]" and "[$CLASSPATH]", replaced by plain,
// case-sensitive substitution of every occurrence.
class AdmRunProfile : public AdmBase {
public:
    explicit AdmRunProfile(AdmProject* project = nullptr);
    ~AdmRunProfile() override;

    // A copy of the same kind without the name and never auto-created; owned by the caller.
    virtual std::unique_ptr<AdmRunProfile> clone() const;
    // Asks the owning project to execute this profile.
    bool run(bool debug);
    // The command line that launches the profile; debug may be cleared by a kind that
    // cannot be debugged. useBackupBuild runs the copy of the last successful build.
    virtual QString getCommandLine(bool& debug, bool useBackupBuild);
    // Settles, before a run, what the run starts when the profile leaves it open (asking
    // the user when only the user can tell); false when the user cancelled.
    virtual bool chooseRunTarget() { return true; }
    // What the run starts, for the run pane's first line; empty when the command says it.
    virtual QString runTargetName() const { return QString(); }

    // The "runprofile" element of the project file and its reading (missing attributes
    // keep their values).
    virtual TiXmlElement toXml() const;
    virtual void readXml(const TiXmlElement* e);

    // A Java launcher command line: exe " -classpath " classPath mainClass [arguments].
    static QString expandCommandLine(AdmProject* project, const QString& exe, const QString& classPath,
                                     const QString& mainClass, const QString& arguments, bool useBackupBuild);
    // Inserts the JDWP option after the launcher named in the command ("java" as a whole
    // file name), at the first blank after it; unchanged when there is none.
    static QString insertDebugOption(const QString& command, bool debug);
    // The JDK profile a run uses: the project's own, else the default one.
    static AdmCompiler* runJdk(const AdmProject* project);

    AdmProject* getProject() const { return m_project; }
    // The roles of the owning project, quiet without one.
    const ProjectRoles& roles() const;
    QString getClassPath() const { return m_classPath; }
    void setClassPath(QString text) { m_classPath = std::move(text); }
    QString getCustomCommand() const { return m_customCommand; }
    void setCustomCommand(QString text) { m_customCommand = std::move(text); }
    bool isCustomEdit() const { return m_customEdit; }
    void setCustomEdit(bool on) { m_customEdit = on; }
    bool isAutoCreated() const { return m_autoCreated; }
    void setAutoCreated(bool on) { m_autoCreated = on; }
    // The kind's first and second own text and its launcher template (empty for the base).
    virtual QString getMainClass() const { return QString(); }
    virtual void setMainClass(QString text) { (void)text; }
    virtual QString getMainClassParameter() const { return QString(); }
    virtual void setMainClassParameter(QString text) { (void)text; }
    virtual QString getJavaExe() const { return QString(); }
    virtual void setJavaExe(QString text) { (void)text; }

protected:
    // The custom command when it is in use, else empty.
    QString activeCustomCommand() const;
    void copyBaseTo(AdmRunProfile& copy) const;
    // Appends "classpath" (when asked), "isCustomEdit" and "customcommand", in that order.
    void writeCommandAttributes(TiXmlElement& e, bool withClassPath) const;

    AdmProject* m_project;
    QString m_classPath = QStringLiteral("[$CLASSPATH]");
    QString m_customCommand;
    bool m_customEdit = false;
    bool m_autoCreated = false;
};

// Reads a "1"/"0" flag attribute into on when present.
void readFlagAttribute(const TiXmlElement* e, const char* name, bool& on);
// Reads a text attribute into text when present.
void readTextAttribute(const TiXmlElement* e, const char* name, QString& text);
