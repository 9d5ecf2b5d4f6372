/*
 * Builds a property grid from the option table's rows for one page number and moves values between
 * grid and settings through the accessors of those rows. Captions tie the two together: each row
 * finds its grid item by caption. Saving runs from the grid into the settings, then to the page's
 * own OnApplied, and last from the settings into XML. Restore and revert touch the grid alone, so
 * the settings change when the page is saved.
 */
#include "options/DlgOptionsGridPage.h"

#include "project/CGlobalSetting.h"
#include "shell/kit/PropertyGrid.h"

#include <tinyxml.h>

namespace {

// None, and any kind without a case here, becomes a plain text item.
PropertyGrid::ItemKind gridKind(OptionKind k)
{
    switch (k) {
    case OptionKind::Flag: return PropertyGrid::ItemKind::CheckBox;
    case OptionKind::Number: return PropertyGrid::ItemKind::Number;
    case OptionKind::Spin: return PropertyGrid::ItemKind::Spin;
    case OptionKind::Colour: return PropertyGrid::ItemKind::Colour;
    case OptionKind::Path: return PropertyGrid::ItemKind::Path;
    case OptionKind::Choice: return PropertyGrid::ItemKind::Choice;
    case OptionKind::FixedChoice: return PropertyGrid::ItemKind::FixedChoice;
    case OptionKind::None: break;
    }
    return PropertyGrid::ItemKind::Text;
}

bool isChoice(const OptionRow& r)
{
    return r.kind == OptionKind::Choice || r.kind == OptionKind::FixedChoice;
}

} // namespace

DlgOptionsGridPage::DlgOptionsGridPage(int page, const QString& caption, const QString& helpTopic, QDialog* owner,
                                       OptionsEffects& effects)
    : DlgOptionsBase(OptionPageTemplate::Grid, owner, effects), m_page(page), m_rows(OptionTable::pageItems(page))
{
    SetCaption(caption);
    setHelpTopic(helpTopic);
    SetClientSize(400, 200);
    m_grid = new PropertyGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setDescriptionVisible(true);
    AddAnchoredControlDlu(m_grid, 4, 4, 392, 192, 15);
    BuildItems();
}

// Categories are added before the items because each item names the one it belongs to. A row's
// category is an index into this page's category list, so it must lie within that list.
void DlgOptionsGridPage::BuildItems()
{
    const CGlobalSetting& s = *CGlobalSetting::getInstance();
    const QList<const OptionCategory*> categories = OptionTable::pageCategories(m_page);
    for (const OptionCategory* c : categories)
        m_grid->addCategory(QString::fromUtf8(c->caption), QString::fromUtf8(c->description));
    for (const OptionRow* r : std::as_const(m_rows)) {
        PropertyGrid::TypedItem item;
        item.kind = gridKind(r->kind);
        item.caption = QString::fromUtf8(r->caption);
        item.description = QString::fromUtf8(r->description);
        const OptionValue v = r->get(s);
        item.number = v.number;
        item.text = v.text;
        item.minimum = r->minimum;
        item.maximum = r->maximum;
        for (const OptionChoice& c : r->choices)
            item.choices.append({QString::fromUtf8(c.text), c.number});
        m_grid->addItem(QString::fromUtf8(categories.at(r->category)->caption), item);
    }
    m_grid->expandAll();
    m_grid->selectCategory(0);
}

const OptionRow* DlgOptionsGridPage::rowOf(const QString& caption) const
{
    for (const OptionRow* r : m_rows)
        if (QString::fromUtf8(r->caption) == caption)
            return r;
    return nullptr;
}

// The number is read for every kind; the text stays empty unless the row is a text one.
OptionValue DlgOptionsGridPage::itemValue(const OptionRow& row) const
{
    const QString caption = QString::fromUtf8(row.caption);
    return OptionValue{m_grid->number(caption), row.isText() ? m_grid->text(caption) : QString()};
}

// A choice is set by position, while the option stores the number paired with it. With pairs
// numbered 10, 20 and 30, the value 20 selects index 1. A number that matches no pair leaves the
// current selection alone.
void DlgOptionsGridPage::setItemValue(const OptionRow& row, const OptionValue& value, bool notify)
{
    const QString caption = QString::fromUtf8(row.caption);
    if (row.isText()) {
        m_grid->setText(caption, value.text, notify);
    } else if (isChoice(row)) {
        const QList<PropertyGrid::Choice> pairs = m_grid->choices(caption);
        for (int i = 0; i < pairs.size(); ++i)
            if (pairs[i].number == value.number) {
                m_grid->setChoiceIndex(caption, i, notify);
                break;
            }
    } else {
        m_grid->setNumber(caption, value.number, notify);
    }
}

void DlgOptionsGridPage::ApplyOptions()
{
    CGlobalSetting& s = *CGlobalSetting::getInstance();
    QSet<QString> changed;
    for (const OptionRow* r : std::as_const(m_rows)) {
        const QString caption = QString::fromUtf8(r->caption);
        // Changes are collected before the skip below, and before saveValues renews the values
        // they are measured against.
        if (m_grid->isChanged(caption))
            changed.insert(caption);
        if (isChoice(*r) && m_grid->choiceIndex(caption) < 0)
            continue; // no pair chosen: the option keeps its value
        r->set(s, itemValue(*r));
    }
    // Runs after the loop, so an override can read the new values of all stored rows from the
    // settings.
    OnApplied(changed);
    // Without this renewal, captions keep counting as changed and a revert goes back past this
    // save.
    if (RenewsSavedValues())
        m_grid->saveValues();
}

bool DlgOptionsGridPage::SaveOptions(TiXmlElement& options)
{
    // Must come first: the elements below are made from the settings, not from the grid.
    ApplyOptions();
    const CGlobalSetting& s = *CGlobalSetting::getInstance();
    for (const QString& element : OptionTable::pageElements(m_page))
        options.InsertEndChild(OptionTable::elementToXml(s, element));
    return true;
}

void DlgOptionsGridPage::RestoreDefaults()
{
    // The row gets the current value too and decides what to restore. The grid is not told to
    // notify, so OnRestored is where a page brings dependent items up to date.
    for (const OptionRow* r : std::as_const(m_rows))
        setItemValue(*r, r->restoreValue(itemValue(*r)));
    OnRestored();
}

void DlgOptionsGridPage::RevertValues()
{
    m_grid->revertValues();
}

QStringList DlgOptionsGridPage::DumpItems() const
{
    QStringList lines;
    for (const OptionRow* r : m_rows) {
        const QString caption = QString::fromUtf8(r->caption);
        QString line = caption + QStringLiteral(" = ") + m_grid->display(caption);
        if (m_grid->isChanged(caption))
            line += QStringLiteral(" [changed]");
        if (m_grid->isReadOnly(caption))
            line += QStringLiteral(" [read-only]");
        lines.append(line);
    }
    return lines;
}

// Captions that are not in this page's rows are refused before the grid is asked.
bool DlgOptionsGridPage::SetItem(const QString& caption, const QString& value)
{
    return rowOf(caption) && m_grid->editItem(caption, value);
}
