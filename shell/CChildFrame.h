#pragma once

#include "shell/kit/CommandTarget.h"

#include <QMdiSubWindow>
#include <QPointer>

#include "shell/kit/ShellDocument.h"

// An MDI child frame showing one document's view. It owns its document: closing the frame
// closes the document. Commands reach the frame, then the view, then the document.
class CChildFrame : public QMdiSubWindow, public CommandTarget
{
    Q_OBJECT
public:
    CChildFrame(ShellDocument* document, QWidget* parent = nullptr);
    ~CChildFrame() override;

    ShellDocument* document() const { return m_document; }

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;

    // Closes without asking (the caller has dealt with unsaved changes).
    void closeWithoutPrompt();

signals:
    void documentClosing(ShellDocument* document);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void updateTitle();

    QPointer<ShellDocument> m_document;
    bool m_force = false;
};
