/*
 * Shows a parse's progress from a polling thread that the first show event starts. The thread
 * reads the project's counters and never touches widgets directly: it posts label updates and the
 * final close to the GUI thread. Cancel and the destructor both stop and join it. The project and
 * start count must therefore be set before the dialog is shown, and the project must outlive the
 * thread.
 */
#include "shell/DlgBGParsingProgress.h"

#include "platform/ThreadPriority.h"
#include "project/AdmProject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

DlgBGParsingProgress::DlgBGParsingProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Waiting for all source files to be parsed..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(QStringLiteral("Parsed %d of %d files"), this);
    m_status->setObjectName(QString::number(IDC_STATUS));
    m_status->setMinimumWidth(260);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("2"));
    connect(m_cancel, &QPushButton::clicked, this, &DlgBGParsingProgress::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
}

DlgBGParsingProgress::~DlgBGParsingProgress()
{
    stopProgressThread();
}

void DlgBGParsingProgress::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, and assigning to a std::thread that is still joinable
    // would end the program.
    if (m_initialised)
        return;
    m_initialised = true;
    // Clears the constructor's placeholder, whose %d marks are never filled in, until the first
    // count arrives.
    m_status->setText(QString());
    // Without a project no thread starts, and the dialog waits for Cancel. A successful enter is
    // paired with the leave at the thread's end.
    if (project && m_monitor.enter(nullptr))
        m_thread = std::thread(&DlgBGParsingProgress::progressThread, this);
}

void DlgBGParsingProgress::reject()
{
    // Set before the join, so that a close request already waiting in the event queue finds the
    // flag and does not turn the cancel into an acceptance.
    m_cancelled = true;
    stopProgressThread();
    QDialog::reject();
}

void DlgBGParsingProgress::stopProgressThread()
{
    // The thread sees the monitor stopping within one poll; it only posts to this dialog,
    // so waiting here cannot block it.
    m_monitor.stopThreading(true);
    // After Cancel the destructor comes here again; the thread is then no longer joinable and the
    // join is skipped.
    if (m_thread.joinable())
        m_thread.join();
}

void DlgBGParsingProgress::progressThread()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    const int total = project->getFileTotal();
    project->setParseWorkerPriority(ThreadPriority::Normal);
    // No real count is -1, so the first pass always posts a text.
    int shown = -1;
    do {
        // The start count can push the sum past the total, so it is capped: with 10 files and a
        // start count of 1, 4 parsed shows 5, and 10 parsed shows 10 rather than 11.
        const int n = std::min(project->getParsedCount() + startCount, total);
        if (n != shown) {
            shown = n;
            const QString text = QStringLiteral("Parsed %1 of %2 files").arg(n).arg(total);
            // The call must be queued: a blocking one would deadlock while the GUI thread waits in
            // join. The text is captured by value because the loop moves on before it is used.
            QMetaObject::invokeMethod(this, [this, text] { m_status->setText(text); }, Qt::QueuedConnection);
        }
    } while (!m_monitor.isStopping() && !project->parseDoneEvent().wait(100));
    // Reached on both ways out of the loop, so a cancelled wait also lowers the worker's priority
    // again.
    project->setParseWorkerPriority(ThreadPriority::BelowNormal);

    if (!m_monitor.isStopping()) {
        // Shown for at least a second, so that it does not merely flicker.
        const auto shownFor = std::chrono::milliseconds(1000);
        // Sleeps in short steps so that Cancel during this last second is noticed quickly.
        while (Clock::now() - started < shownFor && !m_monitor.isStopping())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QMetaObject::invokeMethod(this, [this] {
            if (m_cancelled)
                return;
            setEnabled(true);
            done(QDialog::Accepted);
        }, Qt::QueuedConnection);
    }
    m_monitor.leave();
}
