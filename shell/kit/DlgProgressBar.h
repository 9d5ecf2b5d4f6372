#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The modeless window shown while a project shuts its worker threads down: a line of text
// and a bar from 1 to 100 whose position the caller sets.
class DlgProgressBar : public QDialog
{
    Q_OBJECT
public:
    enum { IDD = 36021, IDC_TEXT = 36022, IDC_PROGRESS = 36023 };

    explicit DlgProgressBar(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QProgressBar* progressBar() const { return m_bar; }
    // Sets the bar and paints at once: the caller waits on the user-interface thread.
    void SetPos(int position);

private:
    QLabel* m_text;
    QProgressBar* m_bar;
};
