#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class CPreCompileJspMap;

// How the server names the servlet of a page and where it keeps the compiled class, and
// the reading of the class's source map into a page's line map.
namespace JspServletMap {

// The servlet class of a page given relative to the web root ("sub/a-b.jsp"):
// "org.apache.jsp.sub.a_002db_jsp". Every character that is not a Java identifier part
// becomes "_" and four hex digits, "_" itself included; a folder or name that does not
// start like an identifier gets a leading "_", a keyword a trailing one.
QString servletClassName(const QString& relativePage);
// The class file of that servlet relative to the compiled-pages folder ("sub/a_002db_jsp.class").
QString classFileRelativePath(const QString& relativePage);
// The page path relative to the web root with "/" separators and no leading "./".
QString relativePagePath(const QString& webRoot, const QString& pagePath);

// The class file's SourceDebugExtension attribute as the class-file reader reads it; none
// when the class has none. error is set (and none returned) when the file is no class.
std::optional<QByteArray> readSourceDebugExtension(const QString& classFile, QString* error = nullptr);
// Modified UTF-8 (the class file's text form) as text.
QString decodeModifiedUtf8(const QByteArray& bytes);
// Fills map from the text of a source map: the file entries and the line entries of the
// page itself (file id 0). Malformed lines are skipped and logged. False when the text is
// no source map.
bool parseSmap(const QString& text, CPreCompileJspMap& map);

} // namespace JspServletMap
