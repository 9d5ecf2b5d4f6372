/*
 * Shows captioned values in a two-column tree, with categories at the top level and their rows
 * below, and edits them in place. Plain rows from addRow keep their text in column 1; typed items
 * from addItem keep a kind, a value and a saved value in data roles of column 0, and showValue
 * redraws column 1 from them. An in-place edit of a typed item goes from the delegate to editItem,
 * which checks it, stores it and signals. Rows are found by caption, so of two equal captions the
 * first is reached. m_filling marks the grid's own writes, which must not pass for user edits.
 */
#include "shell/kit/PropertyGrid.h"

#include "foundation/TextFiles.h"
#include "shell/kit/CCustomItemSpin.h"
#include "shell/kit/EnterCommitsField.h"
#include "shell/kit/IntegerEntry.h"
#include "shell/kit/PromptService.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QAbstractItemView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QIcon>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {
// The roles are stored on column 0 and must stay distinct. A row without KindRole is a plain one.
constexpr int DescriptionRole = Qt::UserRole + 1;
constexpr int ReadOnlyRole = Qt::UserRole + 2;
constexpr int KindRole = Qt::UserRole + 3;       // typed items only
constexpr int ValueRole = Qt::UserRole + 4;      // int, or QString for texts and paths
constexpr int SavedRole = Qt::UserRole + 5;
// Position in the two choice lists, or -1 when the value matches none. It is kept beside the value
// because two choices may share a number.
constexpr int ChoiceIndexRole = Qt::UserRole + 6;
constexpr int SavedChoiceRole = Qt::UserRole + 7;
constexpr int ChoiceTextsRole = Qt::UserRole + 8;
constexpr int ChoiceNumbersRole = Qt::UserRole + 9;
constexpr int MinimumRole = Qt::UserRole + 10;
constexpr int MaximumRole = Qt::UserRole + 11;

bool isTyped(const QTreeWidgetItem* row)
{
    // Accepts null, so callers can pass the result of rowItem() straight in and handle a missing
    // row and a plain one together.
    return row && row->data(0, KindRole).isValid();
}
PropertyGrid::ItemKind kindOf(const QTreeWidgetItem* row)
{
    // Ask isTyped first: on a plain row the missing data would read as kind 0.
    return PropertyGrid::ItemKind(row->data(0, KindRole).toInt());
}
bool holdsText(PropertyGrid::ItemKind k)
{
    return k == PropertyGrid::ItemKind::Text || k == PropertyGrid::ItemKind::Path;
}

// A path's edit field with its "..." button.
class PathEditor : public QWidget
{
public:
    PathEditor(QWidget* parent, std::function<void()> browse) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit = new QLineEdit(this);
        auto* button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        layout->addWidget(edit);
        layout->addWidget(button);
        // Focus given to the whole editor lands in the text field, so typing can start at once.
        setFocusProxy(edit);
        QObject::connect(button, &QToolButton::clicked, this, std::move(browse));
    }
    QLineEdit* edit;
};

} // namespace

// The in-place editors of the typed items.
class PropertyGridDelegate : public QStyledItemDelegate
{
public:
    explicit PropertyGridDelegate(PropertyGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QTreeWidgetItem* row = m_grid->m_view->itemFromIndex(index);
        // Plain rows, and an index without a row, get Qt's standard editor.
        if (!isTyped(row))
            return QStyledItemDelegate::createEditor(parent, option, index);
        const QString caption = row->text(0);
        switch (kindOf(row)) {
        case PropertyGrid::ItemKind::Choice:
        case PropertyGrid::ItemKind::FixedChoice: {
            auto* combo = new QComboBox(parent);
            // A Choice can be typed into, but editItem still takes only a text from the list.
            combo->setEditable(kindOf(row) == PropertyGrid::ItemKind::Choice);
            combo->addItems(row->data(0, ChoiceTextsRole).toStringList());
            combo->setCurrentIndex(row->data(0, ChoiceIndexRole).toInt());
            return combo;
        }
        case PropertyGrid::ItemKind::Spin:
            return new CCustomItemSpin(caption, row->data(0, ValueRole).toInt(), row->data(0, MinimumRole).toInt(),
                                       row->data(0, MaximumRole).toInt(), parent);
        case PropertyGrid::ItemKind::Number: {
            auto* edit = new QLineEdit(QString::number(row->data(0, ValueRole).toInt()), parent);
            // The validator has no limits of its own; editItem checks them, so that a number
            // outside them gets a message instead of being blocked while typed.
            edit->setValidator(new QIntValidator(edit));
            return edit;
        }
        case PropertyGrid::ItemKind::Path: {
            // The caption is captured, not the row, so a press looks the row up afresh.
            auto* editor = new PathEditor(parent, [grid = m_grid, caption] { grid->pressButton(caption); });
            editor->edit->setText(row->data(0, ValueRole).toString());
            return editor;
        }
        case PropertyGrid::ItemKind::Text:
            return new QLineEdit(row->data(0, ValueRole).toString(), parent);
        default:
            // Check boxes and colours end here: a tick or the colour dialog changes them, not an
            // editor.
            return nullptr;
        }
    }
    // Qt also calls this when the item's data changes during an edit; doing nothing keeps what the
    // user has typed.
    void setEditorData(QWidget*, const QModelIndex&) const override {} // filled when made

