#pragma once

#include "project/AdmRef.h"
#include "shell/kit/ShellDocument.h"

#include <QPointer>
#include <QWidget>

class AdmClasspath;
class AdmFile;
class AdmFolder;
class AdmProject;
class AdmSource;
class AdmWorkspace;
class PropertyGrid;
class QLabel;


// The "Properties" pane: the properties of the object chosen in the project manager, else
// those of the active editor document, else a placeholder. Name rows rename the workspace,
// a folder or a file.
class PanProperties : public QWidget {
    Q_OBJECT
public:
    explicit PanProperties(QWidget* parent = nullptr);

    void setSelectedObject(AdmBase* object) { m_object = object; }
    AdmBase* selectedObject() const { return m_object.get(); }
    void setDocument(ShellDocument* document) { m_document = document; }
    ShellDocument* document() const { return m_document; }
    // Whether the grid shows this document (and no node of the model).
    bool showsDocument(const ShellDocument* document) const { return document && m_document == document && !m_object; }
    void ShowProperties();
    // Shows the placeholder (or the document) when the shown object left the model.
    void dropGoneObject();
    void ShowDocumentProperties(ShellDocument* document);

    PropertyGrid* grid() const { return m_grid; }
    bool placeholderShown() const;
    // The edit handler of the name rows.
    void OnValueChanged(const QString& caption, const QString& newValue);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addWorkspaceRows(AdmWorkspace* workspace);
    void addProjectRows(AdmProject* project);
    void addSourceRows(AdmSource* source);
    void addFolderRows(AdmFolder* folder);
    void addClasspathRows(AdmClasspath* entry);
    void addFileRows(AdmFile* file);
    // "File Type", "Last Modified Time", "Size" of a path (missing: "Not available.").
    void addFileFacts(const QString& path, bool available);
    void showGrid(bool on);
    bool renameNode(AdmBase* object, const QString& newName);

    PropertyGrid* m_grid;
    QLabel* m_placeholder;
    AdmRef<AdmBase> m_object; // cleared when the object goes
    QPointer<ShellDocument> m_document;
};
