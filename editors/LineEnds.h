#pragma once

#include <QByteArray>
#include <QString>

// Line-end modes of the edit component.
enum LineEndMode : int { EolCrLf = 0, EolCr = 1, EolLf = 2 };

// Status-bar text: "Dos", "Mac", "UNIX"; empty for other values.
QString LineEndName(int mode);
// The text with every "\r\n" replaced by "\r" (mode 1) or "\n" (mode 2); mode 0 unchanged.
QByteArray ConvertLineEnds(const QByteArray& text, int mode);
// The text with every line end ("\r\n", "\r", "\n") made the mode's, in one pass: what the edit
// component's conversion of all line ends gives.
QByteArray ConvertAllLineEnds(const QByteArray& text, int mode);