    // Enter ends the item's edit as in Qt's own item views: the typed value is taken, the
    // editor closes and the key goes no further (the dialog's default button stays unpressed).
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && EnterCommitsField::isEnterPress(event)) {
            auto* combo = qobject_cast<QComboBox*>(editor);
            // While the drop-down list is open, Enter belongs to it and chooses a line.
            if (!(combo && combo->view()->isVisible())) {
                // The commit has to come before the close, because setModelData still reads the
                // text from the editor.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // Typed items are not written to the model here: their text goes to editItem. When that
    // refuses it, nothing is stored and the row goes on showing its old value.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QTreeWidgetItem* row = m_grid->m_view->itemFromIndex(index);
        if (!isTyped(row)) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        const QString caption = row->text(0);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            m_grid->editItem(caption, combo->currentText());
        } else if (auto* spin = qobject_cast<CCustomItemSpin*>(editor)) {
            // The typed text, not the box's value: one outside the bounds gets the message.
            m_grid->editItem(caption, spin->cleanText());
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            m_grid->editItem(caption, edit->text());
        } else if (auto* path = dynamic_cast<PathEditor*>(editor)) {
            // PathEditor has no Q_OBJECT macro, so qobject_cast could not tell it from a plain
            // QWidget; dynamic_cast can.
            m_grid->editItem(caption, path->edit->text());
        }
    }

private:
    PropertyGrid* m_grid;
};

PropertyGrid::PropertyGrid(QWidget* parent) : QWidget(parent)
{
    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("138"));
    m_view->setColumnCount(2);
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(true);
    m_view->setAlternatingRowColors(true);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_view->header()->setStretchLastSection(true);
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    // Stays hidden until setDescriptionVisible(true).
    m_description->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    layout->addWidget(m_description);

    connect(m_view, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_description->setText(item ? item->data(0, DescriptionRole).toString() : QString());
    });
    connect(m_view, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // Drops the grid's own writes, changes in column 0, where the data roles live, and changes
        // to category rows.
        if (m_filling || column != 1 || !item->parent())
            return;
        if (isTyped(item)) { // only a check box's tick reaches here
            if (kindOf(item) == ItemKind::CheckBox)
                storeNumber(item, item->checkState(1) == Qt::Checked ? 1 : 0, true);
            return;
        }
        emit valueChanged(item->text(0), item->text(1));
    });
    m_view->setItemDelegateForColumn(1, new PropertyGridDelegate(this));
    connect(m_view, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        // A colour row is not editable, so the double-click is what opens its dialog; pressButton
        // refuses a read-only row.
        if (isTyped(item) && kindOf(item) == ItemKind::Colour)
            pressButton(item->text(0));
    });
}

