#pragma once

#include <QByteArray>

#include <string>
#include <unordered_set>

// A keyword list of a lexer: words separated by white space, looked up whole.
class WordList
{
public:
    void set(const QByteArray& words);
    bool contains(const std::string& word) const { return m_words.count(word) != 0; }
    // Adds a word (a class name the Java lexer met); a word already there is kept once.
    void add(const std::string& word) { m_words.insert(word); }
    size_t size() const { return m_words.size(); }
    // The words separated by blanks (in no particular order), as SCI_SETKEYWORDS takes them.
    QByteArray joined() const;

private:
    std::unordered_set<std::string> m_words;
};
