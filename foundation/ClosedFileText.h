#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The text of a file that is not open, decoded exactly as an editor loads it (so a position
// found here is the position the opened view shows), and the way back to the file's bytes in
// its own encoding and mark. Line ends are never touched.
class ClosedFileText
{
public:
    // Nothing when the file cannot be read.
    static std::optional<ClosedFileText> load(const QString& path);
    // From bytes already read.
    static ClosedFileText decode(const QByteArray& bytes);

    // The edit component's bytes (UTF-8 for the Unicode forms, the file's own for ANSI).
    const QByteArray& text() const { return m_text; }
    int encoding() const { return m_encoding; }
    // Decoding replaced bytes (a lone surrogate, an odd last byte): writing the text back
    // would not give the file's bytes.
    bool lossy() const { return m_lossy; }

    // The file's bytes for a changed text: the same encoding and byte-order mark.
    QByteArray encode(const QByteArray& text) const;

private:
    QByteArray m_text;
    int m_encoding = 0;
    bool m_lossy = false;
};
