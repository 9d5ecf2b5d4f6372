#pragma once

#include "foundation/TextConversions.h"
#include "project/AdmExtToolProfile.h"
#include "project/AdmLibrary.h"
#include "project/AdmSnippetsList.h"
#include "project/EditorTextStyles.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class AdmCompilerList;
class AdmServerList;
class AdmFileTypes;
class TiXmlElement;

// The user's options for the whole program, kept in the per-user "settings.xml".
class CGlobalSetting {
public:
    struct WindowPlacement {
        int length = 44;
        int flags = 2;    // restore to maximised
        int showCmd = 1;  // normal
        int minX = -1, minY = -1, maxX = -1, maxY = -1;
        int left = 50, top = 50, right = 1050, bottom = 850;
    };
    struct TabAndIndent {
        int tabWidth = 4;
        int indentWidth = 4;
        int useSpace = 0;
        int backspaceUnindent = 0;
        int smartHome = 1;
        int smartIndent = 1;
        int smartEnd = 1;
        int smartCopyCut = 1;
        int smartQuote = 1;
    };
    struct PrintPart {
        int shown = 0;
        QString text;
        int fontSize = 10;
        QString face = QStringLiteral("Courier New");
        int position = 0;
    };

    // The settings, made on first use. After retireInstance a thread other than the one that
    // retired them gets the retired settings; the retiring thread makes new ones.
    static CGlobalSetting* getInstance();
    static bool hasInstance();
    // Frees the settings; only while no other thread can use them (tests, tools).
    static void removeInstance();
    // The program's end: the settings leave, but stay readable (never freed) for a worker that
    // ends after the program.
    static void retireInstance();

    // Where "settings.xml" lives; the per-user folder's file unless a test points elsewhere.
    static QString settingsFilePath();
    static void setSettingsFilePath(const QString& path);
    // Folders of the snippet files (the per-user and the program folder); tests point them elsewhere.
    static void setSnippetFolders(const QString& perUserFolder, const QString& programFolder);
    static QString programFolder();

    void initCodePage();
    // Reads the settings file; false only when the user chose "Upgrade" or "Exit" at the
    // question about a newer file, which prompts puts.
    bool loadSettings(ProjectPrompts& prompts = ProjectPrompts::quiet());
    void loadCompilers();
    // The JDK profiles read from the settings' "compilers" section, with the default one.
    AdmCompilerList& jdkProfiles() { return *m_jdks; }
    // The file types of the settings (the defaults until the settings are read).
    AdmFileTypes& fileTypes() { return *m_fileTypes; }
    // Reads the snippet lists from the per-user snippet file, or from the program's default
    // file when asked or when the user's file is missing. A user's file that cannot be read
    // is kept aside as a backup (lastBackupPath) and the defaults are read.
    // A user's file that cannot be read is set aside and the user told through prompts.
    void loadSnippets(bool fromDefault, ProjectPrompts& prompts = ProjectPrompts::quiet());
    // Reads the settings' server profiles into the server list and picks its default; adds
    // the pre-installed server when its folder exists and the file does not name it.
    void loadServers();
    // The server profiles with the default one.
    AdmServerList& serverProfiles() { return *m_servers; }
    // The per-user server instance: the per-user folder + "/tomcat".
    static QString preinstalledServerFolder();
    // Writes every snippet list into the per-user snippet file; false when it failed (the old
    // file stays).
    bool saveSnippets() const;
    // The per-user snippet file.
    static QString snippetFilePath();
    // The program's default snippet file, read when the user has none and on Restore to
    // Default: the installed "config" folder's copy.
    static QString defaultSnippetFilePath();
    // The names of the two snippet files: the user's (of this file version) and the default.
    static constexpr const char* UserSnippetFileName = "snippet3.0.1.xml";
    static constexpr const char* DefaultSnippetFileName = "snippet.xml";
    // Stores one top-level section, replacing every section of that name. A file that
    // exists but cannot be read is first kept as a backup beside it, never overwritten.
    // A section whose write failed is kept until a later write of it succeeds
    // (hasUnsavedChanges), so that the change is not lost at Exit.
    bool saveSettings(const TiXmlElement& section);
    // True while a change of the settings or the snippets could not be written.
    bool hasUnsavedChanges() const { return !m_unsavedSections.empty() || m_snippetsUnsaved; }
    // Writes again what could not be written; true when everything is written now.
    bool saveUnsavedChanges();
    bool saveStartupPage();
    bool saveViewSettings();

