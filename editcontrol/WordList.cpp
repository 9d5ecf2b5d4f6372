#include "editcontrol/WordList.h"

void WordList::set(const QByteArray& words)
{
    m_words.clear();
    std::string word;
    for (char c : words) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty())
                m_words.insert(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty())
        m_words.insert(word);
}

QByteArray WordList::joined() const
{
    QByteArray out;
    for (const std::string& word : m_words) {
        if (!out.isEmpty())
            out += ' ';
        out += QByteArray::fromStdString(word);
    }
    return out;
}
