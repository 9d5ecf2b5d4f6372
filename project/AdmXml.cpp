/*
 * Moves XML between disk and TinyXML trees, and converts TinyXML's UTF-8 texts to and from
 * QString. Loading checks the file, its encoding, its syntax and its root in turn, and a failure
 * at any step leaves the document empty. Saving prints the whole tree in memory before the file is
 * touched. The reading helpers accept a null element, the setters need a real one.
 */
#include "project/AdmXml.h"
#include "foundation/RegularFile.h"

#include "foundation/FileUtils.h"
#include "foundation/Log.h"
#include "foundation/PortNumber.h"
#include "foundation/XmlDocument.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstdlib>

namespace AdmXml {

bool load(const QString& path, TiXmlDocument& doc, QString* error, bool* hadBom)
{
    // Cleared before the first check, so an early return cannot leave an earlier file's tree in
    // doc.
    doc.Clear();
    if (hadBom)
        *hadBom = false;
    if (path.isEmpty() || !QFile::exists(path)) {
        if (error)
            *error = QStringLiteral("file does not exist");
        return false;
    }
    // Only a regular file within the limit is read: a pipe or a device there is refused at once.
    const std::optional<QByteArray> read = RegularFile::readWhole(path, error, MaxXmlFileBytes);
    if (!read)
        return false;
    const QByteArray& data = *read;
    if (hadBom)
        *hadBom = data.startsWith("\xEF\xBB\xBF");
    // Texts are read as UTF-8 and written back as UTF-8: bytes that are not UTF-8 would come
    // back as replacement characters, so such a file counts as unreadable and stays as it is.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8.decode(data));
    if (utf8.hasError()) {
        if (error)
            *error = QStringLiteral("the file holds bytes that are not UTF-8 text");
        return false;
    }
    if (!ParseXmlText(doc, data, TIXML_ENCODING_UTF8, error)) {
        // A parse that stops halfway can leave the elements read so far, which must not pass for
        // the whole file.
        doc.Clear();
        return false;
    }
    if (!doc.RootElement()) {
        if (error)
            *error = QStringLiteral("no root element");
        doc.Clear();
        return false;
    }
    return true;
}

bool save(const QString& path, const TiXmlDocument& doc, QString* error, bool withBom)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);
    QByteArray bytes;
    // Passing on the hadBom that load reported keeps the file's form.
    if (withBom)
        bytes = "\xEF\xBB\xBF";
    bytes.append(printer.CStr(), int(printer.Size()));

    QString reason;
    if (!writeFileAtomically(path, bytes, &reason)) {
        if (error)
            *error = reason;
        log("SaveFile", 0, QStringLiteral("Cannot write %1: %2").arg(path, reason));
        return false;
    }
    return true;
}

QString attr(const TiXmlElement* e, const char* name)
{
    const char* v = e ? e->Attribute(name) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

// Unlike attr, this tells a missing attribute (nullopt) from one that is there but empty.
std::optional<QString> attrIfPresent(const TiXmlElement* e, const char* name)
{
    const char* v = e ? e->Attribute(name) : nullptr;
    if (!v)
        return std::nullopt;
    return QString::fromUtf8(v);
}

void setAttr(TiXmlElement* e, const char* name, const QString& value)
{
    e->SetAttribute(name, value.toUtf8().constData());
}

QString escapeAttr(const QString& value)
{
    QString out;
    out.reserve(value.size());
    // One pass over the source, so the ampersands it inserts are not escaped again. Texts for
    // setAttr must not come through here, as TinyXML escapes them itself when printing.
    for (QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

void setAttr(TiXmlElement* e, const char* name, int value)
{
    e->SetAttribute(name, QByteArray::number(value).constData());
}

QString text(const TiXmlElement* e)
{
    const char* t = e ? e->GetText() : nullptr;
    return t ? QString::fromUtf8(t) : QString();
}

// Appends a text node and replaces none: if the element already starts with a text, text() goes on
// returning that one.
void setText(TiXmlElement* e, const QString& value)
{
    e->LinkEndChild(new TiXmlText(value.toUtf8().constData()));
}

int leadingInt(const QString& text)
{
    const QByteArray b = text.toLatin1();
    return int(std::strtol(b.constData(), nullptr, 10));
}

// Outer blanks are allowed, but 12ab, an empty text and a value beyond the int range give nullopt.
std::optional<int> strictInt(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

void log(const char* category, int level, const QString& text)
{
    LogCategory* c = LogCategories::find(category);
    if (!c)
        c = &LogCategories::Unspecified;
    LogLine(*c, level == 0 ? LogLevel::Error : level == 1 ? LogLevel::Warning : LogLevel::Info) << text;
}

} // namespace AdmXml
