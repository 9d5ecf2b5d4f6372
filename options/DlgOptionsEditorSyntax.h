#pragma once

#include "options/DlgOptionsBase.h"
#include "project/EditorTextStyles.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

// The text styles of the seven document languages, edited on a working copy: colours and
// emphasis per style, one face and size for every style of every language.
class DlgOptionsEditorSyntax : public DlgOptionsBase
{
    Q_OBJECT
public:
    DlgOptionsEditorSyntax(QDialog* owner, OptionsEffects& effects);

    bool SaveOptions(TiXmlElement& options) override;
    void RestoreDefaults() override;
    void RevertValues() override;
    QStringList DumpItems() const override;
    bool SetItem(const QString& caption, const QString& value) override;

    const EditorTextStylesInDocuments& workingCopy() const { return m_work; }
    QComboBox* languageCombo() const { return m_language; }
    QListWidget* styleList() const { return m_styles; }

    // Copies the style values (colours, size, face, emphasis, export switch) style by style.
    static void CopyTextStylesInDocuments(EditorTextStylesInDocuments& to, const EditorTextStylesInDocuments& from);

private:
    void ApplyOptions();
    void FillStyleList();
    void ShowStyle();
    void UpdateSample();
    void ApplyFontToAllStyles();
    void OnEmphasis();
    void OnColour(bool foreground);
    void OnFontChosen();
    QString SelectedFace();
    EditorTextStyle* currentStyle() const;

    EditorTextStylesInDocuments m_work;
    int m_document = 0;
    int m_styleIndex = -1;
    bool m_showing = false;
    QComboBox* m_language;
    QComboBox* m_font;
    QSpinBox* m_size;
    QListWidget* m_styles;
    QPushButton* m_fore;
    QPushButton* m_back;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QLabel* m_sample;
};
