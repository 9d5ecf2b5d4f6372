#pragma once

#include "shell/kit/CIdleView.h"

#include "shell/UiLanguageSupport.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class AdmFile;
class AdmFileTypes;
class CChildFrame;
#include "shell/CMainFrame.h"
class DocTemplate;
class ShellDocument;
class ShellEditorHost;
class SingleInstance;

// The application object: start-up as a single instance, the per-user folder, the
// settings, the main frame, the documents named on the command line, idle processing and
// the ordered shutdown. It is a plain object beside the Qt application object, so that
// tests can start it inside the test program's application.
class CTarnGuiApp : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* InternalName = "RAZazEdiv";
    static constexpr const char* VersionText = "3.0.1";
    static constexpr int MaxRecent = 16;

    explicit CTarnGuiApp(QObject* parent = nullptr);
    ~CTarnGuiApp() override;

    static CTarnGuiApp* instance();

    // Where installed data ("config", "StartPage") is read from; the executable's folder
    // unless a test points elsewhere.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    QString programFolder() const;
    QString perUserFolder() const;
    // False: do not show the main window (benchmarks and tests may show it themselves).
    void setShowMainWindow(bool show) { m_showMainWindow = show; }

    // Start-up with the program's arguments (without the program itself). False ends the
    // program: a previous instance took the files, or start-up failed.
    bool InitInstance(const QStringList& arguments);
    // Shutdown; returns the exit code.
    int ExitInstance(int code = 0);
    void OnIdle();

    // Every argument is a file; a leading "-" is removed (a switch names a file too).
    static QStringList parseCommandLine(const QStringList& arguments);
    // Splits a received hand-off into its arguments, at most 100 (the rest is dropped).
    static QStringList splitHandOff(const QString& text);

    CMainFrame* mainFrame() const { return m_mainFrame; }
    UiLanguageSupport& languageSupport() { return m_language; }
    SingleInstance* singleInstance() const { return m_instance.get(); }

    // --- documents ---
    ShellDocument* OpenDocumentFile(const QString& path);
    // The last step of the exit, after ExitInstance: stops the code model's background work
    // and waits for the core package manager's jobs. The model cannot be used afterwards.
    static void ShutdownCodeModel();
    // A folder named as a file to open is reported and refused; true when it was one.
    bool refuseFolder(const QString& path);
    CChildFrame* FindDocumentFrame(const QString& path, int kind) const;
    DocTemplate* docTemplate(int resourceId) const;
    const std::vector<std::unique_ptr<DocTemplate>>& docTemplates() const { return m_templates; }
    // Opens a path through a template; activates the document when it is open already.
    ShellDocument* openWithTemplate(DocTemplate* docTemplate, const QString& path, bool visible = true);
    // The template a file of that path opens with (by its extension; an open document of the
    // path is not asked); null for a file no editor opens.
    DocTemplate* templateForFile(const QString& path) const;
    AdmFile* AddExternalFile(const QString& path);
    // Takes a node of the list of external files out of it and deletes it.
    void RemoveExternalFile(AdmFile* node);
    const QList<AdmFile*>& externalFiles() const { return m_externalFiles; }
    // The file node of the workspace or the external files at the address, or null when none
    // is there (a node named by a posted message may be gone since).
    AdmFile* findLiveFileNode(quintptr address) const;
    // "View as static page": the file as a browser page, refreshed when it is shown already.
    ShellDocument* ViewFileInBrowser(const QString& path);
    // A class file: the source of its class when a project holds it, else what go to
    // definition shows for the class (a JDK source entry or a prototype, read-only). False
    // when nothing opens.
    bool OpenClassFile(const QString& path);
    // A file node's path: class files as above, any other file as a document.
    void OpenFileOfNode(const QString& path);
    // Every message box of the program: the prompt service with the style's buttons.
    int DoMessageBox(const QString& prompt, int style, int helpId = 0);

    void AddEditorView(CIdleView* view);
    void RemoveEditorView(CIdleView* view);
    const QList<CIdleView*>& editorViews() const { return m_editorViews; }

    // --- recent lists ---
    const QStringList& recentWorkspaces() const { return m_recentWorkspaces; }
    const QStringList& recentFiles() const { return m_recentFiles; }
    void addRecentWorkspace(const QString& path);
    void addRecentFile(const QString& entry);
    // The recent-files entry of an opened file: its path, ";" and its project's path.
    QString recentFileEntry(const QString& path) const;
    void RemoveRecentFileEntry(const QString& path);
    // A file or folder took a new name (a rename in the project tree, a refactoring's): the
    // recent-files entries of it and of the files below it name the new path, each keeping
    // its project part.
    void RenameRecentFileEntries(const QString& oldPath, const QString& newPath);
    // A file or folder is gone from the disk: its entries and those of the files below it
    // leave the recent-files list.
    void RemoveRecentFileEntries(const QString& path);
    void OnOpenRecentWorkspace(int commandId);


signals:
    // The web server of a run answers (the project, as posted).
    void webServerReady(quintptr project);

protected:
    bool event(QEvent* event) override;

private:
    void copyUserFiles();
    void registerTemplates();
    void readRecentLists();
    void writeRecentLists();
    void OnOpenFileNode(quintptr node);

    UiLanguageSupport m_language;
    QString m_programFolder;
    bool m_showMainWindow = true;
    bool m_started = false;     // past the single-instance check
    bool m_inIdle = false;
    std::unique_ptr<SingleInstance> m_instance;
    QPointer<CMainFrame> m_mainFrame;
    std::vector<std::unique_ptr<DocTemplate>> m_templates;
    std::unique_ptr<ShellEditorHost> m_editorHost;
    QStringList m_recentWorkspaces;
    QStringList m_recentFiles;
    QList<CIdleView*> m_editorViews;
    QList<AdmFile*> m_externalFiles; // owned
};
