/*
 * Gives the options dialog tests a closed world: scripted answers to prompts, a log of the effects
 * the pages ask for, and a settings file with XDG folders in a temporary directory. OptionPrompts
 * and RecordingEffects only record and answer, so a test drives the dialog and then reads their
 * lists. OptionsSandbox owns the process-wide settings instance for its lifetime and puts the
 * environment back at the end. The free functions turn the live settings and the saved file into
 * string lists that a test can compare whole.
 */
#pragma once

#include "options/DlgOptions.h"
#include "options/DlgOptionsBase.h"
#include "options/OptionsEffects.h"
#include "project/AdmFileTypes.h"
#include "project/CGlobalSetting.h"
#include "project/OptionTable.h"
#include "shell/kit/PromptService.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <tinyxml.h>

// Answers the dialogs' questions from a script and records them.
class OptionPrompts : public PromptService::Backend
{
public:
    // The backend is one global pointer, so one instance serves at a time; the destructor resets
    // it to null.
    OptionPrompts() { PromptService::setBackend(this); }
    ~OptionPrompts() override { PromptService::setBackend(nullptr); }

    QList<PromptService::Request> asked;
    QList<unsigned> colours;  // answers of the colour dialog (0xRRGGBB), in order
    QStringList folders;      // answers of the folder dialog
    QStringList folderTitles;

    int ask(QWidget*, const PromptService::Request& r) override
    {
        // The request is kept before the answer is given, so a test can check its text and style.
        // The answer is IDOK whatever was asked.
        asked.append(r);
        return PromptService::IDOK;
    }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest&) override { return {}; }
    int exec(QDialog*) override { return QDialog::Rejected; }
    QString chooseFolder(QWidget*, const QString& title, const QString&, bool) override
    {
        // The title is recorded even when no answer is queued; an empty queue gives a null string.
        folderTitles.append(title);
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    bool chooseColor(QWidget*, unsigned& rgb) override
    {
        // An empty queue returns false and leaves rgb untouched, which stands for a cancelled
        // colour dialog.
        if (colours.isEmpty())
            return false;
        rgb = colours.takeFirst();
        return true;
    }
};

// Records what the pages asked of the running program.
class RecordingEffects : public OptionsEffects
{
public:
    // One entry for each call, in call order, as the name and its argument; a bool is written as 1
    // or 0, as in "refilterProjectTree 0".
    QStringList calls;
    void setSimplifiedDocking(bool on) override { calls << QStringLiteral("simplifiedDocking %1").arg(on); }
    void setDockingTheme(int theme) override { calls << QStringLiteral("dockingTheme %1").arg(theme); }
    void showChildFrameToolbars(bool on) override { calls << QStringLiteral("childFrameToolbars %1").arg(on); }
    void setNewTabPosition(int p) override { calls << QStringLiteral("newTabPosition %1").arg(p); }
    void applyEditorSettings() override { calls << QStringLiteral("applyEditorSettings"); }
    void reparseAllSources() override { calls << QStringLiteral("reparseAllSources"); }
    void applyCaretSettings() override { calls << QStringLiteral("applyCaretSettings"); }
    void applyTextStyles(const QString&, int size) override { calls << QStringLiteral("applyTextStyles %1").arg(size); }
    void reloadKeywords() override { calls << QStringLiteral("reloadKeywords"); }
    void refilterProjectTree(bool on) override { calls << QStringLiteral("refilterProjectTree %1").arg(on); }
    // Matches a whole entry, argument included: "newTabPosition" alone does not find
    // "newTabPosition 1".
    bool has(const QString& call) const { return calls.contains(call); }
};

// A settings file and XDG homes of the test's own.
class OptionsSandbox
{
public:
    OptionsSandbox()
    {
        // Drops the instance an earlier test may have left, before the folders and the settings
        // path change under it.
        CGlobalSetting::removeInstance();
        // The destructor restores by index, so its list must name the variables in this same
        // order.
        for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
            m_old.append(qgetenv(v));
        qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", (dir.path() + QStringLiteral("/documents")).toUtf8());
        settingsPath = dir.path() + QStringLiteral("/user/settings.xml");
        CGlobalSetting::setSettingsFilePath(settingsPath);
        CGlobalSetting::getInstance()->fileTypes().setDefaults();
    }
    ~OptionsSandbox()
    {
        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(QString());
        const char* vars[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"};
        for (int i = 0; i < 3; ++i) {
            // qgetenv returns an empty array for an unset variable, so an empty entry means the
            // variable is removed again.
            if (m_old[i].isEmpty())
                qunsetenv(vars[i]);
            else
                qputenv(vars[i], m_old[i]);
        }
    }
    QByteArray fileBytes() const
    {
        QFile f(settingsPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // As a member it is deleted after the destructor's body, so the folder still exists while the
    // settings instance is removed.
    QTemporaryDir dir;
    QString settingsPath;

private:
    QList<QByteArray> m_old;
};

// Every value the settings hold for the options dialog, as text, to compare before and after.
inline QStringList settingsSnapshot()
{
    const CGlobalSetting& s = *CGlobalSetting::getInstance();
    QStringList values;
    // One line per option row, then the text styles and the file types as XML, so a change in any
    // of the three makes two snapshots differ.
    for (const OptionRow& r : OptionTable::rows())
        values << QStringLiteral("%1/%2=%3").arg(QLatin1String(r.element), QLatin1String(r.attribute), r.toText(s));
    TiXmlElement styles = s.textStyles.toXml();
    TiXmlPrinter printer;
    styles.Accept(&printer);
    values << QString::fromStdString(printer.Str());
    values << QString::fromUtf8([&] {
        TiXmlElement types = const_cast<CGlobalSetting&>(s).fileTypes().toXml();
        TiXmlPrinter p;
        types.Accept(&p);
        return QByteArray::fromStdString(p.Str());
    }());
    return values;
}

// The names of the children of the settings file's root, and of its "options" section.
inline QStringList childNames(const QString& path, const char* section = nullptr)
{
    TiXmlDocument doc;
    QStringList names;
    // A file that cannot be loaded gives an empty list, and so does a missing root or section.
    // Repeated children are listed as often as they occur, which lets a test see a section written
    // twice.
    if (!doc.LoadFile(path.toStdString()))
        return names;
    const TiXmlElement* e = doc.FirstChildElement("settings");
    if (e && section)
        e = e->FirstChildElement(section);
    for (const TiXmlElement* c = e ? e->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
        names << QString::fromUtf8(c->Value());
    return names;
}
