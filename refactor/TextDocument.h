#pragma once

#include "refactor/ChangeDocument.h"

#include <vector>

// The text of a file that is not open in an editor, as the edit component would hold it:
// its bytes (UTF-8 for the Unicode forms), line starts and the editor's tab width.
class TextDocument : public ChangeDocument
{
public:
    explicit TextDocument(QByteArray text = QByteArray(), int tabWidth = 4);

    const QByteArray& text() const { return bytes; }
    int tabWidth() const override { return tab; }
    void setTabWidth(int width) { tab = width > 0 ? width : 8; }
    void append(const QByteArray& text) { insertText(int(bytes.size()), text); }
    int lineCount() const;

    int length() const override { return int(bytes.size()); }
    QByteArray textRange(int start, int end) const override;
    int findColumn(int line, int column) const override;
    int lineFromPosition(int position) const override;
    int lineStart(int line) const override;
    void insertText(int position, const QByteArray& text) override;
    void deleteText(int position, int length) override;

private:
    void ensureLines() const;

    QByteArray bytes;
    int tab;
    mutable std::vector<int> starts; // empty: to be computed
};
