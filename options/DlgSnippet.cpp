/*
 * Edits the code snippets of one language at a time on a working copy of the shared list.
 * chooseLanguage makes the copy and its rows, whose data point to snippets in that copy.
 * updateShown moves text between the fields and the current snippet, so it has to run before
 * anything reads m_modified or m_working. OnApply carries the copy back to the shared list and
 * saves the file. While rows or languages are being rebuilt, m_filling silences the selection
 * handlers.
 */
#include "options/DlgSnippet.h"

#include "options/ProfileIds.h"
#include "options/ProfilePageHandlers.h"

#include "project/AdmSnippetsList.h"
#include "project/CGlobalSetting.h"
#include "projectui/PageControls.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/VemtoListBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {
// Holds the row's AdmSnippet pointer into the working copy.
const int SnippetRole = Qt::UserRole + 3;
// The Java editor's language, chosen first.
const int JavaLanguage = 89;
}

DlgSnippet::DlgSnippet(QWidget* parent)
    : VemtoDialog(ProfileIds::SnippetDialog, parent)
{
    SetClientSize(300, 200);
    setWindowTitle(QStringLiteral("Snippet Editor"));
    setHelpTopic(QStringLiteral("SnippetsEditor.html"));
    using namespace pagecontrols;
    label(this, ProfileIds::SnippetLanguageLabel, QStringLiteral("&Language"), 4, 4, 50, 10);
    m_language = place(this, new QComboBox(this), ProfileIds::SnippetLanguage, 4, 16, 100, 14);
    m_list = place(this, new VemtoListBox(this), ProfileIds::SnippetList, 4, 32, 100, 124, AnchorLeft | AnchorTop | AnchorBottom);
    // Sorted rows do not match the order of the snippets, which is why a row is traced by its
    // pointer and not by its number.
    m_list->setSortingEnabled(true);
    auto* add = button(this, ProfileIds::SnippetAdd, QStringLiteral("+"), 4, 158, 48, 14);
    auto* remove = button(this, ProfileIds::SnippetRemove, QStringLiteral("-"), 56, 158, 48, 14);
    label(this, ProfileIds::SnippetCodeLabel, QStringLiteral("&Code"), 108, 4, 100, 10);
    m_code = place(this, new QPlainTextEdit(this), ProfileIds::SnippetCode, 108, 16, 188, 140, 15);
    m_code->setLineWrapMode(QPlainTextEdit::NoWrap);
    label(this, ProfileIds::SnippetAbbreviationLabel, QStringLiteral("&Abbreviation"), 108, 162, 84, 10);
    m_abbreviation = edit(this, ProfileIds::SnippetAbbreviation, 196, 160, 100, 12);
    auto* line = new CSeparator(this);
    line->setObjectName(QString::number(ProfileIds::SnippetSeparator));
    AddAnchoredControlDlu(line, 0, 176, 300, 1, 13);
    auto* restore = button(this, ProfileIds::SnippetRestore, QStringLiteral("&Restore to Default"), 4, 182, 92, 14);
    auto* ok = button(this, PromptService::IDOK, QStringLiteral("&OK"), 138, 182, 50, 14);
    ok->setDefault(true);
    auto* cancel = button(this, PromptService::IDCANCEL, QStringLiteral("&Cancel"), 192, 182, 50, 14);
    auto* apply = button(this, ProfileIds::SnippetApply, QStringLiteral("&Apply"), 246, 182, 50, 14);
    // The controls under the list and the code stay at the bottom when the dialog grows;
    // the abbreviation field and the dialog's buttons stay at the right.
    const int bottomLeft = AnchorLeft | AnchorBottom;
    const int bottomRight = AnchorRight | AnchorBottom;
    AddAnchoredControlDlu(add, 4, 158, 48, 14, bottomLeft);
    AddAnchoredControlDlu(remove, 56, 158, 48, 14, bottomLeft);
    // The label's pointer was not kept, so it is found again by its id as object name.
    AddAnchoredControlDlu(findChild<QLabel*>(QString::number(ProfileIds::SnippetAbbreviationLabel)), 108, 162, 84, 10, bottomLeft);
    AddAnchoredControlDlu(m_abbreviation, 196, 160, 100, 12, AnchorLeft | AnchorRight | AnchorBottom);
    AddAnchoredControlDlu(restore, 4, 182, 92, 14, bottomLeft);
    AddAnchoredControlDlu(ok, 138, 182, 50, 14, bottomRight);
    AddAnchoredControlDlu(cancel, 192, 182, 50, 14, bottomRight);
    AddAnchoredControlDlu(apply, 246, 182, 50, 14, bottomRight);
    pairLabels(this);
    connect(add, &QPushButton::clicked, this, &DlgSnippet::OnAddSnippet);
    connect(remove, &QPushButton::clicked, this, &DlgSnippet::OnRemoveSnippet);
    connect(restore, &QPushButton::clicked, this, &DlgSnippet::OnRestoreDefault);
    connect(ok, &QPushButton::clicked, this, &DlgSnippet::accept);
    connect(cancel, &QPushButton::clicked, this, &DlgSnippet::reject);
    connect(apply, &QPushButton::clicked, this, &DlgSnippet::OnApply);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        // During a rebuild the current row changes on its own; reacting then could load a row
        // whose snippet is not attached yet.
        if (!m_filling)
            updateShown();
    });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // The in-place name of a new snippet was committed.
        auto* snippet = item ? static_cast<AdmSnippet*>(item->data(SnippetRole).value<void*>()) : nullptr;
        // itemChanged also comes for changes of data or flags. Comparing the names lets only a
        // real renaming through.
        if (snippet && snippet->getName() != item->text()) {
            snippet->setName(item->text());
            m_modified = true;
        }
    });
    // textEdited comes from typing alone, so the setText in updateShown does not start this check.
    connect(m_abbreviation, &QLineEdit::textEdited, this, &DlgSnippet::checkAbbreviation);
    connect(m_language, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling)
            chooseLanguage(index);
    });
    // Last, since it fills the language box and the list and uses the connections made above.
    fillLanguages();
}

