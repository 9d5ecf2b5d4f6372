#pragma once

#include "shell/kit/ShellDocument.h"

#include "shell/CBrowserFrm.h"

#include <QPointer>

class CBrowserView;

// A file shown as a web page (template 323). It has no data of its own: the view reads the
// file; an empty file shows a blank page under the file's address.
class CBrowserDoc : public ShellDocument
{
    Q_OBJECT
public:
    explicit CBrowserDoc(DocTemplate* docTemplate, QObject* parent = nullptr);

    Kind kind() const override { return BrowserDocument; }
    QString title() const override;
    void setTitle(const QString& title);

    bool isModified() const override { return false; }
    int changeState() const override { return Unchanged; }
    void setChangeState(int) override {}
    bool OnOpenDocument(const QString& path) override;
    bool SaveDocument(bool) override { return true; }

    QWidget* createView(QWidget* parent) override;
    QWidget* view() const override;
    CBrowserFrm* frame() const { return m_frame; }
    CBrowserView* browserView() const;

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;

protected:
    // The frame and view of this kind of page.
    virtual CBrowserFrm* createFrame(QWidget* parent);
    virtual void onNavigateComplete(const QString& address, const QString& locationName);

private:
    void load();

    QPointer<CBrowserFrm> m_frame;
    QString m_title;
};
