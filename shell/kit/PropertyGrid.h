#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// A small property grid: categories in insertion order, each with rows of caption and
// value; a row may be editable; the description panel below shows the current row's text.
// Typed items (check box, choice, number, spin, colour, path) keep a saved value beside
// their value; a changed item shows its value in bold and can be reverted.
class PropertyGrid : public QWidget {
    Q_OBJECT
public:
    enum class ItemKind { Text, CheckBox, Choice, FixedChoice, Number, Spin, Colour, Path };
    struct Choice {
        QString text;
        int number;
    };
    struct TypedItem {
        ItemKind kind = ItemKind::Text;
        QString caption;
        QString description;
        int number = 0;   // check boxes 0/1, numbers, choices, colours 0xRRGGBB
        QString text;     // texts and paths
        int minimum = 0;
        int maximum = 0;
        QList<Choice> choices;
    };

    struct Row {
        QString category;
        QString caption;
        QString value;
        QString description;
        bool readOnly = true;
    };

    explicit PropertyGrid(QWidget* parent = nullptr);

    void clear();
    void addCategory(const QString& caption, const QString& description);
    // Adds a row to the named category (created when missing).
    void addRow(const QString& category, const QString& caption, const QString& value, const QString& description,
                bool readOnly = true);
    void expandAll();
    void setDescriptionVisible(bool on);

    QList<Row> rows() const;
    QStringList categories() const;
    // The value of the first row with the caption; empty when there is none.
    QString value(const QString& caption) const;
    bool isReadOnly(const QString& caption) const;
    // Changes a row's value as the user's edit does; false for a missing or read-only row.
    bool editRow(const QString& caption, const QString& newValue);
    QTreeWidget* view() const { return m_view; }

    // --- typed items ---
    void addItem(const QString& category, const TypedItem& item);
    bool hasItem(const QString& caption) const { return rowItem(caption) != nullptr; }
    ItemKind kind(const QString& caption) const;
    int number(const QString& caption) const;
    QString text(const QString& caption) const;
    // A choice item's chosen pair (-1: the edit field holds no pair's text).
    int choiceIndex(const QString& caption) const;
    QList<Choice> choices(const QString& caption) const;
    // Set by the program: no change is reported unless notify.
    void setNumber(const QString& caption, int value, bool notify = false);
    void setText(const QString& caption, const QString& value, bool notify = false);
    // Chooses the pair (by index) of a choice item.
    void setChoiceIndex(const QString& caption, int index, bool notify = false);
    // The value as the grid shows it: "1"/"0", a choice's text, "#rrggbb", the number or text.
    QString display(const QString& caption) const;
    // Changes an item as the user does, from its shown text; false when the item is read-only,
    // missing, or the text is no value of it. The change is reported.
    bool editItem(const QString& caption, const QString& shown);
    void setItemReadOnly(const QString& caption, bool readOnly);
    void setItemDescription(const QString& caption, const QString& description);
    QString itemDescription(const QString& caption) const;
    bool isChanged(const QString& caption) const;
    bool anyChanged() const;
    // Every item's saved value becomes its value.
    void saveValues();
    // Every item goes back to its saved value; each reset is reported as a change.
    void revertValues();
    void selectCategory(int index);
    QStringList captions() const;
    // Presses an item's in-place button (the colour dialog, or the path's "..." button).
    void pressButton(const QString& caption);

signals:
    void valueChanged(const QString& caption, const QString& newValue);
    // A typed item's value changed by the user (or by a revert).
    void itemValueChanged(const QString& caption);
    // The "..." button of a path item.
    void inPlaceButtonClicked(const QString& caption);

private:
    friend class PropertyGridDelegate;
    void showValue(QTreeWidgetItem* row);
    void storeNumber(QTreeWidgetItem* row, int value, bool notify);
    QTreeWidgetItem* categoryItem(const QString& caption) const;
    QTreeWidgetItem* rowItem(const QString& caption) const;

    QTreeWidget* m_view;
    QLabel* m_description;
    bool m_filling = false;
};
