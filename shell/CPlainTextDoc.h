#pragma once

#include "shell/ShellDocument.h"

#include <QPointer>

#include <Qsci/qsciscintilla.h>

// A plain-text document on the edit component: what every editor template opens until the
// language editors are installed.
class CPlainTextDoc : public ShellDocument
{
    Q_OBJECT
public:
    explicit CPlainTextDoc(DocTemplate* docTemplate, QObject* parent = nullptr);
    ~CPlainTextDoc() override;

    bool isModified() const override;
    int changeState() const override { return m_changeState; }
    void setChangeState(int state) override;

    bool OnOpenDocument(const QString& path) override;
    bool SaveDocument(bool saveAs) override;

    QWidget* createView(QWidget* parent) override;
    QWidget* view() const override;
    QsciScintilla* editor() const { return m_editor; }

    QString text() const;
    void setText(const QString& text);

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;

private:
    bool writeTo(const QString& path, QString* error);

    QPointer<QsciScintilla> m_editor;
    QString m_pendingText; // text loaded before the view exists
    int m_changeState = Unchanged;
};
