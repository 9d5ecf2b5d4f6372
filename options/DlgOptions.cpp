/*
 * Builds the tree of option pages and saves, undoes or discards their changes. Each page goes
 * through addPage, which records it beside its tree item. SaveAllPages collects the pages' options
 * in one XML element, writes that and the start page setting, and is shared by Apply and OK.
 * Restore and Undo act on the selected page alone, while cancelling tells each page to discard its
 * changes. The pages share one OptionsEffects object, through which the caret settings are also
 * applied after a save.
 */
#include "options/DlgOptions.h"

#include "options/DlgOptionsAnt.h"
#include "options/DlgOptionsAppearanceEditor.h"
#include "options/DlgOptionsAppearanceGeneral.h"
#include "options/DlgOptionsAppearanceMenu.h"
#include "options/DlgOptionsAppearanceToolbar.h"
#include "options/DlgOptionsAppearanceView.h"
#include "options/DlgOptionsDebugger.h"
#include "options/DlgOptionsEditor.h"
#include "options/DlgOptionsEditorCaret.h"
#include "options/DlgOptionsEditorFolding.h"
#include "options/DlgOptionsEditorKeyword.h"
#include "options/DlgOptionsEditorSyntax.h"
#include "options/DlgOptionsFileAssociation.h"
#include "options/DlgOptionsGeneral.h"
#include "options/DlgOptionsWorkspace.h"
#include "options/OptionsEffects.h"
#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"
#include "project/OptionTable.h"
#include "project/ProjectFileFrame.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <tinyxml.h>

// Without an effects object the dialog works with OptionsEffects::quiet(), so the pages need no
// null check.
DlgOptions::DlgOptions(QWidget* parent, OptionsEffects* effects)
    : DlgWizard2(parent), m_effects(effects ? *effects : OptionsEffects::quiet())
{
    setHelpTopic(QStringLiteral("OptionsSettings.html"));
    // The page tree takes the height the dialog is given; its two buttons stay under it.
    AddAnchoredControlDlu(tree(), 4, 4, 92, 136, AnchorLeft | AnchorTop | AnchorBottom);
    QPushButton* undo = button(ControlIds::Wizard2UndoButton);
    QPushButton* restore = button(ControlIds::Wizard2RestoreButton);
    AddAnchoredControlDlu(undo, 4, 142, 92, 14, AnchorLeft | AnchorBottom);
    AddAnchoredControlDlu(restore, 4, 158, 92, 14, AnchorLeft | AnchorBottom);
    undo->show();
    restore->show();
    connect(undo, &QPushButton::clicked, this, &DlgOptions::OnUndoChange);

    OptionsEffects& e = m_effects;
    QTreeWidgetItem* appearance = addPage(nullptr, new DlgOptionsAppearanceGeneral(this, e));
    addPage(appearance, new DlgOptionsAppearanceMenu(this, e));
    addPage(appearance, new DlgOptionsAppearanceToolbar(this, e));
    addPage(appearance, new DlgOptionsAppearanceView(this, e));
    addPage(appearance, new DlgOptionsAppearanceEditor(this, e));
    addPage(nullptr, new DlgOptionsAnt(this, e));
    addPage(nullptr, new DlgOptionsDebugger(this, e));
    QTreeWidgetItem* editor = addPage(nullptr, new DlgOptionsEditor(this, e));
    addPage(editor, new DlgOptionsEditorCaret(this, e));
    addPage(editor, new DlgOptionsEditorFolding(this, e));
    addPage(editor, new DlgOptionsEditorSyntax(this, e));
    QTreeWidgetItem* keyword =
        addPage(editor, new DlgOptionsEditorKeyword(QStringLiteral("Keyword"), QStringLiteral("generic"), true, this, e));
    for (const DocumentLanguage& l : DocumentLanguageTable) {
        // The entry with index 0 gets no page of its own; the Keyword page above is made
        // separately, with the key "generic", and is the parent of the language pages.
        if (l.index == 0)
            continue;
        auto* page = new DlgOptionsEditorKeyword(QString::fromLatin1(l.displayName), QString::fromLatin1(l.key), false, this, e);
        m_keywordPages.append(page);
        addPage(keyword, page);
    }
    addPage(nullptr, new DlgOptionsFileAssociation(this, e));
    addPage(nullptr, new DlgOptionsGeneral(this, e));
    addPage(nullptr, new DlgOptionsWorkspace(this, e));
    tree()->expandAll();
    setWindowTitle(QStringLiteral("Options"));
    tree()->setCurrentItem(tree()->topLevelItem(0));
}

DlgOptions::~DlgOptions() = default; // the pages are child widgets

// m_pages and m_items grow together, so the same index gives a page and its tree item; itemOf
// relies on this. Pages added past this method would not be saved or discarded.
QTreeWidgetItem* DlgOptions::addPage(QTreeWidgetItem* parent, DlgOptionsBase* page)
{
    QTreeWidgetItem* item = AddPage(parent, page);
    m_pages.append(page);
    m_items.append(item);
    return item;
}