void PropertyGrid::addItem(const QString& category, const TypedItem& item)
{
    if (!categoryItem(category))
        addCategory(category, QString());
    // Filling a row raises itemChanged for it, so the flag goes up before the row is made.
    m_filling = true;
    auto* row = new QTreeWidgetItem(categoryItem(category), {item.caption, QString()});
    row->setData(0, DescriptionRole, item.description);
    row->setData(0, ReadOnlyRole, false);
    row->setData(0, KindRole, int(item.kind));
    if (holdsText(item.kind))
        row->setData(0, ValueRole, item.text);
    else
        row->setData(0, ValueRole, item.number);
    row->setData(0, MinimumRole, item.minimum);
    row->setData(0, MaximumRole, item.maximum);
    QStringList texts;
    QVariantList numbers;
    int chosen = -1;
    for (const Choice& c : item.choices) {
        // The first choice with the item's number wins: numbers 10, 20, 20 and a value of 20
        // choose index 1. Without a match the index stays -1.
        if (chosen < 0 && c.number == item.number)
            chosen = int(texts.size());
        texts.append(c.text);
        numbers.append(c.number);
    }
    row->setData(0, ChoiceTextsRole, texts);
    row->setData(0, ChoiceNumbersRole, numbers);
    row->setData(0, ChoiceIndexRole, chosen);
    // Saved and current values start equal, so a new item does not count as changed.
    row->setData(0, SavedRole, row->data(0, ValueRole));
    row->setData(0, SavedChoiceRole, chosen);
    m_filling = false;
    // This sets the flags that fit the kind. It and showValue guard their own writes, so m_filling
    // may be down already.
    setItemReadOnly(item.caption, false);
    showValue(row);
}

void PropertyGrid::showValue(QTreeWidgetItem* row)
{
    // The earlier state is put back at the end, not a plain false, so a call made during a fill
    // does not end that fill's protection.
    const bool filling = m_filling;
    m_filling = true;
    if (kindOf(row) == ItemKind::CheckBox) {
        row->setCheckState(1, row->data(0, ValueRole).toInt() ? Qt::Checked : Qt::Unchecked);
        // The tick alone shows the state; display() still answers "1" or "0".
        row->setText(1, QString());
    } else {
        row->setText(1, display(row->text(0)));
        if (kindOf(row) == ItemKind::Colour) {
            QPixmap swatch(12, 12);
            const auto c = ColorRef(row->data(0, ValueRole).toInt());
            swatch.fill(QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)));
            row->setIcon(1, QIcon(swatch));
        }
    }
    QFont f = m_view->font();
    // Bold marks a value that differs from the saved one.
    f.setBold(isChanged(row->text(0)));
    row->setFont(1, f);
    m_filling = filling;
}

PropertyGrid::ItemKind PropertyGrid::kind(const QString& caption) const
{
    QTreeWidgetItem* row = rowItem(caption);
    // Plain and missing rows both answer Text.
    return isTyped(row) ? kindOf(row) : ItemKind::Text;
}

int PropertyGrid::number(const QString& caption) const
{
    QTreeWidgetItem* row = rowItem(caption);
    // A missing caption gives 0, which looks the same as a stored 0.
    return row ? row->data(0, ValueRole).toInt() : 0;
}

QString PropertyGrid::text(const QString& caption) const
{
    QTreeWidgetItem* row = rowItem(caption);
    // Reads the stored value, so a plain row gives an empty string here; value() returns the text
    // of such a row.
    return row ? row->data(0, ValueRole).toString() : QString();
}

int PropertyGrid::choiceIndex(const QString& caption) const
{
    QTreeWidgetItem* row = rowItem(caption);
    return row ? row->data(0, ChoiceIndexRole).toInt() : -1;
}

QList<PropertyGrid::Choice> PropertyGrid::choices(const QString& caption) const
{
    QList<Choice> result;
    QTreeWidgetItem* row = rowItem(caption);
    if (!row)
        return result;
    const QStringList texts = row->data(0, ChoiceTextsRole).toStringList();
    const QVariantList numbers = row->data(0, ChoiceNumbersRole).toList();
    // addItem fills both lists in one loop, so they have equal length and numbers[i] exists for
    // each text.
    for (int i = 0; i < texts.size(); ++i)
        result.append({texts[i], numbers[i].toInt()});
    return result;
}

void PropertyGrid::storeNumber(QTreeWidgetItem* row, int value, bool notify)
{
    row->setData(0, ValueRole, value);
    // A spin value set from code is clamped without a message: with bounds 1 and 10, 15 becomes
    // 10. The lower bound must not exceed the upper one.
    if (kindOf(row) == ItemKind::Spin)
        row->setData(0, ValueRole, qBound(row->data(0, MinimumRole).toInt(), value, row->data(0, MaximumRole).toInt()));
    showValue(row);
    // Signalled after the value is stored and shown, so a handler that reads the grid gets the new
    // state.
    if (notify)
        emit itemValueChanged(row->text(0));
}

