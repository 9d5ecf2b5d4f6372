#pragma once

#include <QByteArray>
#include <QString>

// The encoding code of an editor document, as stored and shown.
enum TextEncoding : int {
    EncodingAnsi = 0,     // Windows-1252 bytes, no mark
    EncodingUcs2BE = 1,   // FE FF
    EncodingUcs2LE = 2,   // FF FE
    EncodingUtf8Bom = 3,  // EF BB BF
    EncodingUtf8 = 4,     // no mark
};

// Size of the reading and writing blocks of text files.
inline constexpr int TextBlockSize = 4096;

// The byte-order mark of an encoding (empty for 0 and 4).
QByteArray TextEncodingMark(int encoding);
// Length of the mark: 0, 2, 2, 3, 0.
int TextEncodingMarkLength(int encoding);
// Status-bar text: "ANSI", "UCS-2BE", "UCS-2LE", "UTF-8".
QString TextEncodingName(int encoding);

// Looks at the whole of a file's bytes: returns the length of the mark found and writes the
// detected code into encoding; without a mark, bytes that are valid UTF-8 (pure ASCII
// included) are code 4, and a sequence cut short by the end of the file is no valid UTF-8.
// Leaves encoding alone when nothing is detected (the caller sets 0 beforehand: the 8-bit
// code page). Text files are decoded through ClosedFileText, which calls this.
int DetectTextEncoding(const char* block, qsizetype length, int& encoding);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above
// U+10FFFF, no sequence cut short by the end of the bytes).
bool IsValidUtf8(const char* bytes, qsizetype length);
