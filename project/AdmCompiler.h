#pragma once

#include "codemodel/PackageInfo.h"
#include "project/AdmClasspath.h"

#include <QStringList>

class ProjectPrompts;

#include <memory>
#include <vector>

class AdmCompilerList;
class AdmProject;

// A JDK profile: home folder, boot class-path entries, optional custom command, documentation.
class AdmCompiler : public AdmBase {
public:
    AdmCompiler();
    ~AdmCompiler() override;

    QString getHomePath() const { return m_homePath; }
    void setHomePath(const QString& path) { m_homePath = path; }
    QString getCustomCommand() const { return m_customCommand; }
    void setCustomCommand(const QString& command) { m_customCommand = command; }
    bool isCustomEdit = false;

    const std::vector<std::unique_ptr<AdmClasspath>>& entries() const { return m_entries; }
    AdmClasspath* addEntry(const QString& path);
    QStringList& docs() { return m_docs; }
    const QStringList& docs() const { return m_docs; }

    QString getJavacPath() const; // home + "/bin/javac"
    TiXmlElement toXml() const;   // "compiler"
    AdmClasspath* findClasspath(const QString& path) const;
    // One boot class-path item: the entry resolved against the home folder, quoted, then ":".
    QString getClasspathItem(const AdmClasspath& entry) const;
    QString getBootClasspath() const;
    void openDocumentation(ProjectPrompts& prompts) const;
    // The package of a folder below a class-folder entry: the path relative to the entry with
    // "/" turned into ".", found or made in the project's package manager; empty when the
    // folder is not below the entry or the project has no package manager.
    static PackageInfoRef findPackageOfClassFolder(AdmProject& project, const QString& entryPath, const QString& folder);
    // A copy without the name (the caller names it).
    std::unique_ptr<AdmCompiler> clone() const;
    // Takes the class path from a list of items as the profile page shows them (relative to
    // the home or absolute): entries that no item names go; each item's absolute path is
    // placed at its position, an existing entry of that path moved there, so items naming
    // one path leave one entry. Entries kept but named by no item stay behind, in order.
    void applyClasspathItems(const QStringList& items);
    // A path as the Classpath page shows it: "./rest" under the home (a folder, whether or not
    // it exists yet), else the path itself.
    QString relativeToHome(const QString& path) const;
    // The compiler command of a home and class-path items: javac in double quotes, the
    // items made absolute, each quoted and followed by ":", after " -classpath ", then " -g ".
    static QString defaultCommand(const QString& home, const QStringList& classpathItems);

private:
    friend class AdmCompilerList;
    AdmCompilerList* m_list = nullptr; // the list that holds this profile, told when it dies
    QString m_homePath;
    std::vector<std::unique_ptr<AdmClasspath>> m_entries;
    QString m_customCommand;
    QStringList m_docs;
};

// The list of JDK profiles with its default and current profile (owned by the main frame).
class AdmCompilerList {
public:
    ~AdmCompilerList();
    const std::vector<std::unique_ptr<AdmCompiler>>& profiles() const { return m_profiles; }
    AdmCompiler* append(std::unique_ptr<AdmCompiler> profile);
    void remove(AdmCompiler* profile);
    void clear();
    int size() const { return int(m_profiles.size()); }
    AdmCompiler* defaultProfile() const { return m_default; }
    void setDefaultProfile(AdmCompiler* p) { m_default = p; }
    AdmCompiler* currentProfile() const { return m_current; }
    void setCurrentProfile(AdmCompiler* p) { m_current = p; }
    // Called by a dying profile so that no default or current pointer dangles.
    void forget(const AdmCompiler* p);

private:
    std::vector<std::unique_ptr<AdmCompiler>> m_profiles;
    AdmCompiler* m_default = nullptr;
    AdmCompiler* m_current = nullptr;
};

// Makes "Default_JDK" from the first JDK found on this machine; none when there is none.
AdmCompiler* CreateDefaultJdkProfile();
// True when a JDK profile of the main frame's list has this name (letter case ignored).
bool JdkProfileNameExists(const QString& name);
