#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A text file's bytes as the edit component holds them, and the way back: the one decoding
// and encoding of text files that the editors, the text search and the refactoring share, so
// that a position found in a closed file is the position the opened view shows and a closed
// file is written back exactly as the editor would save it. The edit component holds UTF-8
// for every encoding (an ANSI file's Windows-1252 bytes become their characters). Line ends
// are never touched.
class ClosedFileText
{
public:
    // Nothing when the file cannot be read (it is missing, no regular file or too large); error
    // (when given) then gets the reason.
    static std::optional<ClosedFileText> load(const QString& path, QString* error = nullptr);
    // From the whole of a file's bytes: a mark decides, else valid UTF-8 is UTF-8 and
    // anything else (a sequence cut by the end of the file too) is ANSI.
    static ClosedFileText decode(const QByteArray& bytes);
    // The file's bytes of a text in an encoding, its mark included (none for ANSI and UTF-8
    // without mark). replaced (when given) tells whether a character had no place in the
    // encoding and was written as a stand-in ('?' or U+FFFD), so the bytes are not the text.
    static QByteArray encode(const QByteArray& text, int encoding, bool* replaced = nullptr);

    // The edit component's bytes (UTF-8).
    const QByteArray& text() const { return m_text; }
    int encoding() const { return m_encoding; }
    // Decoding replaced bytes (a lone surrogate, an odd last byte): writing the text back
    // would not give the file's bytes.
    bool lossy() const { return m_lossy; }

    // The file's bytes for a changed text: the same encoding and byte-order mark.
    QByteArray encode(const QByteArray& text, bool* replaced = nullptr) const { return encode(text, m_encoding, replaced); }
    // The same, but only when the bytes are exactly the text and the file's untouched parts
    // stay as they were read; otherwise nothing, and reason says why (the decoding replaced
    // bytes of the file, or a character has no place in its encoding).
    std::optional<QByteArray> encodeExactly(const QByteArray& text, QString& reason) const;

private:
    QByteArray m_text;
    int m_encoding = 0;
    bool m_lossy = false;
};
