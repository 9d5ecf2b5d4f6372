#include "shell/EditorDocumentFunctions.h"

#include "codemodel/JarReader.h"
#include "editors/CSharedDocTemplate.h"
#include "editors/VemtoDoc.h"
#include "editors/VemtoView.h"
#include "foundation/PathUtils.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameNavigation.h"
#include "shell/kit/ShellDocument.h"

#include <vector>

namespace {
constexpr int JavaTemplateId = 322;

// The stored name of the entry: the name itself, else the one entry ending in "/" + name.
// Each look-up starts from a freshly opened reader (a failed one leaves no current entry).
std::string findEntryName(JarReader& jar, const std::string& name)
{
    if (!jar.open())
        return {};
    if (jar.locateFile(String::fromStdString(name))) {
        jar.close();
        return name;
    }
    jar.close();
    if (!jar.open())
        return {};
    const std::string suffix = "/" + name;
    std::string found;
    for (jar.goToFirstFile(); found.empty() && !(jar.getFlags() & 2); jar.goToNextFile()) {
        const std::string current = jar.getCurrentNameBytes();
        if (current.size() > suffix.size() && current.compare(current.size() - suffix.size(), suffix.size(), suffix) == 0)
            found = current;
    }
    jar.close();
    return found;
}
} // namespace

ShellDocument* OpenDocumentFromMemory(const QByteArray& bytes, const QString& title)
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    auto* shared = app ? dynamic_cast<CSharedDocTemplate*>(app->docTemplate(JavaTemplateId)) : nullptr;
    if (!shared || !app->mainFrame())
        return nullptr;
    shared->setPendingSource(bytes);
    ShellDocument* document = shared->createDocument();
    const bool opened = document && document->OnOpenDocument(title);
    shared->clearPendingSource();
    if (!opened) {
        delete document;
        return nullptr;
    }
    app->mainFrame()->addDocumentFrame(document, true);
    return document;
}

ShellDocument* OpenZipEntryAsDocument(const QString& archivePath, const QString& entryName)
{
    JarReader jar{String(archivePath)};
    const std::string stored = findEntryName(jar, entryName.toStdString());
    std::vector<uint8_t> bytes;
    const bool read = !stored.empty() && jar.open() && jar.locateFile(String::fromStdString(stored)) && jar.readCurrentEntry(bytes);
    jar.close();
    if (!read)
        return nullptr;
    return OpenDocumentFromMemory(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                                  QString::fromStdString(stored));
}

VemtoView* GetActiveEditorView(const CMainFrame& frame)
{
    CChildFrame* child = frame.activeChildFrame();
    return child ? dynamic_cast<VemtoView*>(child->GetActiveSplitterPane()) : nullptr;
}

std::vector<VemtoView*> CollectAllViews(const CMainFrame& frame)
{
    std::vector<VemtoView*> views;
    for (ShellDocument* document : frame.documentList())
        if (auto* view = dynamic_cast<VemtoView*>(FrameNavigation::editorOf(document)))
            views.push_back(view);
    return views;
}

VemtoView* FindEditorViewByPath(const CMainFrame& frame, const QString& path)
{
    for (VemtoView* view : CollectAllViews(frame))
        if (view->GetDocument() && pathsEqual(view->GetDocument()->path(), path))
            return view;
    return nullptr;
}
