/*
 * Edits a query that the caller owns and the dialog holds by reference, so every change of a
 * control lands in the caller's object. readControls() and loadControls() carry the text and check
 * boxes between the two, while the scope has its own path through the list's signal. onFindAll()
 * passes the query to the search, moves the text to the top of the history and closes. Inside a
 * host dialog, showing the page takes over the host's search text and hiding it gives the text
 * back.
 */
#include "assist/ui/DlgFindSymbol.h"

#include "assist/ui/SearchSybUtil.h"
#include "shell/kit/StringTable.h"

#include "resources/ResourceIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int AllAnchors = VemtoDialog::AnchorLeft | VemtoDialog::AnchorTop | VemtoDialog::AnchorRight | VemtoDialog::AnchorBottom;

// Uses the resource id as the object name and returns the widget with its own type, so a control
// can be created, named and stored in one expression.
template <typename Widget>
Widget* named(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

} // namespace

DlgFindSymbol::DlgFindSymbol(SymbolQuery& query, SearchSybUtil& search, Host* host, QWidget* parent)
    : VemtoDialog(DialogIds::FindSymbol, parent), query(query), search(search), host(host)
{
    setHelpTopic(QStringLiteral("FindSymbol.html"));
    setWindowTitle(LoadResourceString(StringIds::FindSymbolCaption));
    SetClientSize(292, 152);
    AddAnchoredControlDlu(named(new QLabel(QStringLiteral("Find wh&at:"), this), ControlIds::FindSymbolTextLabel), 4, 4, 40, 14, AllAnchors);
    m_text = named(new QComboBox(this), ControlIds::FindSymbolText);
    m_text->setEditable(true);
    AddAnchoredControlDlu(m_text, 60, 4, 170, 14, AllAnchors);
    AddAnchoredControlDlu(named(new QLabel(QStringLiteral("&Look in:"), this), ControlIds::FindSymbolScopeLabel), 4, 22, 40, 14, AllAnchors);
    m_scope = named(new QComboBox(this), ControlIds::FindSymbolScope);
    AddAnchoredControlDlu(m_scope, 60, 22, 170, 14, AllAnchors);
    m_findAll = named(new QPushButton(QStringLiteral("Find &All"), this), ControlIds::FindSymbolFindAll);
    AddAnchoredControlDlu(m_findAll, 234, 4, 50, 14, AllAnchors);
    auto* cancel = named(new QPushButton(QStringLiteral("&Cancel"), this), 2);
    AddAnchoredControlDlu(cancel, 234, 22, 50, 14, AllAnchors);
    AddAnchoredControlDlu(named(new QGroupBox(QStringLiteral("Optio&n"), this), ControlIds::FindSymbolOptions), 4, 40, 226, 88, AllAnchors);
    m_includePackage = addCheckBox(ControlIds::FindSymbolIncludePackage, QStringLiteral("Include &Package"), 10, 58);
    m_includeClass = addCheckBox(ControlIds::FindSymbolIncludeClass, QStringLiteral("Include &Class"), 10, 72);
    m_includeMethod = addCheckBox(ControlIds::FindSymbolIncludeMethod, QStringLiteral("Include &Method"), 10, 86);
    m_includeField = addCheckBox(ControlIds::FindSymbolIncludeField, QStringLiteral("Include &Field"), 10, 100);
    m_wholeWord = addCheckBox(ControlIds::FindSymbolWholeWord, QStringLiteral("Match &whole word"), 110, 58);
    m_prefix = addCheckBox(ControlIds::FindSymbolPrefix, QStringLiteral("Match &prefix"), 110, 72);
    m_matchCase = addCheckBox(ControlIds::FindSymbolMatchCase, QStringLiteral("Match ca&se"), 110, 86);

    m_scope->addItem(QStringLiteral("Current Project"), int(SymbolQuery::CurrentProject));
    m_scope->addItem(QStringLiteral("Loaded Library"), int(SymbolQuery::LoadedLibrary));
    m_scope->addItem(QStringLiteral("Loaded Project and Libary"), int(SymbolQuery::ProjectAndLibrary));
    m_scope->setCurrentIndex(0);
    // Set directly, because the list's signal is connected only further down. Each new dialog
    // therefore starts with the current project, whatever scope the query had.
    query.scope = SymbolQuery::CurrentProject;

    loadControls();
    // Whole-word matching overrides what the query held, and readControls() then writes this
    // choice back into it. No handler is connected yet, so the order of these calls is all that
    // counts.
    m_wholeWord->setChecked(true);
    m_prefix->setChecked(false);
    readControls();
    m_findAll->setEnabled(!query.text.isEmpty());
    for (const QString& text : search.history())
        m_text->addItem(text);
    // Filling an empty combo box selects its first entry and shows it as the edit text, so the
    // query's text has to be put back afterwards.
    m_text->setEditText(query.text);

    connect(m_text, &QComboBox::editTextChanged, this, [this] { onTextEdited(); });
    // clicked comes from the user's action and not from setChecked(), so the two boxes can clear
    // each other without calling back and forth. Both may be off together.
    connect(m_wholeWord, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_prefix->setChecked(false);
        readControls();
    });
    connect(m_prefix, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_wholeWord->setChecked(false);
        readControls();
    });
    // The lambda captures only this; the bare name would mean the constructor's parameter, so the
    // member is reached through this.
    connect(m_scope, &QComboBox::currentIndexChanged, this, [this](int index) { this->query.scope = m_scope->itemData(index).toInt(); });
    connect(m_findAll, &QPushButton::clicked, this, [this] { onFindAll(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (this->host)
            this->host->closeSearch();
        else
            reject();
    });
}

