/*
 * Gives the project-model tests a substitute for the windows, a private settings store and a few
 * file helpers. RecordingRoles hands out a ProjectRoles bundle that points back at the object
 * itself, so what the model asks ends up in public fields and its questions are answered from
 * values the test set beforehand. The JDK list belongs to the CGlobalSetting singleton, which
 * SettingsSandbox throws away on construction. A fixture using both therefore declares the sandbox
 * first, so that the roles work on the list of the new singleton.
 */
#pragma once

#include "project/AdmCompiler.h"
#include "project/ProjectRoles.h"
#include "project/CGlobalSetting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tinyxml.h>

// GoogleTest finds these overloads by argument-dependent lookup, so a failed comparison shows
// readable text rather than a container of characters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("; ")).toStdString() << ']'; }

// Recording fakes of the roles through which the project model reaches the windows: they
// record what the model asks and answer from a script. roles() is the bundle to hand to a
// workspace or project; the JDK list is the settings' one, emptied for every test.
class RecordingRoles : public ProjectPrompts,
                       public DocumentBinding,
                       public WorkspaceSession,
                       public CodeModelFactory,
                       public BuildRunControl,
                       public MainClassFinder,
                       public ParseProgress,
                       public ProjectTreeSink {
public:
    // Enters this object for the eight roles it implements. The launcher pointer is not touched
    // here; a subclass such as BuildHost sets it.
    RecordingRoles()
    {
        jdkProfiles().clear();
        m_roles.prompts = this;
        m_roles.documents = this;
        m_roles.session = this;
        m_roles.codeModel = this;
        m_roles.buildRun = this;
        m_roles.mainClasses = this;
        m_roles.progress = this;
        m_roles.tree = this;
    }
    ~RecordingRoles() override
    {
        // A sandbox destroyed before this object has already removed the singleton, and then there
        // is no list left to clear.
        if (CGlobalSetting::hasInstance())
            jdkProfiles().clear();
    }
    // m_roles holds pointers to this object, so a copy would hand out roles that lead to the
    // original.
    RecordingRoles(const RecordingRoles&) = delete;
    RecordingRoles& operator=(const RecordingRoles&) = delete;

    const ProjectRoles& roles() const { return m_roles; }
    ProjectRoles& roles() { return m_roles; }
    static AdmCompilerList& jdkProfiles() { return CGlobalSetting::getInstance()->jdkProfiles(); }

    // --- prompts ---
    void showMessage(const QString& text, Icon icon) override
    {
        messages.append(text);
        icons.append(icon);
    }
    // Takes the next answer from the front of the script; an empty script means No. With answers
    // {Cancel, Yes} the first call returns No and the second Yes.
    Answer askYesNo(const QString& text, const QString& yesLabel, const QString& noLabel) override
    {
        questions.append(text);
        buttons.append(QStringList{yesLabel, noLabel});
        const Answer a = answers.isEmpty() ? No : answers.takeFirst();
        return a == Cancel ? No : a; // two buttons: closing the box is the second one
    }
    Answer askYesNoCancel(const QString& text, const QString& yesLabel, const QString& noLabel) override
    {
        questions.append(text);
        buttons.append(QStringList{yesLabel, noLabel, QStringLiteral("Cancel")});
        return answers.isEmpty() ? No : answers.takeFirst();
    }
    // The question is stored as text|label and no entry goes into buttons, so questions and
    // buttons match by index only while askYesNo and askYesNoCancel alone are used.
    Answer askYesNoWithCheckBox(const QString& text, const QString& checkLabel, bool& checked) override
    {
        questions.append(text + QLatin1Char('|') + checkLabel);
        checked = tickCheckBox;
        return answers.isEmpty() ? No : answers.takeFirst();
    }
    QString askSaveFileName(const QString& initial, const QString&, const QString& filter) override
    {
        saveDialogs.append(initial + QLatin1Char('|') + filter);
        return saveAnswer;
    }
    VersionAnswer askNewerSettingsVersion(const QString& text) override
    {
        questions.append(text);
        return versionAnswer;
    }
    void openUrl(const QString& url) override { urls.append(url); }

    // --- code model, documents, session ---
    void switchCodeModelJdk(AdmCompiler*, bool) override { ++jdkSwitches; }
    QList<AdmOpenDocument> openDocuments() const override { return documents; }
    QString activeDocumentPath() const override { return activeDocument; }
    bool openDocumentAt(const QString& path, int line) override
    {
        opened.append(QStringLiteral("%1:%2").arg(path).arg(line));
        return true;
    }
    void activateDocument(const QString& path) override { activated = path; }
    void addRecentWorkspace(const QString& path) override { recent.append(path); }
    void closeAllDocuments() override { ++documentsClosed; }

    QStringList messages;
    QList<Icon> icons;
    QStringList questions;
    QList<QStringList> buttons; // the button labels of each question, in order
    QList<Answer> answers;
    bool tickCheckBox = false;
    QStringList saveDialogs;
    QString saveAnswer;
    VersionAnswer versionAnswer = Continue;
    QStringList urls;
    int jdkSwitches = 0;
    QList<AdmOpenDocument> documents;
    QString activeDocument;
    QStringList opened;
    QString activated;
    QStringList recent;
    int documentsClosed = 0;

protected:
    ProjectRoles m_roles;
};

