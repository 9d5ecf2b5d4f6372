#pragma once

// Typing into an editor of the running program as the keyboard does, and waiting for the list
// or the tip the typing brings up.

#include "editors/CJavaBaseView.h"
#include "platform/MessageLayer.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QStringList>
#include <QThread>

// Types each character at the caret, the view coloured after each as it is after a key.
inline void typeKeys(CJavaBaseView& view, const char* text)
{
    for (const char* p = text; *p; ++p) {
        const char ch[2] = { *p, 0 };
        view.SendMessage(QsciScintillaBase::SCI_REPLACESEL, 0, ch);
        view.SendMessage(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    }
}

// Runs the program until the editor shows what the Scintilla query (SCI_AUTOCACTIVE,
// SCI_CALLTIPACTIVE) asks for, or 30 s went by (a busy machine may take a while to parse).
inline bool waitForShown(CJavaBaseView& view, int query)
{
    for (int i = 0; i < 3000 && !view.SendMessage(query); ++i) {
        MessageLayer::serveSendQueue();
        QApplication::processEvents();
        view.OnIdle();
        QThread::msleep(10);
    }
    return view.SendMessage(query) != 0;
}

// The shown tip's text, or an empty text when no tip came.
inline QString waitForShownTip(CJavaBaseView& view)
{
    return waitForShown(view, QsciScintillaBase::SCI_CALLTIPACTIVE) ? QString::fromUtf8(view.shownTipText()) : QString();
}

// The items of the list the editor shows, or none when no list came.
inline QStringList waitForShownList(CJavaBaseView& view)
{
    if (!waitForShown(view, QsciScintillaBase::SCI_AUTOCACTIVE))
        return {};
    return QString::fromStdString(view.engine().getListText()).split(QLatin1Char('\n'));
}
