#pragma once

#include <QBasicTimer>
#include <QWidget>

// The picture shown while the program starts: 560 x 400, centred, above other windows.
// It closes after two seconds, or at once on a key press or a mouse click.
class CSplashDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DisplayMs = 2000;

    static void ShowSplashScreen();
    static void HideSplashScreen();
    // The splash that is up, or nullptr.
    static CSplashDlg* current();
    // True when the event closed the splash (the event still goes on to its receiver).
    static bool SplashPreTranslate(QEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSplashDlg();
    ~CSplashDlg() override;

    QBasicTimer m_timer;
};
