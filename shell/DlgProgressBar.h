#pragma once

#include "resources/ResourceIds.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// The modeless window shown while a project shuts its worker threads down: a line of text
// and a bar from 1 to 100 whose position the caller sets.
class DlgProgressBar : public QDialog
{
    Q_OBJECT
public:
    enum { IDD = DialogIds::Progress, IDC_TEXT = ControlIds::ProgressText, IDC_PROGRESS = ControlIds::ProgressBar };

    explicit DlgProgressBar(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QProgressBar* progressBar() const { return m_bar; }
    // Sets the bar and paints at once: the caller waits on the user-interface thread.
    void SetPos(int position);

private:
    QLabel* m_text;
    QProgressBar* m_bar;
};
