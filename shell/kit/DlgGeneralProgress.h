#pragma once

#include "resources/ResourceIds.h"

#include <QDialog>

class QProgressBar;

// A percentage progress window for long searches: the caller sets the bar's range, shows
// the dialog and reports percentages.
class DlgGeneralProgress : public QDialog
{
    Q_OBJECT
public:
    enum { IDD = DialogIds::GeneralProgress, IDC_PROGRESS = ControlIds::GeneralProgressBar };

    explicit DlgGeneralProgress(QWidget* parent = nullptr);

    QProgressBar* progressBar() const { return m_bar; }
    // Position = low + (high - low) * percent / 100, truncated toward zero.
    void SetPercent(int percent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readRange();

    QProgressBar* m_bar;
    int m_low = 0;
    int m_high = 100;
    bool m_rangeRead = false;
};
