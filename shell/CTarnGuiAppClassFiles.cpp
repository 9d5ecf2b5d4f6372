// Opening the class files of the project tree.

#include "shell/CTarnGuiApp.h"

#include "shell/CMainFrame.h"
#include "shell/ClassFileRead.h"
#include "shell/kit/ShellDocument.h"

#include "assist/DeclarationOpener.h"
#include "project/AdmFile.h"

bool CTarnGuiApp::OpenClassFile(const QString& path)
{
    // The workspace and the navigation host both come from the main frame, so nothing can open
    // without one.
    if (!m_mainFrame)
        return false;
    const ClassFileRead read = ReadClassFile(path, m_mainFrame->workspace());
    if (!read.cls)
        return false;
    if (read.source) {
        const QString source = read.source->getPath();
        if (ShellDocument* open = m_mainFrame->FindOpenDocument(source)) {
            m_mainFrame->activateDocument(open);
            return true;
        }
        return OpenDocumentFile(source) != nullptr;
    }
    // The symbol is built from a raw pointer; read still holds the class until the call has
    // returned.
    return DeclarationOpener::open(LSymbolRef(read.cls.get()), m_mainFrame->navigationHost());
}

void CTarnGuiApp::OpenFileOfNode(const QString& path)
{
    // The suffix test ignores case, so A.CLASS goes to OpenClassFile() as well.
    if (path.endsWith(QLatin1String(".class"), Qt::CaseInsensitive))
        OpenClassFile(path);
    else
        OpenDocumentFile(path);
}
