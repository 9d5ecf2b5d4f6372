#pragma once

#include "shell/kit/VemtoDialog.h"

#include <memory>

class AdmSnippet;
class AdmSnippetsList;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class VemtoListBox;

// "Snippet Editor": the snippets of one language at a time, edited in a working copy that
// Apply and OK put back into the settings' lists and write into the per-user snippet file.
class DlgSnippet : public VemtoDialog
{
    Q_OBJECT
public:
    explicit DlgSnippet(QWidget* parent = nullptr);
    ~DlgSnippet() override;

    QComboBox* languages() const { return m_language; }
    VemtoListBox* snippetList() const { return m_list; }
    QPlainTextEdit* codeEdit() const { return m_code; }
    QLineEdit* abbreviationEdit() const { return m_abbreviation; }
    bool modified() const { return m_modified; }
    // The snippet a row of the list stands for (none outside the list).
    const AdmSnippet* snippetAt(int row) const;
    // Takes what is typed in the code and abbreviation boxes into the shown snippet.
    void takeBackShown() { updateShown(); }

    // "+": a new snippet named in place (the name the editor commits).
    void OnAddSnippet();
    // "-": the selected snippet goes.
    void OnRemoveSnippet();
    // Writes the file; false (reported) when the write failed.
    bool OnApply();
    void OnRestoreDefault();
    void accept() override;

private:
    void fillLanguages();
    void chooseLanguage(int comboIndex);
    void updateShown();
    // Empties the list, then frees the working copy its rows point into.
    void dropWorkingList();
    void checkAbbreviation(const QString& text);
    AdmSnippetsList* sharedList(int comboIndex) const;

    QComboBox* m_language = nullptr;
    VemtoListBox* m_list = nullptr;
    QPlainTextEdit* m_code = nullptr;
    QLineEdit* m_abbreviation = nullptr;
    std::unique_ptr<AdmSnippetsList> m_working;
    AdmSnippet* m_shown = nullptr;
    QString m_shownCode; // the code edit's text as the shown snippet filled it
    int m_index = -1;
    bool m_modified = false;
    bool m_filling = false;
};
