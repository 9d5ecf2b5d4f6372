#pragma once

#include "foundation/TextEncoding.h"

#include <QByteArray>

// Turns the edit component's text (UTF-8), block by block, into a file's bytes. UTF-8 passes
// unchanged (bytes that are no valid UTF-8 are kept); UCS-2 gets its code units, four-byte
// sequences as surrogate pairs; ANSI gets each character's Windows-1252 byte. A partial
// sequence carries over to the next block. What the target cannot hold becomes U+FFFD (UCS-2)
// or '?' (ANSI) and replaced() says so, so a save can ask first.
class TextEncoder
{
public:
    // encoding: 0 Windows-1252, 1/2 UCS-2, 3 UTF-8; writeMark: the mark goes before the first block.
    TextEncoder(int encoding, bool writeMark) : m_encoding(encoding), m_writeMark(writeMark) {}

    // Appends the bytes of one block; returns the number appended, mark included.
    qsizetype write(const char* block, qsizetype length, QByteArray& out);
    // After the last block: a cut sequence at the end of the text.
    qsizetype finish(QByteArray& out);
    bool replaced() const { return m_replaced; }

private:
    void unit(unsigned u, QByteArray& out);
    void codePoint(unsigned cp, QByteArray& out);

    int m_encoding;
    bool m_writeMark;
    bool m_markPending = true;
    unsigned m_value = 0;
    int m_need = 0;
    bool m_replaced = false;
};
