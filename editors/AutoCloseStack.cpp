#include "editors/AutoCloseStack.h"

void AutoCloseStack::push(const QByteArray& closing)
{
    for (qsizetype i = closing.size(); i-- > 0;)
        m_pending.push_back(closing.at(i));
}

bool AutoCloseStack::typeOver(char typed, char atCaret)
{
    if (m_pending.empty() || m_pending.back() != typed || atCaret != typed)
        return false;
    m_pending.pop_back();
    return true;
}
