#pragma once

#include <QByteArray>

class QsciScintillaBase;

// A hidden edit component whose bare document holds one closed file's text at a time, so
// that closed files are searched with exactly the editors' own search.
class SearchSurface
{
public:
    SearchSurface();
    ~SearchSurface();
    SearchSurface(const SearchSurface&) = delete;
    SearchSurface& operator=(const SearchSurface&) = delete;

    // Replaces the text; tabWidth counts the columns of tabs as the editors do.
    QsciScintillaBase* load(const QByteArray& text, int tabWidth);
    // The text after edits made through the editor.
    QByteArray text() const;

private:
    QsciScintillaBase* m_editor;
};
