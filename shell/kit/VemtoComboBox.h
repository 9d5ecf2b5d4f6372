#pragma once

#include <QComboBox>

// A combo box whose drop-down shows at most ten lines and is as wide as its longest entry.
class VemtoComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit VemtoComboBox(QWidget* parent = nullptr);

    // Adds a text, remembering the longest one added so far.
    int AddString(const QString& text);
    QString longestText() const { return m_longest; }
    // The drop-down's width: the control's, or the longest text + 10 pixels when wider.
    int droppedWidth() const;

    void showPopup() override;

private:
    QString m_longest;
};

// The same combo box in a bold font.
class CComboBoxBold : public VemtoComboBox
{
    Q_OBJECT
public:
    explicit CComboBoxBold(QWidget* parent = nullptr);
};
