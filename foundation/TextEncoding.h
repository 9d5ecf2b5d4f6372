#pragma once

#include <QByteArray>
#include <QString>

// The encoding code of an editor document, as stored and shown.
enum TextEncoding : int {
    EncodingAnsi = 0,     // bytes of the settings' code page, no mark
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

// Looks at the first block of a file (at least 2 bytes): returns the length of the mark
// found and writes the detected code into encoding; leaves encoding alone when nothing is
// detected (the caller sets 0 beforehand).
int DetectTextEncoding(const char* block, qsizetype length, int& encoding);
