#pragma once

#include "resources/ResourceIds.h"

#include "foundation/ThreadsMonitor.h"

#include <QDialog>

#include <atomic>
#include <thread>

class AdmProject;
class QLabel;
class QPushButton;

// The modal wait for a project's background parse: shows how many of the project's files
// are parsed, raises the parse worker to normal priority while it is shown, closes itself
// with OK when the parse has finished (shown for at least one second), Cancel stops waiting.
class DlgBGParsingProgress : public QDialog
{
    Q_OBJECT
public:
    enum { IDD = DialogIds::BackgroundParse, IDC_STATUS = ControlIds::BackgroundParseStatus };

    explicit DlgBGParsingProgress(QWidget* parent = nullptr);
    ~DlgBGParsingProgress() override;

    // Added to the project's parsed count (the files that were already up to date).
    int startCount = 1;
    AdmProject* project = nullptr;

    QLabel* statusText() const { return m_status; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void progressThread();
    void stopProgressThread();

    QLabel* m_status;
    QPushButton* m_cancel;
    ThreadsMonitor m_monitor;
    std::thread m_thread;
    bool m_initialised = false;
    std::atomic<bool> m_cancelled{false};
};
