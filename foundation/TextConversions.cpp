/*
 * Converts between QString and bytes in a numbered code page. The functions that take a code page
 * end in decode() or encode(), which try three routes in order: Qt's own converter, iconv, and
 * UTF-8 when iconv cannot open the page. Converters are created for each call and no state is
 * kept, so the input has to be a complete text; a character split over two calls would be damaged
 * on both sides.
 */
#include "foundation/TextConversions.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <optional>

namespace {

// Code pages that QStringConverter handles itself.
std::optional<QStringConverter::Encoding> builtinEncoding(int codePage)
{
    // An empty result means that iconv has to be asked, not that the page is invalid.
    switch (codePage) {
    case 0: // the "ANSI" code page
    case 1: // OEM
    case 2: // Macintosh default
    case 3: // the thread's ANSI code page
    case CodePageUtf8:
        return QStringConverter::Utf8;
    case 1200:
        return QStringConverter::Utf16LE;
    case 1201:
        return QStringConverter::Utf16BE;
    case 12000:
        return QStringConverter::Utf32LE;
    case 12001:
        return QStringConverter::Utf32BE;
    case 28591:
        return QStringConverter::Latin1;
    default:
        return std::nullopt;
    }
}

// The iconv name of a Windows code page number.
QByteArray iconvName(int codePage)
{
    // ISO pages follow their number: 28592 gives ISO-8859-2 and 28605 gives ISO-8859-15. 28591 is
    // Latin-1 and was already taken by builtinEncoding().
    if (codePage >= 28592 && codePage <= 28606)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    switch (codePage) {
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 20932: return "EUC-JP";
    case 51932: return "EUC-JP";
    case 51936: return "GB2312";
    case 51949: return "EUC-KR";
    case 54936: return "GB18030";
    case 50220: return "ISO-2022-JP";
    case 50225: return "ISO-2022-KR";
    case 52936: return "HZ";
    case 10000: return "MACINTOSH";
    case 10007: return "MAC-CYRILLIC";
    case 65000: return "UTF-7";
    // 1252 becomes "CP1252". A number without an iconv converter is noticed only when the
    // descriptor is opened.
    default: return "CP" + QByteArray::number(codePage);
    }
}

// Owns one iconv descriptor and closes it on every return path. Copying is deleted because two
// owners would close the same descriptor twice.
class Iconv
{
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // iconv_open reports failure as -1 cast to the handle type, so a test against null would not
    // notice it.
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Decodes with iconv; an undecodable byte becomes U+FFFD and decoding goes on after it.
std::optional<QString> iconvDecode(const char* bytes, qsizetype count, int codePage)
{
    const QByteArray name = iconvName(codePage);
    // Naming the byte order keeps iconv from writing a byte-order mark and lets the buffer be read
    // directly as QChar on a little-endian machine.
    Iconv cd("UTF-16LE", name.constData());
    if (!cd.valid())
        return std::nullopt;
    QString out;
    out.reserve(count);
    char* in = const_cast<char*>(bytes);
    size_t inLeft = static_cast<size_t>(count);
    char16_t buffer[1024];
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof(buffer);
        const size_t r = iconv(cd.handle(), &in, &inLeft, &outPtr, &outLeft);
        // Saved at once, because the append below may allocate and change errno.
        const int err = errno;
        // iconv advances its pointers even when it stops with an error, so the part converted
        // before the stop is kept. Three ASCII letters leave 2042 of 2048 bytes, which gives 3
        // units.
        out.append(reinterpret_cast<const QChar*>(buffer), static_cast<qsizetype>((sizeof(buffer) - outLeft) / 2));
        if (r != static_cast<size_t>(-1))
            break;
        // Only the buffer was full; in and inLeft already stand behind the converted part, so the
        // next round continues there.
        if (err == E2BIG)
            continue;
        out.append(QChar::ReplacementCharacter);
        // The cut tail gets one U+FFFD, however many bytes it has.
        if (err == EINVAL) // incomplete sequence at the end
            break;
        ++in; // EILSEQ: skip the byte that cannot start a character
        --inLeft;
        // Puts the converter back into its initial state, so that decoding restarts cleanly after
        // the skipped byte.
        iconv(cd.handle(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

// Encodes with iconv; a character the code page lacks becomes '?'.
std::optional<std::string> iconvEncode(const QString& text, int codePage)
{
    const QByteArray name = iconvName(codePage);
    Iconv cd(name.constData(), "UTF-16LE");
    if (!cd.valid())
        return std::nullopt;
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    // iconv wants a non-const pointer but does not write through it, so the shared QString data
    // stays unchanged.
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData()));
    // iconv counts bytes, two for each UTF-16 unit.
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    char buffer[4096];
    auto flush = [&](char* outPtr) { out.append(buffer, static_cast<size_t>(outPtr - buffer)); };
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof(buffer);
        const size_t r = iconv(cd.handle(), &in, &inLeft, &outPtr, &outLeft);
        const int err = errno;
        flush(outPtr);
        if (r != static_cast<size_t>(-1))
            break;
        if (err == E2BIG)
            continue;
        out.push_back('?');
        // Skip the unit (a whole surrogate pair when it is one) that could not be encoded.
        size_t skip = 2;
        if (inLeft >= 4) {
            // Puts the unit together low byte first, as UTF-16LE stores it: 3D D8 gives 0xD83D, a
            // high surrogate. U+1F600 therefore becomes one '?' and not two.
            const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(in[0]) | (static_cast<unsigned char>(in[1]) << 8));
            if (QChar::isHighSurrogate(unit))
                skip = 4;
        }
        skip = std::min(skip, inLeft);
        in += skip;
        inLeft -= skip;
        iconv(cd.handle(), nullptr, nullptr, nullptr, nullptr);
    }
    // Stateful encodings (ISO-2022) end in their initial shift state.
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    // With null input iconv writes only the closing sequence, for example ESC ( B when page 50220
    // ends in Japanese text. Stateless pages add nothing.
    iconv(cd.handle(), nullptr, nullptr, &outPtr, &outLeft);
    flush(outPtr);
    return out;
}

QString decode(const char* bytes, qsizetype count, int codePage)
{
    // Null, zero and negative counts all end here, so the routes below can rely on at least one
    // readable byte.
    if (!bytes || count <= 0)
        return QString();
    if (auto encoding = builtinEncoding(codePage)) {
        // Stateless makes a sequence cut at the end an error in this call instead of holding it
        // for a next one. A leading byte-order mark is dropped, as ConvertInitialBom is not set.
        QStringDecoder decoder(*encoding, QStringConverter::Flag::Stateless);
        return decoder.decode(QByteArrayView(bytes, count));
    }
    // Empty only when the page could not be opened; bad bytes were already replaced inside.
    if (auto text = iconvDecode(bytes, count, codePage))
        return *text;
    return QString::fromUtf8(bytes, count);
}

std::string encode(const QString& text, int codePage)
{
    if (text.isEmpty())
        return std::string();
    if (auto encoding = builtinEncoding(codePage)) {
        // Latin-1 writes '?' for what it lacks, like the iconv pages.
        QStringEncoder encoder(*encoding, QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder.encode(text);
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    if (auto bytes = iconvEncode(text, codePage))
        return *bytes;
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

QString CStringFromUtf8(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

QString Utf8BytesToCString(const char* bytes, int count)
{
    return decode(bytes, count, CodePageUtf8);
}

// unitCount is also set for empty input, to 0. A character outside the basic plane counts twice:
// F0 9F 98 80 gives 2.
QString MultiByteToCString(const char* bytes, int count, int codePage, int* unitCount)
{
    QString text = decode(bytes, count, codePage);
    if (unitCount)
        *unitCount = static_cast<int>(text.size());
    return text;
}

QString Utf8ToCString(const char* utf8)
{
    return CStringFromUtf8(utf8);
}

QString CharsToCString(const char* bytes, int codePage)
{
    // The length ends at the first zero byte, so UTF-16 and UTF-32 bytes need one of the counted
    // functions.
    return bytes ? decode(bytes, static_cast<qsizetype>(std::strlen(bytes)), codePage) : QString();
}

QString StdStringToCString(const std::string& bytes, int codePage)
{
    // Uses the stored size, so zero bytes inside the string are decoded too.
    return decode(bytes.data(), static_cast<qsizetype>(bytes.size()), codePage);
}

std::string CStringToUtf8(const QString& text)
{
    return encode(text, CodePageUtf8);
}

std::string CStringToCodePage(const QString& text, int codePage, int* byteLength)
{
    std::string bytes = encode(text, codePage);
    if (byteLength)
        *byteLength = static_cast<int>(bytes.size());
    return bytes;
}

std::string CStringToStdString(const QString& text, int codePage)
{
    return encode(text, codePage);
}

std::string IntToStdString(int value)
{
    return std::to_string(value);
}
