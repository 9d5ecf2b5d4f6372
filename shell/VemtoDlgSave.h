#pragma once

#include "shell/kit/VemtoDialog.h"

class CMainFrame;
class QListWidget;
class QPushButton;
class ShellDocument;

// "Save Files": one check box per modified document; checked ones are saved, the others
// are marked declined so that nothing asks about them again. The dialog stays open, listing
// what is still unsaved, while a checked document could not be saved.
class VemtoDlgSave : public VemtoDialog
{
    Q_OBJECT
public:
    VemtoDlgSave(CMainFrame* frame, QWidget* parent = nullptr);

    void setSkipActiveDocument(bool skip) { m_skipActive = skip; }
    // Fills the list (the dialog's initialisation).
    void OnInitDialog();

    QListWidget* list() const { return m_list; }
    QPushButton* button(int id) const;
    ShellDocument* documentAt(int row) const;

    void OnSelectAll();
    void OnDeselectAll();
    void OnDiscardAll();
    void accept() override;

private:
    CMainFrame* m_frame;
    QListWidget* m_list = nullptr;
    bool m_skipActive = false;
};

// Asks about unsaved editor documents before the workspace closes or the program exits.
// False when the user cancelled.
bool PromptSaveModified(CMainFrame* frame, bool skipActiveDocument);