// Copies a test-data file or folder tree to a path, every copy writable; the path.
inline QString copyTestTree(const QString& from, const QString& to)
{
    if (QFileInfo(from).isFile()) {
        QFile::copy(from, to);
        // QFile::copy takes over the source's permissions, so a read-only original would leave a
        // copy the test cannot rewrite.
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }
    // Hidden brings in dot files, and folders are entries of their own, so empty ones are copied
    // too.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString src = it.next();
        // The part after from keeps its leading slash: from /d/ws and src /d/ws/a/b.xml give
        // to/a/b.xml. A trailing slash on from would swallow that separator.
        const QString dst = to + src.mid(from.size());
        if (QFileInfo(src).isDir()) {
            QDir().mkpath(dst);
        } else {
            QFile::copy(src, dst);
            QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    return to;
}

// Copies a file or folder of the test data into a fresh temporary folder.
inline QString copyTestData(const QTemporaryDir& tmp, const QString& relative)
{
    // Only the last part of relative survives in the temporary folder: a/b/P.cpj arrives as P.cpj.
    const QString from = QStringLiteral(QUENDRAIL_TEST_DATA) + QLatin1Char('/') + relative;
    return copyTestTree(from, tmp.path() + QLatin1Char('/') + QFileInfo(from).fileName());
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names of the root's "target" sections in file order.
inline QStringList sectionNames(const QString& path)
{
    TiXmlDocument doc;
    QStringList names;
    const QByteArray bytes = readAll(path);
    doc.Parse(bytes.constData());
    const TiXmlElement* root = doc.RootElement();
    // Without a root element, as for an unreadable file, the list stays empty. An element that has
    // no name attribute is listed by its tag instead.
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        names.append(QString::fromUtf8(e->Attribute("name") ? e->Attribute("name") : e->Value()));
    return names;
}

// Gives every test a fresh settings singleton that reads and writes a temporary settings file.
class SettingsSandbox {
public:
    SettingsSandbox()
    {
        // Removed first, so that the instance made next starts with the paths set below.
        CGlobalSetting::removeInstance();
        settingsPath = tmp.path() + QStringLiteral("/user/settings.xml");
        CGlobalSetting::setSettingsFilePath(settingsPath);
        CGlobalSetting::setSnippetFolders(tmp.path() + QStringLiteral("/user"), tmp.path() + QStringLiteral("/program"));
    }
    // tmp is a member and is deleted only after this body, so the folder still exists while the
    // singleton is removed.
    ~SettingsSandbox()
    {
        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(QString());
        CGlobalSetting::setSnippetFolders(QString(), QString());
    }
    void useSettingsFile(const QString& dataFile)
    {
        QDir().mkpath(QFileInfo(settingsPath).absolutePath());
        // QFile::copy refuses to replace an existing file, so an earlier one has to go first.
        QFile::remove(settingsPath);
        QFile::copy(QStringLiteral(QUENDRAIL_TEST_DATA) + QLatin1Char('/') + dataFile, settingsPath);
        QFile(settingsPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    QTemporaryDir tmp;
    QString settingsPath;
};
