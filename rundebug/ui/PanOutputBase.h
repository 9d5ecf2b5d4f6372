#pragma once

#include <QWidget>

class COutputBaseEdit;

// Base of the output panes: one edit filling the pane, text appended to it in colours by
// kind (0 standard output, 1 header lines of callers, 2 standard error, 3 free for callers).
class PanOutputBase : public QWidget
{
    Q_OBJECT
public:
    explicit PanOutputBase(QWidget* parent = nullptr);

    // Appends the text at the end in the kind's colour. May be called from any thread:
    // from another one the append is queued to the pane's thread, in call order.
    virtual void appendOutput(const QString& text, int kind);
    // The finished notice of a run; the default does nothing.
    virtual void onCommandFinished();

    COutputBaseEdit* edit() const { return m_edit; }

protected:
    // Each concrete pane installs its edit from its constructor; the pane owns it.
    void setEdit(COutputBaseEdit* edit);
    void focusInEvent(QFocusEvent* event) override;

private:
    COutputBaseEdit* m_edit = nullptr;
};
