#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// A small property grid: categories in insertion order, each with rows of caption and
// value; a row may be editable; the description panel below shows the current row's text.
class PropertyGrid : public QWidget {
    Q_OBJECT
public:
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

signals:
    void valueChanged(const QString& caption, const QString& newValue);

private:
    QTreeWidgetItem* categoryItem(const QString& caption) const;
    QTreeWidgetItem* rowItem(const QString& caption) const;

    QTreeWidget* m_view;
    QLabel* m_description;
    bool m_filling = false;
};
