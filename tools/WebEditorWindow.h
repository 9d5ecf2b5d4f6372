#pragma once

// A file opened in its web editor (HTML, JSP or JavaScript) on a rig's workspace, the view set
// up and put in a shown, active window with the keyboard focus, as a user types into it, its
// whole text styled: for the webassist tool and the benchmarks.

#include "editors/CGenericEditorDoc.h"
#include "editors/CJavaBaseView.h"
#include "editors/LanguageDocuments.h"

#include <QApplication>
#include <QWidget>

#include <memory>

class WebEditorWindow
{
public:
    WebEditorWindow(int templateId, EditorHost& host, const QString& path)
        : m_document(MakeEditorDocument(templateId, nullptr, host))
    {
        if (!m_document->OnOpenDocument(path))
            return;
        m_view = qobject_cast<CJavaBaseView*>(m_document->GetView());
        if (!m_view)
            return;
        if (!m_view->isInitialised())
            m_view->OnInitialUpdate();
        m_window.resize(800, 600);
        m_view->setParent(&m_window);
        m_view->resize(800, 600);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        m_view->setFocus();
        QCoreApplication::processEvents();
        m_view->SendMessage(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    }
    ~WebEditorWindow()
    {
        if (m_view) {
            m_view->OnDestroy();
            m_view->setParent(nullptr);
        }
        m_document->OnCloseDocument();
    }
    WebEditorWindow(const WebEditorWindow&) = delete;
    WebEditorWindow& operator=(const WebEditorWindow&) = delete;

    // Null when the file did not open in a web editor.
    CJavaBaseView* view() const { return m_view; }
    CGenericEditorDoc& document() const { return *m_document; }

private:
    std::unique_ptr<CGenericEditorDoc> m_document;
    QWidget m_window;
    CJavaBaseView* m_view = nullptr;
};
