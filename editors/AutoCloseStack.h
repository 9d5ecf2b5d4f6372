#pragma once

#include <QByteArray>

#include <string>

// The closing characters that the editor put after the caret and the user has not typed yet
// (a quote or bracket, the end of a tag, of a comment or of a JSP element that a completion
// inserted), the next one to type on top. Typing that character where it stands moves over
// it instead of adding a second.
class AutoCloseStack
{
public:
    // The text the editor just inserted after the caret, in the order it follows the caret.
    void push(const QByteArray& closing);
    void clear() { m_pending.clear(); }
    bool empty() const { return m_pending.empty(); }
    // The characters still to type, the next one first.
    std::string pending() const { return std::string(m_pending.rbegin(), m_pending.rend()); }
    // The next one to type; 0 when none is left.
    char next() const { return m_pending.empty() ? '\0' : m_pending.back(); }
    // A typed character: true (and the character is taken off) when it is the next closing
    // one and stands at the caret, so that the caret moves over it.
    bool typeOver(char typed, char atCaret);

private:
    std::string m_pending; // the top is the last character
};
