#pragma once

#include "shell/kit/CommandTarget.h"

#include <QObject>
#include <QString>

class QWidget;
class DocTemplate;

// An open document as the shell sees it: editors, browser pages and the start page.
// The editor documents of the editors subsystem derive from it; until they exist a plain
// text document stands in for every editor.
class ShellDocument : public QObject, public CommandTarget
{
    Q_OBJECT
public:
    enum Kind { EditorDocument, BrowserDocument, SystemBrowserDocument };
    // Change states: 0 unchanged, 1 modified, 2 declined (closing asks no more).
    enum ChangeState { Unchanged = 0, Modified = 1, Declined = 2 };

    explicit ShellDocument(DocTemplate* docTemplate, QObject* parent = nullptr)
        : QObject(parent), m_template(docTemplate) {}

    virtual Kind kind() const { return EditorDocument; }
    DocTemplate* docTemplate() const { return m_template; }

    QString path() const { return m_path; }
    virtual QString title() const;
    // The title of a document without a path (a new, untitled one).
    void setTitle(const QString& title) { m_title = title; emit titleChanged(); }
    // Bound to a project file node (the editors fill this in).
    virtual bool hasFileNode() const { return false; }
    virtual bool isTitled() const { return hasFileNode() || !m_path.isEmpty(); }

    virtual bool isModified() const = 0;
    virtual int changeState() const = 0;
    virtual void setChangeState(int state) = 0;

    // Loads the file; false when it cannot be read.
    virtual bool OnOpenDocument(const QString& path) = 0;
    // Saves (asking for a name when there is none or saveAs is set); false on failure or cancel.
    virtual bool SaveDocument(bool saveAs) = 0;
    // The periodic save of a document with a path: asks nothing and shows no box.
    virtual bool SaveOnTimer() { return SaveDocument(false); }

    // Looks whether the file was changed outside the program (reload or ask).
    virtual void CheckExternalChange() {}

    // Asked before the document's frame closes; true lets it close. The default asks whether
    // to save a modified document (a failed save keeps it open).
    virtual bool CanCloseFrame();
    // The frame is going (after CanCloseFrame, or closed without asking).
    virtual void OnCloseDocument() {}

    // The view widget shown in the document's child frame (owned by the frame).
    virtual QWidget* createView(QWidget* parent) = 0;
    virtual QWidget* view() const = 0;
    // A further view of the same text for a split frame; null when the document has none.
    virtual QWidget* createSplitView(QWidget* parent) { (void)parent; return nullptr; }

signals:
    void titleChanged();
    void modifiedChanged(bool modified);

protected:
    // The close question with the buttons "Save ", "Don't Save" and "Cancel"; the answer.
    int askSaveChanges(const QString& text) const;
    void setPath(const QString& path) { m_path = path; emit titleChanged(); }

private:
    DocTemplate* m_template;
    QString m_path;
    QString m_title;
};
