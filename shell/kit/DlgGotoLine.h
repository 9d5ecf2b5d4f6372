#pragma once

#include "shell/kit/VemtoDialog.h"

#include "resources/ResourceIds.h"

class QLabel;
class QLineEdit;

// Go To Line of the editors: the caller sets the current line, the last line and the
// prompt; on OK the line number holds the chosen line (1 to the last line).
class DlgGotoLine : public VemtoDialog
{
    Q_OBJECT
public:
    enum { IDD = DialogIds::GotoLine, IDC_NUMBER = ControlIds::GotoLineNumber, IDC_PROMPT = ControlIds::GotoLinePrompt };

    explicit DlgGotoLine(QWidget* parent = nullptr);

    int m_nLineNumber = -1;
    int m_nMaxLine = -1;
    QString m_strPrompt;

    QLineEdit* numberEdit() const { return m_edit; }

    // Runs the data exchange: to the controls (false) or back with the range check (true).
    bool UpdateData(bool save);
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_prompt;
    QLineEdit* m_edit;
    bool m_initialised = false;
};