QTreeWidgetItem* DlgOptions::itemOf(DlgOptionsBase* page) const
{
    const qsizetype i = m_pages.indexOf(page);
    return i < 0 ? nullptr : m_items.at(i);
}

// Climbs from the page's item to the root and puts each text in front, so an item "B" under "A"
// gives "A/B" with the separator "/". A page without an item gives an empty string.
QString DlgOptions::pathOf(DlgOptionsBase* page, const QString& separator) const
{
    QStringList texts;
    for (QTreeWidgetItem* item = itemOf(page); item; item = item->parent())
        texts.prepend(item->text(0));
    return texts.join(separator);
}

// Builds each page's path with "/" and compares it exactly, case included; with equal paths the
// page added first wins, and no match gives null.
DlgOptionsBase* DlgOptions::pageAt(const QString& path) const
{
    for (DlgOptionsBase* page : m_pages)
        if (pathOf(page, QStringLiteral("/")) == path)
            return page;
    return nullptr;
}

void DlgOptions::selectPage(DlgOptionsBase* page)
{
    if (QTreeWidgetItem* item = itemOf(page))
        tree()->setCurrentItem(item);
}

DlgOptionsBase* DlgOptions::selectedPage() const
{
    QTreeWidgetItem* item = tree()->currentItem();
    if (!item)
        return nullptr;
    // The cast holds because addPage accepts only DlgOptionsBase pages.
    if (DlgWizardPane* page = pageOf(item))
        return static_cast<DlgOptionsBase*>(page);
    // An item without a page stands for its first child, so Restore and Undo act on that child's
    // page; without children there is no page.
    return item->childCount() > 0 ? static_cast<DlgOptionsBase*>(pageOf(item->child(0))) : nullptr;
}

void DlgOptions::OnSelectPage()
{
    QTreeWidgetItem* item = tree()->currentItem();
    if (!item)
        return;
    ShowPage(pageOf(item));
    QStringList texts;
    for (QTreeWidgetItem* i = item; i; i = i->parent())
        texts.prepend(i->text(0));
    titleLabel()->setText(texts.join(QStringLiteral(" > ")));
}

void DlgOptions::OnRestoreDefaults()
{
    if (DlgOptionsBase* page = selectedPage())
        page->RestoreDefaults();
}

void DlgOptions::OnUndoChange()
{
    if (DlgOptionsBase* page = selectedPage())
        page->UndoChanges();
}

// Asks the pages in the order they were added and stops at the first that refuses, bringing it to
// the front. Neither write has happened by then, though earlier pages have already handed over
// their options. The result is also kept in m_lastSave.
DlgOptions::SaveResult DlgOptions::SaveAllPages()
{
    CGlobalSetting& settings = *CGlobalSetting::getInstance();
    TiXmlElement options("options");
    AdmXml::setAttr(&options, "version", GetFileFormatVersion());
    bool refresh = false;
    for (DlgOptionsBase* page : std::as_const(m_pages)) {
        // The call stands left of the || so that each page reached is asked, even when an earlier
        // one has already set refresh; the other way round it would be skipped.
        refresh = page->NeedsViewRefresh() || refresh;
        if (!page->SaveOptions(options)) {
            ShowPage(page);
            return m_lastSave = SaveResult::PageRefused;
        }
    }
    // Both are tried: each one that fails is kept for the question at Exit.
    const bool optionsWritten = settings.saveSettings(options);
    // The second save can replace the last error, so the first one's is kept aside and put back if
    // that save failed. If the options fail and the start page succeeds, the message still names
    // the options' reason; if both fail, the first reason is shown.
    const QString optionsError = settings.lastWriteError();
    const bool startPageWritten = settings.saveSettings(OptionTable::startupPageToXml(settings));
    if (!optionsWritten)
        settings.setLastWriteError(optionsError);
    const bool written = optionsWritten && startPageWritten;
    // Done even when writing failed, since the pages have already accepted their values, and
    // before the message box holds things up.
    if (refresh)
        m_effects.applyCaretSettings();
    if (!written) {
        const QString reason = settings.lastWriteError();
        PromptService::messageBox(QStringLiteral("Cannot write the settings file %1.").arg(CGlobalSetting::settingsFilePath())
                                      + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason),
                                  PromptService::MB_OK | PromptService::MB_ICONERROR);
        return m_lastSave = SaveResult::WriteFailed;
    }
    return m_lastSave = SaveResult::Saved;
}

void DlgOptions::OnApply()
{
    // The result is not needed here: the dialog stays open either way, and SaveAllPages has shown
    // the refusing page or the write error.
    SaveAllPages();
}

void DlgOptions::accept()
{
    // A refused page or a failed write keeps the dialog open, so the user can correct the page,
    // try again or cancel.
    if (SaveAllPages() == SaveResult::Saved)
        DlgWizard2::accept();
}

void DlgOptions::reject()
{
    // All pages discard their changes before the dialog closes, not just the selected one.
    for (DlgOptionsBase* page : std::as_const(m_pages))
        page->DiscardChanges();
    DlgWizard2::reject();
}
