#pragma once

#include "shell/kit/DlgWizard2.h"

#include <QList>

class DlgOptionsBase;
class DlgOptionsEditorKeyword;
class OptionsEffects;
class QTreeWidgetItem;

// The Options dialog: a tree of option pages; Apply and OK save every page into one
// "options" element and one "startupPage" element of the settings file, Restore to
// Default and Undo Change act on the selected page, Cancel discards what is not applied.
class DlgOptions : public DlgWizard2
{
    Q_OBJECT
public:
    enum class SaveResult { Saved, PageRefused, WriteFailed };

    explicit DlgOptions(QWidget* parent = nullptr, OptionsEffects* effects = nullptr);
    ~DlgOptions() override;

    void OnSelectPage() override;
    void OnApply() override;
    void OnRestoreDefaults() override;
    void OnUndoChange();
    void accept() override;
    void reject() override;
    // Saves every page and writes the settings file; a refusing page is shown.
    SaveResult SaveAllPages();

    // The pages in page order, with their tree items.
    const QList<DlgOptionsBase*>& pages() const { return m_pages; }
    QTreeWidgetItem* itemOf(DlgOptionsBase* page) const;
    // The tree path of a page ("Editor/Caret") and the title label text ("Editor > Caret").
    QString pathOf(DlgOptionsBase* page, const QString& separator) const;
    DlgOptionsBase* pageAt(const QString& path) const;
    void selectPage(DlgOptionsBase* page);
    DlgOptionsBase* selectedPage() const;
    SaveResult lastSave() const { return m_lastSave; }

private:
    QTreeWidgetItem* addPage(QTreeWidgetItem* parent, DlgOptionsBase* page);

    OptionsEffects& m_effects;
    QList<DlgOptionsBase*> m_pages;
    QList<QTreeWidgetItem*> m_items;
    QList<DlgOptionsEditorKeyword*> m_keywordPages;
    SaveResult m_lastSave = SaveResult::Saved;
};
