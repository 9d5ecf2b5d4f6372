#pragma once

#include "projectui/NewDocumentHost.h"
#include "shell/kit/ShellDocument.h"

#include <QPointer>

class CTarnGuiApp;

// New, untitled editor documents opened through the application's document templates, for
// the new file wizard and the typed new-file commands.
class FrameNewDocuments : public NewDocumentHost
{
public:
    explicit FrameNewDocuments(CTarnGuiApp& app) : m_app(app) {}

    QString openUntitled(Kind kind) override;
    void insertText(const QString& text) override;
    void setTitle(const QString& title) override;

    // The typed new-file commands: a new document of the kind titled with the extension
    // ("Untitled1.java"). The document, or null.
    ShellDocument* openTyped(Kind kind, const QString& extension);
    ShellDocument* lastOpened() const { return m_last; }

    // The document template that shows new documents of the kind.
    static int templateIdOf(Kind kind);

private:
    CTarnGuiApp& m_app;
    QPointer<ShellDocument> m_last;
};
