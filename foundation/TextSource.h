#pragma once

#include <QByteArray>
#include <QtGlobal>

// A text that the parsers can read in pieces without copying it whole: an editor's
// text (implemented by the edit control) or a snapshot of bytes.
class TextSource
{
public:
    virtual ~TextSource() = default;
    // Length of the text in bytes.
    virtual qint64 length() const = 0;
    // Copies the bytes [start, end) to destination (room for end - start bytes plus a
    // terminator, which a source may write); returns the number of bytes copied.
    virtual qint64 copyRange(qint64 start, qint64 end, char* destination) const = 0;
};

// A text source over bytes taken beforehand (for example on the UI thread, so that
// a worker thread can parse them).
class ByteArrayTextSource : public TextSource
{
public:
    explicit ByteArrayTextSource(QByteArray text = {}) : m_text(std::move(text)) {}

    qint64 length() const override { return m_text.size(); }
    qint64 copyRange(qint64 start, qint64 end, char* destination) const override;

    const QByteArray& text() const { return m_text; }

private:
    QByteArray m_text;
};
