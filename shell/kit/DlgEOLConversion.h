#pragma once

#include "shell/kit/VemtoDialog.h"

#include "resources/ResourceIds.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QsciScintillaBase;

// Asked when an opened file's line ends are mixed: the line-end mode for the editor and
// whether the existing line ends are converted to it. Esc changes nothing.
class DlgEOLConversion : public VemtoDialog
{
    Q_OBJECT
public:
    enum {
        IDD = DialogIds::EolConversion, IDC_MODE = ControlIds::EolMode, IDC_CONVERT = ControlIds::EolConvertExisting,
        IDC_MESSAGE1 = ControlIds::EolMessage1, IDC_MESSAGE2 = ControlIds::EolMessage2, IDC_SEPARATOR = ControlIds::EolSeparator
    };

    explicit DlgEOLConversion(QWidget* parent = nullptr);

    // The editor's edit component (not owned), set before the dialog runs.
    void setEditor(QsciScintillaBase* editor) { m_editor = editor; }
    QComboBox* modeBox() const { return m_mode; }
    QCheckBox* convertBox() const { return m_convert; }

    void accept() override;

private:
    void onModeChanged();

    QsciScintillaBase* m_editor = nullptr;
    QComboBox* m_mode;
    QCheckBox* m_convert;
};
