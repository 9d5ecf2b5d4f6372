#pragma once

#include <QString>

#include <memory>

class DlgGeneralProgress;
class QWidget;

// The progress window of a long marking or replacing in a view: shown only once the work
// has taken 1500 ms, and its bar moved at most every 500 ms.
class SearchProgress
{
public:
    SearchProgress(QWidget* owner, QString caption);
    ~SearchProgress();

    // The work has reached position of end.
    void step(long position, long end);
    bool shown() const { return m_dialog != nullptr; }

private:
    QWidget* m_owner;
    QString m_caption;
    qint64 m_started;
    qint64 m_lastUpdate = 0;
    std::unique_ptr<DlgGeneralProgress> m_dialog;
};
