/*
 * Answers first from a bracket touching the position, letting Scintilla match it when it faces the
 * search direction, and otherwise walks the raw text outwards counting depth. The style filter
 * applies to both steps, so a bracket in a string or comment can be ignored.
 */
#include "editcontrol/BraceEnclosing.h"

#include "editcontrol/CScintillaCtrl.h"

namespace {
bool isOpening(char c) { return c == '(' || c == '[' || c == '{'; }
bool isClosing(char c) { return c == ')' || c == ']' || c == '}'; }
bool isBracket(char c) { return isOpening(c) || isClosing(c); }
} // namespace

int BraceEnclosing::find(CScintillaCtrl& control, int position, bool forward, bool countAtPosition, BraceStyleFilter filter)
{
    const int length = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_GETLENGTH));
    if (position < 0 || position > length)
        return -1;
    const char* text = reinterpret_cast<const char*>(control.SendMessage(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const int endStyled = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_GETENDSTYLED));
    const int styleMask = control.styleMask();
    const auto rejected = [&](int at) {
        // Text past the styled end has no valid style yet, so its brackets count as accepted.
        if (!filter || at >= endStyled)
            return false;
        return filter(static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at))) & styleMask);
    };
    const int direction = forward ? 1 : -1;

    int start = -1;
    if (position < length && isBracket(text[position]))
        start = position;
    else if (position > 0 && isBracket(text[position - 1]))
        start = position - 1;
    if (start >= 0 && !rejected(start)) {
        const char c = text[start];
        if ((isOpening(c) && forward) || (isClosing(c) && !forward)) {
            const int match = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_BRACEMATCH, static_cast<unsigned long>(start)));
            if (match >= 0)
                return match;
        } else if (countAtPosition || (isOpening(c) && !forward && start < position)) {
            return start;
        }
    }
    // The count starts one level inside, with the sign of the direction, and reaches zero at the
    // enclosing bracket. Forward from 0 in "x(y)z)" it goes 1, 2 at index 1, 1 at index 3 and 0 at
    // index 5.
    int depth = direction;
    for (int at = position + direction; at >= 0 && at < length; at += direction) {
        const char c = text[at];
        if (!isBracket(c) || rejected(at))
            continue;
        depth += isOpening(c) ? 1 : -1;
        if (depth == 0)
            return at;
    }
    return -1;
}