void PropertyGrid::setNumber(const QString& caption, int value, bool notify)
{
    if (QTreeWidgetItem* row = rowItem(caption); isTyped(row))
        storeNumber(row, value, notify);
}

void PropertyGrid::setText(const QString& caption, const QString& value, bool notify)
{
    QTreeWidgetItem* row = rowItem(caption);
    if (!isTyped(row))
        return;
    row->setData(0, ValueRole, value);
    showValue(row);
    if (notify)
        emit itemValueChanged(caption);
}

void PropertyGrid::setChoiceIndex(const QString& caption, int index, bool notify)
{
    QTreeWidgetItem* row = rowItem(caption);
    if (!isTyped(row))
        return;
    const QVariantList numbers = row->data(0, ChoiceNumbersRole).toList();
    // An index out of range leaves the item as it was and sends no signal.
    if (index < 0 || index >= numbers.size())
        return;
    // The index goes in first: storeNumber redraws the row from it and then signals.
    row->setData(0, ChoiceIndexRole, index);
    storeNumber(row, numbers[index].toInt(), notify);
}

QString PropertyGrid::display(const QString& caption) const
{
    QTreeWidgetItem* row = rowItem(caption);
    if (!isTyped(row))
        return row ? row->text(1) : QString();
    const QVariant v = row->data(0, ValueRole);
    switch (kindOf(row)) {
    case ItemKind::CheckBox:
        return v.toInt() ? QStringLiteral("1") : QStringLiteral("0");
    case ItemKind::Choice:
    case ItemKind::FixedChoice: {
        const int index = row->data(0, ChoiceIndexRole).toInt();
        const QStringList texts = row->data(0, ChoiceTextsRole).toStringList();
        // An index of -1, a value that matches no choice, shows as an empty text.
        return index >= 0 && index < texts.size() ? texts[index] : QString();
    }
    case ItemKind::Colour:
        return ColorToHtml(ColorRef(v.toInt()));
    case ItemKind::Number:
    case ItemKind::Spin:
        return QString::number(v.toInt());
    default:
        return v.toString();
    }
}

bool PropertyGrid::editItem(const QString& caption, const QString& shown)
{
    QTreeWidgetItem* row = rowItem(caption);
    if (!isTyped(row))
        return editRow(caption, shown);
    // A read-only item refuses edits here, but setNumber, setText and setChoiceIndex do not look
    // at this flag, so code can still change it.
    if (row->data(0, ReadOnlyRole).toBool())
        return false;
    bool ok = true;
    switch (kindOf(row)) {
    case ItemKind::CheckBox:
        if (shown != QLatin1String("1") && shown != QLatin1String("0"))
            return false;
        storeNumber(row, shown.toInt(), true);
        return true;
    case ItemKind::Choice:
    case ItemKind::FixedChoice: {
        // The match is exact and case-sensitive; of two equal texts the first is chosen.
        const int index = int(row->data(0, ChoiceTextsRole).toStringList().indexOf(shown));
        if (index < 0)
            return false;
        setChoiceIndex(caption, index, true);
        return true;
    }
    case ItemKind::Colour: {
        // Needs a leading '#' and seven characters in all: #ff8000 passes, ff8000 and #f80 are
        // refused.
        if (!shown.startsWith(QLatin1Char('#')) || shown.size() != 7)
            return false;
        storeNumber(row, int(HtmlToColor(shown)), true);
        return true;
    }
    case ItemKind::Number:
    case ItemKind::Spin: {
        // Spaces around the number are dropped. A text that is no integer is refused without a
        // message.
        const int v = shown.trimmed().toInt(&ok);
        if (!ok)
            return false;
        // A typed number outside the item's limits is refused with the field's message.
        const int low = row->data(0, MinimumRole).toInt();
        const int high = row->data(0, MaximumRole).toInt();
        // Limits count only when low is below high, so 0 and 0 mean none. With 1 and 10, a typed
        // 15 brings the message and the old value stays.
        if (low < high && !IntegerEntry::withinLimits(v, low, high))
            return false;
        storeNumber(row, v, true);
        return true;
    }
    default:
        setText(caption, shown, true);
        return true;
    }
}

