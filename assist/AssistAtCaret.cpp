/*
 * Turns a caret offset into the line and column the engine works with, files a request there, runs
 * the compute step that belongs to it and reads the text back. The request must come first.
 */
#include "assist/AssistAtCaret.h"

#include "assist/EditorAutoCodeCompletion.h"
#include "assist/ExpressionScan.h"
#include "assist/TextCompletionHost.h"

#include <cctype>

namespace AssistAtCaret {

namespace {

bool isIdentifierByte(int c)
{
    // Bytes from 0x80 up belong to non-ASCII characters, so a word that holds them is not cut
    // short.
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

} // namespace

std::string listAt(EditorAutoCodeCompletion& engine, TextCompletionHost& host, int caret)
{
    int wordStart = caret;
    while (wordStart > 0 && isIdentifierByte(host.charAt(wordStart - 1, true)))
        --wordStart;
    const bool afterDot = wordStart > 0 && host.charAt(wordStart - 1, true) == '.';
    // In "x.ab" with the caret at 4, wordStart is 2 and the request goes to the dot at 1.
    const int at = afterDot ? wordStart - 1 : wordStart;
    engine.requestList(host.lineOf(at, true), host.columnOf(at, true), false, !afterDot, afterDot, -1);
    engine.computeMemberList();
    return engine.getListText();
}

std::string tipAt(EditorAutoCodeCompletion& engine, TextCompletionHost& host, int caret, bool callTip)
{
    int at = caret;
    if (callTip && (at = ExpressionScan::findCallOpenParen(host, caret, true)) < 0)
        return std::string();
    engine.requestTip(host.lineOf(at, true), host.columnOf(at, true), false);
    if (callTip)
        engine.computeCallTip();
    else
        engine.computeSymbolTip(true);
    return engine.getTipText();
}

LSymbolRef symbolAt(EditorAutoCodeCompletion& engine, TextCompletionHost& host, int caret)
{
    return engine.symbolAt(host.lineOf(caret, true), host.columnOf(caret, true));
}

} // namespace AssistAtCaret
