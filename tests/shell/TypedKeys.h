#pragma once

// Typing into an editor of the running program as the keyboard does, and waiting for the list
// the typing brings up.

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

// Runs the program until the editor shows a list (a busy machine may take a while to parse);
// its items, or none when no list came.
inline QStringList waitForShownList(CJavaBaseView& view)
{
    for (int i = 0; i < 3000 && !view.SendMessage(QsciScintillaBase::SCI_AUTOCACTIVE); ++i) {
        MessageLayer::serveSendQueue();
        QApplication::processEvents();
        view.OnIdle();
        QThread::msleep(10);
    }
    if (!view.SendMessage(QsciScintillaBase::SCI_AUTOCACTIVE))
        return {};
    return QString::fromStdString(view.engine().getListText()).split(QLatin1Char('\n'));
}