    QString getDefaultPath() const;
    void setDefaultPath(const QString& path) { defaultpath = path; }
    QString getLastVisitPath() const;
    void setLastBrowseFolder(const QString& folder) { lastVisitPath = folder; }
    QString getDefaultJavadocLocation() const { return defaultApiDocumentation; }
    std::int64_t getAutoSaveInterval(int which) const;
    AdmSnippetsList* findSnippetsList(int language) const;
    AdmLibrary* findLibrary(const QString& name) const;
    AdmLibrary* getServletLibrary();
    bool holdsLibrary(const AdmLibrary* lib) const;
    // The backup made of an unreadable settings file (empty when none was made).
    QString lastBackupPath() const { return m_lastBackup; }
    // Why the last write of the settings or the snippets file failed (the system's reason).
    QString lastWriteError() const { return m_lastWriteError; }
    void setLastWriteError(const QString& reason) { m_lastWriteError = reason; }
    // What reading the settings replaced by a default (a port that is no port, ...): one
    // line each, naming the file, the field and the value; the window tells them once.
    void addLoadNotice(const QString& line) { m_loadNotices.append(line); }
    QStringList takeLoadNotices() { return std::exchange(m_loadNotices, {}); }

    // "libraries" with one "libcontainer" per library; the built-in servlet library is skipped.
    TiXmlElement librariesToXml() const;
    // "extToolProfiles" with every tool.
    TiXmlElement extToolsToXml() const;
    // "servers" with "iDefault" (the default's position, 0 without one) and every server profile.
    TiXmlElement serversToXml() const;

    int codePage = CodePageUtf8;
    std::vector<std::unique_ptr<AdmSnippetsList>> snippetsLists;
    bool showTabsAndSpace = false;
    bool showLineBreak = false;
    bool showLineNumber = true;
    bool showOccurrenceMarker = false;
    bool indentationGuides = false;
    bool markCurrentLine = true;
    int wrapFile = 0;
    WindowPlacement startupWindowPlacement;
    bool hideAllPanes = true;
    EditorTextStylesInDocuments textStyles;
    int zoomlv = 0;
    QString lastVisitPath;
    QString defaultApiDocumentation = QStringLiteral("http://java.sun.com/j2se/1.5.0/docs/api/");
    QString defaultpath;
    int maxRecentFile = 16;
    int maxRecentWorkspace = 16;
    bool startupPage = true;
    int newDocPos = 2;
    int commandbarTheme = 2;
    bool disableLunaColors = true;
    bool showSplashScreen = false;
    bool showFullPath = false;
    int popoupStyle = 4;
    bool iconAntimation = true;
    bool customizeToolbar = true;
    bool useVemtoDockingStyle = true;
    int dockingTheme = 2;
    bool showPanesIcon = true;
    bool themedFloatingPanes = true;
    int transparentFloatingPanes = 200;
    int tabtheme = 9;
    bool multilineTabBar = false;
    bool showChildFrameToolbar = true;
    bool titleIcon = true;
    AdmColor generalTabColor = admRgb(100, 210, 150);
    TabAndIndent tabAndIndent;
    AdmColor curlineHighlight = admRgb(110, 245, 170);
    bool selEOLFilled = false;
    bool includeTabSpace = true;
    int duplicateLineNum = 1;
    int defaultEOL = 2; // LF, the platform's line end
    bool autoConvert = true;
    bool autoIndent = true;
    bool searchWordUnderCursor = true;
    bool silentReload = false;
    int caretWidth = 1;
    AdmColor caretColor = admRgb(0, 0, 0);
    int caretBlinkingPeriod = 500;
    int autoCompleteHeight = 190;
    bool foldMethods = false, foldInnerClasses = false, foldImports = false, foldJavadocs = false, foldComments = false;
    int initTimeout = 3000;
    int connTimeout = 3000;
    int port = 6000;
    int serverStartupTime = 6000;
    bool saveBeforeExit = false;
    bool promptForBuild = true;
    bool showCompatibleFiles = true;
    bool showExternalFiles = true;
    bool loadLastOpenFiles = true;
    int saveWorkspaceInterval = 15;
    int saveDocumentInterval = 15;
    bool useDefaultAnt = true;
    QString antHome;
    bool quiet = false, verbose = false, keepgoing = false;
    std::vector<std::unique_ptr<AdmExtToolProfile>> extToolProfiles;
    std::vector<std::unique_ptr<AdmLibrary>> libraries;
    PrintPart printHeader[3];
    PrintPart printFooter[3];
    int printMargins[4] = {1000, 1000, 1000, 1000};

private:
    CGlobalSetting();
    // Keeps a copy of a section that was not written, and drops the one kept of a section
    // that was.
    void keepUnsaved(const TiXmlElement& section, bool written);
    ~CGlobalSetting();

    std::unique_ptr<AdmCompilerList> m_jdks;
    std::unique_ptr<AdmFileTypes> m_fileTypes;
    std::unique_ptr<AdmServerList> m_servers;
    AdmLibrary* m_servletLibrary = nullptr;
    QString m_lastBackup;
    mutable QString m_lastWriteError;
    QStringList m_loadNotices;
    std::vector<std::unique_ptr<TiXmlElement>> m_unsavedSections;
    mutable bool m_snippetsUnsaved = false;
};