void PropertyGrid::setItemReadOnly(const QString& caption, bool readOnly)
{
    QTreeWidgetItem* row = rowItem(caption);
    if (!row)
        return;
    const bool filling = m_filling;
    m_filling = true;
    row->setData(0, ReadOnlyRole, readOnly);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const ItemKind k = isTyped(row) ? kindOf(row) : ItemKind::Text;
    // The kind decides the flag: a check box becomes tickable, a colour gets neither flag because
    // its dialog does the editing, and other rows become editable.
    if (!readOnly && k == ItemKind::CheckBox)
        flags |= Qt::ItemIsUserCheckable;
    else if (!readOnly && k != ItemKind::Colour)
        flags |= Qt::ItemIsEditable;
    row->setFlags(flags);
    row->setForeground(1, m_view->palette().color(readOnly ? QPalette::Disabled : QPalette::Active, QPalette::Text));
    m_filling = filling;
}

void PropertyGrid::setItemDescription(const QString& caption, const QString& description)
{
    if (QTreeWidgetItem* row = rowItem(caption)) {
        row->setData(0, DescriptionRole, description);
        // The label follows changes of the current row, so a new description for that same row has
        // to be put there by hand.
        if (m_view->currentItem() == row)
            m_description->setText(description);
    }
}

QString PropertyGrid::itemDescription(const QString& caption) const
{
    QTreeWidgetItem* row = rowItem(caption);
    return row ? row->data(0, DescriptionRole).toString() : QString();
}

bool PropertyGrid::isChanged(const QString& caption) const
{
    QTreeWidgetItem* row = rowItem(caption);
    // Compares the values themselves, so entering the old value again clears the mark. For choices
    // the number counts, not the index; plain rows do not count as changed.
    return isTyped(row) && row->data(0, ValueRole) != row->data(0, SavedRole);
}

bool PropertyGrid::anyChanged() const
{
    for (const QString& c : captions())
        if (isChanged(c))
            return true;
    return false;
}

void PropertyGrid::saveValues()
{
    for (const QString& c : captions()) {
        QTreeWidgetItem* row = rowItem(c);
        row->setData(0, SavedRole, row->data(0, ValueRole));
        row->setData(0, SavedChoiceRole, row->data(0, ChoiceIndexRole));
        // Redrawn because the bold font goes once current and saved values agree.
        showValue(row);
    }
}

void PropertyGrid::revertValues()
{
    for (const QString& c : captions()) {
        QTreeWidgetItem* row = rowItem(c);
        row->setData(0, ValueRole, row->data(0, SavedRole));
        row->setData(0, ChoiceIndexRole, row->data(0, SavedChoiceRole));
        showValue(row);
        // Sent for each typed item, changed or not. A handler can find later rows not yet
        // reverted, and it must not remove rows, since the next captions are looked up again.
        emit itemValueChanged(c);
    }
}

void PropertyGrid::selectCategory(int index)
{
    // A category that becomes current has its description shown by the currentItemChanged handler.
    // An index out of range leaves no current row.
    m_view->setCurrentItem(index >= 0 && index < m_view->topLevelItemCount() ? m_view->topLevelItem(index) : nullptr);
}

QStringList PropertyGrid::captions() const
{
    QStringList result;
    for (int i = 0; i < m_view->topLevelItemCount(); ++i)
        for (int j = 0; j < m_view->topLevelItem(i)->childCount(); ++j)
            if (isTyped(m_view->topLevelItem(i)->child(j)))
                result.append(m_view->topLevelItem(i)->child(j)->text(0));
    return result;
}

void PropertyGrid::pressButton(const QString& caption)
{
    QTreeWidgetItem* row = rowItem(caption);
    if (!isTyped(row) || row->data(0, ReadOnlyRole).toBool())
        return;
    if (kindOf(row) == ItemKind::Path) {
        // The grid opens no file dialog itself; the receiver of the signal is expected to do the
        // browsing and set the text.
        emit inPlaceButtonClicked(caption);
        return;
    }
    if (kindOf(row) != ItemKind::Colour)
        return;
    const auto c = ColorRef(row->data(0, ValueRole).toInt());
    // Packs the channels as 0xRRGGBB for the colour dialog: red 0x12, green 0x34 and blue 0x56
    // give 0x123456. The lines below unpack the choice the same way; a cancelled dialog stores and
    // signals nothing.
    unsigned rgb = unsigned(ColorRed(c)) << 16 | unsigned(ColorGreen(c)) << 8 | unsigned(ColorBlue(c));
    if (PromptService::chooseColor(rgb))
        storeNumber(row, int(MakeColorRef(int(rgb >> 16), int((rgb >> 8) & 0xff), int(rgb & 0xff))), true);
}

