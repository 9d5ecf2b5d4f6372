#pragma once

#include "foundation/TextEncoding.h"

#include <QByteArray>

// Turns the blocks of a file, in order, into the edit component's bytes (UTF-8): the bytes
// themselves for UTF-8, each byte's character for ANSI (Windows-1252). UCS-2 surrogate pairs become one
// four-byte sequence (also across blocks); a lone surrogate and an odd last byte become
// U+FFFD, and replaced() tells the caller that saving would not give the same bytes.
class TextDecoder
{
public:
    // Appends the output of one block. The first call takes the encoding and mark length
    // the caller detected; later calls ignore both.
    void decode(const char* block, qsizetype length, int encoding, int markLength, QByteArray& out);
    // After the last block: what is still pending.
    void finish(QByteArray& out);
    bool replaced() const { return m_replaced; }

private:
    void unit(unsigned u, QByteArray& out);
    void replacement(QByteArray& out);

    int m_encoding = EncodingAnsi;
    bool m_first = true;
    int m_markLeft = 0;
    int m_pendingByte = -1;     // first byte of a unit cut by the block end
    unsigned m_highSurrogate = 0;
    bool m_replaced = false;
};
