/*
 * Keeps at most one splash window, reached through a file-level pointer. The display timer and an
 * application-wide event filter both end in HideSplashScreen, which clears that pointer; with no
 * splash up, hiding does nothing.
 */
#include "shell/CSplashDlg.h"

#include "shell/kit/StringTable.h"

#include "resources/ResourceIds.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {
CSplashDlg* g_splash = nullptr;
}

CSplashDlg::CSplashDlg()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splash"));
    setFixedSize(560, 400);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Installed on the application, the filter also sees input meant for other windows, so a key
    // press there closes the splash too.
    qApp->installEventFilter(this);
}

CSplashDlg::~CSplashDlg()
{
    qApp->removeEventFilter(this);
}

CSplashDlg* CSplashDlg::current()
{
    return g_splash;
}

void CSplashDlg::ShowSplashScreen()
{
    if (g_splash)
        return;
    g_splash = new CSplashDlg;
    g_splash->show();
    // Paints at once; show() alone leaves the picture waiting for the event loop.
    g_splash->repaint();
    g_splash->m_timer.start(DisplayMs, g_splash);
}

void CSplashDlg::HideSplashScreen()
{
    if (!g_splash)
        return;
    CSplashDlg* splash = g_splash;
    // Cleared before hide(), so events caused by hiding find no splash and cannot come back in
    // here. Deletion is deferred because the caller may be this object's own eventFilter or
    // timerEvent.
    g_splash = nullptr;
    splash->m_timer.stop();
    splash->hide();
    splash->deleteLater();
}

bool CSplashDlg::SplashPreTranslate(QEvent* event)
{
    if (!g_splash)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        HideSplashScreen();
        return true;
    default:
        return false;
    }
}

bool CSplashDlg::eventFilter(QObject*, QEvent* event)
{
    SplashPreTranslate(event);
    return false; // the event goes on to its receiver
}

void CSplashDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        HideSplashScreen();
}

void CSplashDlg::paintEvent(QPaintEvent*)
{
    // Our own picture, drawn: a blue field with the program's name.
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x33, 0x66, 0x99));
    g.setColorAt(1, QColor(0x12, 0x2a, 0x44));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(24);
    f.setBold(true);
    p.setFont(f);
    // The text sits on the rectangle's bottom edge: 400 - 60 puts the name at 340, and the version
    // goes below it at 370.
    p.drawText(rect().adjusted(30, 0, -30, -60), Qt::AlignLeft | Qt::AlignBottom, LoadResourceString(StringIds::AppTitle));
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.drawText(rect().adjusted(30, 0, -30, -30), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("3.0.1"));
}