DlgSnippet::~DlgSnippet() = default;

AdmSnippetsList* DlgSnippet::sharedList(int comboIndex) const
{
    const auto& lists = CGlobalSetting::getInstance()->snippetsLists;
    // The box is sorted, so its index is not the list's index, which is kept as item data. With
    // XML at 0 and Java at 1, the box shows Java first and its row 0 holds 1.
    const int at = comboIndex < 0 ? -1 : m_language->itemData(comboIndex).toInt();
    return at >= 0 && at < int(lists.size()) ? lists[size_t(at)].get() : nullptr;
}

const AdmSnippet* DlgSnippet::snippetAt(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    // A row outside the list has no item and gives null.
    return item ? static_cast<const AdmSnippet*>(item->data(SnippetRole).value<void*>()) : nullptr;
}

void DlgSnippet::fillLanguages()
{
    // Clearing and filling the box changes its current index; without the flag each such change
    // would load a language.
    m_filling = true;
    m_language->clear();
    const auto& lists = CGlobalSetting::getInstance()->snippetsLists;
    for (size_t i = 0; i < lists.size(); ++i)
        m_language->addItem(lists[i]->languageName, int(i));
    m_language->model()->sort(0);
    int java = -1;
    for (int i = 0; i < m_language->count(); ++i)
        if (sharedList(i)->language == JavaLanguage)
            java = i;
    // With no Java list this is -1: no language is chosen and the snippet list stays empty.
    m_language->setCurrentIndex(java);
    m_filling = false;
    // No language counts as loaded, so the call below does not ask to save the former one.
    m_index = -1;
    chooseLanguage(java);
}

void DlgSnippet::chooseLanguage(int comboIndex)
{
    // Takes back what is still in the fields, as that may be what sets m_modified.
    updateShown();
    // m_index still names the language being left, so OnApply writes to the right list. With No,
    // the edits go when the working copy is dropped.
    if (m_modified && m_working && m_index >= 0) {
        const int answer = PromptService::messageBox(QStringLiteral("Save modified snippets?"), PromptService::MB_YESNO | PromptService::MB_ICONQUESTION);
        if (answer == PromptService::IDYES) {
            const bool saved = OnApply();
            (void)saved;
        }
    }
    dropWorkingList();
    m_filling = true;
    m_modified = false;
    m_index = comboIndex;
    if (AdmSnippetsList* shared = sharedList(comboIndex)) {
        // Edits go to this copy; the shared list stays as it was until OnApply assigns it.
        m_working = std::make_unique<AdmSnippetsList>(*shared);
        for (const auto& s : m_working->snippets()) {
            auto* item = new QListWidgetItem(s->getName(), m_list);
            item->setData(SnippetRole, QVariant::fromValue(static_cast<void*>(s.get())));
        }
    }
    m_filling = false;
    m_list->setCurrentRow(m_list->count() > 0 ? 0 : -1);
    // An empty list causes no row change, so this call is what clears the fields. After a row
    // change it finds nothing edited and just loads the same snippet again.
    updateShown();
}

void DlgSnippet::dropWorkingList()
{
    // The list's rows point into the working copy: they go first, so that no row and no
    // shown snippet is left on a freed one.
    m_filling = true;
    m_shown = nullptr;
    m_list->clear();
    m_working.reset();
    m_filling = false;
}