QCheckBox* DlgFindSymbol::addCheckBox(int id, const QString& text, int left, int top)
{
    auto* box = named(new QCheckBox(text, this), id);
    AddAnchoredControlDlu(box, left, top, 100, 8, AllAnchors);
    return box;
}

// Leaves the scope alone, which the scope list's own handler writes.
void DlgFindSymbol::readControls()
{
    query.text = m_text->currentText();
    query.includePackage = m_includePackage->isChecked();
    query.includeClass = m_includeClass->isChecked();
    query.includeMethod = m_includeMethod->isChecked();
    query.includeField = m_includeField->isChecked();
    query.wholeWord = m_wholeWord->isChecked();
    query.matchPrefix = m_prefix->isChecked();
    query.matchCase = m_matchCase->isChecked();
}

void DlgFindSymbol::loadControls()
{
    m_text->setEditText(query.text);
    m_includePackage->setChecked(query.includePackage);
    m_includeClass->setChecked(query.includeClass);
    m_includeMethod->setChecked(query.includeMethod);
    m_includeField->setChecked(query.includeField);
    m_wholeWord->setChecked(query.wholeWord);
    m_prefix->setChecked(query.matchPrefix);
    m_matchCase->setChecked(query.matchCase);
}

void DlgFindSymbol::onTextEdited()
{
    readControls();
    m_findAll->setEnabled(!query.text.isEmpty());
}

void DlgFindSymbol::onFindAll()
{
    readControls();
    // Enter gets here without the button, so its disabled state does not keep an empty text out.
    if (query.text.isEmpty())
        return;
    search.setQuery(query);
    search.findSymbol();
    // A copy is needed: changing the list below can change the edit text, whose handler then
    // overwrites query.text.
    const QString text = query.text;
    // An earlier entry of exactly this text is removed first, so it moves up instead of appearing
    // twice: a, b, c searched for b becomes b, a, c.
    const int found = m_text->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        m_text->removeItem(found);
    m_text->insertItem(0, text);
    // New texts enter at the top, so cutting from the bottom drops the oldest.
    while (m_text->count() > SearchSybUtil::HistoryLimit)
        m_text->removeItem(m_text->count() - 1);
    m_text->setEditText(text);
    search.addToHistory(text);
    // With a host, closing is the host's task; the page ends itself only when it runs as a dialog
    // of its own.
    if (host)
        host->closeSearch();
    else
        accept();
}

void DlgFindSymbol::showEvent(QShowEvent* event)
{
    VemtoDialog::showEvent(event);
    if (host) {
        query.text = host->getSearchText();
        // Emptied once taken, since hideEvent() hands a text back only when the host has none.
        host->setSearchText(QString());
    }
    loadControls();
    // Called by hand because setting an unchanged text emits no signal, and the button's state
    // must still follow the text.
    onTextEdited();
    m_text->setFocus();
}

void DlgFindSymbol::hideEvent(QHideEvent* event)
{
    readControls();
    // A text that the host already has wins over this page's text.
    if (host && !query.text.isEmpty() && host->getSearchText().isEmpty())
        host->setSearchText(query.text);
    VemtoDialog::hideEvent(event);
}

void DlgFindSymbol::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onFindAll();
    VemtoDialog::keyPressEvent(event);
}