void PropertyGrid::clear()
{
    m_view->clear();
    m_description->clear();
}

void PropertyGrid::setDescriptionVisible(bool on)
{
    m_description->setVisible(on);
}

QTreeWidgetItem* PropertyGrid::categoryItem(const QString& caption) const
{
    for (int i = 0; i < m_view->topLevelItemCount(); ++i)
        if (m_view->topLevelItem(i)->text(0) == caption)
            return m_view->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* PropertyGrid::rowItem(const QString& caption) const
{
    for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* category = m_view->topLevelItem(i);
        for (int j = 0; j < category->childCount(); ++j)
            if (category->child(j)->text(0) == caption)
                return category->child(j);
    }
    return nullptr;
}

void PropertyGrid::addCategory(const QString& caption, const QString& description)
{
    // An existing category keeps its first description; the new one is dropped.
    if (categoryItem(caption))
        return;
    m_filling = true;
    auto* item = new QTreeWidgetItem(m_view, { caption });
    QFont f = item->font(0);
    f.setBold(true);
    item->setFont(0, f);
    // Takes effect only on an item already in a tree, which the constructor above has seen to.
    item->setFirstColumnSpanned(true);
    item->setData(0, DescriptionRole, description);
    // Without the selectable and editable flags a category is a heading that the user can open and
    // close but not edit.
    item->setFlags(Qt::ItemIsEnabled);
    m_filling = false;
}

void PropertyGrid::addRow(const QString& category, const QString& caption, const QString& value, const QString& description,
                          bool readOnly)
{
    if (!categoryItem(category))
        addCategory(category, QString());
    m_filling = true;
    // No KindRole is set, which is what makes this a plain row whose value is its column 1 text.
    auto* item = new QTreeWidgetItem(categoryItem(category), { caption, value });
    item->setData(0, DescriptionRole, description);
    item->setData(0, ReadOnlyRole, readOnly);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!readOnly)
        flags |= Qt::ItemIsEditable;
    else
        item->setForeground(1, m_view->palette().color(QPalette::Disabled, QPalette::Text));
    // Changing the flags raises itemChanged too, so it happens before m_filling goes down.
    item->setFlags(flags);
    m_filling = false;
}

void PropertyGrid::expandAll()
{
    m_view->expandAll();
}

QList<PropertyGrid::Row> PropertyGrid::rows() const
{
    QList<Row> result;
    for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* category = m_view->topLevelItem(i);
        for (int j = 0; j < category->childCount(); ++j) {
            QTreeWidgetItem* row = category->child(j);
            // The value is the text shown in column 1, so a check box comes out empty here.
            result.append({ category->text(0), row->text(0), row->text(1), row->data(0, DescriptionRole).toString(),
                            row->data(0, ReadOnlyRole).toBool() });
        }
    }
    return result;
}

QStringList PropertyGrid::categories() const
{
    QStringList result;
    for (int i = 0; i < m_view->topLevelItemCount(); ++i)
        result.append(m_view->topLevelItem(i)->text(0));
    return result;
}

QString PropertyGrid::value(const QString& caption) const
{
    QTreeWidgetItem* row = rowItem(caption);
    return row ? row->text(1) : QString();
}

bool PropertyGrid::isReadOnly(const QString& caption) const
{
    QTreeWidgetItem* row = rowItem(caption);
    // An unknown caption counts as read-only, in line with editRow, which refuses it.
    return !row || row->data(0, ReadOnlyRole).toBool();
}

bool PropertyGrid::editRow(const QString& caption, const QString& newValue)
{
    QTreeWidgetItem* row = rowItem(caption);
    if (!row || row->data(0, ReadOnlyRole).toBool())
        return false;
    // m_filling must be down for valueChanged to go out. Setting the text already there raises no
    // signal, yet the answer is still true.
    row->setText(1, newValue); // itemChanged reports it as an edit
    return true;
}