// Works in two halves: the fields go back to the snippet shown so far, then the current row's
// snippet is loaded. Calling it again without an edit changes no snippet, so the other methods can
// use it freely to collect pending input.
void DlgSnippet::updateShown()
{
    if (m_shown) {
        // Only an edited code is taken back: one merely shown keeps its line ends as stored
        // (a lone LF or CR would otherwise come back as CR LF).
        const QString shown = m_code->toPlainText();
        if (shown != m_shownCode) {
            // The edit gives plain LF line ends: "a", LF, "b" is stored as "a", CR LF, "b".
            m_shown->setCode(QString(shown).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
            m_modified = true;
        }
        if (m_abbreviation->text() != m_shown->getAbbreviation()) {
            m_shown->setAbbreviation(m_abbreviation->text());
            m_modified = true;
        }
    }
    QListWidgetItem* item = m_list->currentItem();
    m_shown = item ? static_cast<AdmSnippet*>(item->data(SnippetRole).value<void*>()) : nullptr;
    QString shownCode = m_shown ? m_shown->getCode() : QString();
    // The edit shows line breaks; the snippet keeps them as typed in an editor, CR LF.
    shownCode.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_code->setPlainText(shownCode);
    // Read back from the edit, which may turn line ends into its own form. Comparing with the text
    // passed in could make an untouched snippet look edited.
    m_shownCode = m_code->toPlainText();
    m_abbreviation->setText(m_shown ? m_shown->getAbbreviation() : QString());
}

void DlgSnippet::checkAbbreviation(const QString& text)
{
    static const QString allowed = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ123456789_");
    // Stops at the first character not in the set, so one edit brings one message at most. The
    // field's text is left as typed.
    for (QChar c : text)
        if (!allowed.contains(c)) {
            PromptService::messageBox(QStringLiteral("Invalid abbreviation."), PromptService::MB_OK);
            return;
        }
}

void DlgSnippet::OnAddSnippet()
{
    if (!m_working)
        return;
    // Saves the input for the snippet shown so far, before the fields are given to the new one.
    updateShown();
    auto snippet = std::make_unique<AdmSnippet>();
    snippet->setName(QStringLiteral("newSnippet"));
    AdmSnippet* made = m_working->append(std::move(snippet));
    m_modified = true;
    m_filling = true;
    m_list->clearSelection();
    auto* item = new QListWidgetItem(made->getName(), m_list);
    item->setData(SnippetRole, QVariant::fromValue(static_cast<void*>(made)));
    m_list->setCurrentItem(item);
    m_filling = false;
    // The former snippet is already taken back, so updateShown has nothing to store and just loads
    // the new one.
    m_shown = nullptr;
    updateShown();
    // editItem needs this flag, which list items lack by default. Rows made by chooseLanguage do
    // not get it, so in-place naming is for new snippets; committing the name can move the row, as
    // the list is sorted.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_list->editItem(item);
}

void DlgSnippet::OnRemoveSnippet()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!m_working || !item)
        return;
    auto* snippet = static_cast<AdmSnippet*>(item->data(SnippetRole).value<void*>());
    const int row = m_list->row(item);
    m_filling = true;
    // Cleared first, so that updateShown does not write the fields into the removed snippet.
    m_shown = nullptr;
    // takeItem gives the row to the caller, hence the delete. The row goes before its snippet, so
    // no row points to a freed one.
    delete m_list->takeItem(row);
    m_working->remove(snippet);
    m_filling = false;
    // The next row moves up into the gap: of rows 0 to 2, removing 1 selects the former 2.
    // Removing the last row selects nothing.
    m_list->setCurrentRow(row < m_list->count() ? row : -1);
    // Needed even after setCurrentRow, which sends no signal if that row is current already.
    updateShown();
    m_modified = true;
}

bool DlgSnippet::OnApply()
{
    updateShown();
    if (m_working && m_index >= 0)
        if (AdmSnippetsList* shared = sharedList(m_index)) {
            // The working copy stays in use after this, so the rows' pointers remain valid and
            // editing can go on.
            shared->assign(*m_working);
            m_modified = false;
        }
    // The file is written even if nothing was edited. When that fails, the edits stay in the
    // shared list in memory, and the false result keeps the dialog open on OK.
    const bool saved = CGlobalSetting::getInstance()->saveSnippets();
    if (!saved)
        profilepages::ReportWriteFailure(CGlobalSetting::snippetFilePath(), CGlobalSetting::getInstance()->lastWriteError());
    return saved;
}

void DlgSnippet::OnRestoreDefault()
{
    const int answer = PromptService::messageBox(
        QStringLiteral("Are you sure you want to reset all snippets?"), PromptService::MB_ICONWARNING,
        {{PromptService::IDYES, QStringLiteral("Reset")}, {PromptService::IDNO, QStringLiteral("Cancel")}}, QStringLiteral("Confirmation"));
    if (answer != PromptService::IDYES)
        return;
    // The copy, the flag and the index are reset before the reload, so that fillLanguages neither
    // stores old input nor asks to save it.
    dropWorkingList();
    m_modified = false;
    m_index = -1;
    CGlobalSetting::getInstance()->loadSnippets(true);
    fillLanguages();
}

void DlgSnippet::accept()
{
    // Closes just after a successful save; otherwise the user can try again or cancel.
    if (OnApply())
        VemtoDialog::accept();
}
