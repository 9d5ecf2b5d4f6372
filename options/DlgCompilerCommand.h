#pragma once

#include "shell/kit/DlgWizardPane.h"

class QCheckBox;
class QPlainTextEdit;

// The JDK profile's Command page: the compiler command, computed or edited by hand.
class DlgCompilerCommand : public DlgWizardPane
{
    Q_OBJECT
public:
    explicit DlgCompilerCommand(QDialog* owner);

    QPlainTextEdit* commandEdit() const { return m_command; }
    QCheckBox* customEdit() const { return m_custom; }

signals:
    void customEditClicked(bool checked);
    void shown();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_command = nullptr;
    QCheckBox* m_custom = nullptr;
};
