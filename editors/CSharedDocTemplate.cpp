/*
 * Rates how well a path suits the template, looking first for an open document of the same file
 * and then at the extension. The list that addDocument and removeDocument keep is what the first
 * step searches.
 */
#include "editors/CSharedDocTemplate.h"

#include "shell/kit/ShellDocument.h"

#include "foundation/PathUtils.h"

void CSharedDocTemplate::addDocument(ShellDocument* document)
{
    if (!m_documents.contains(document))
        m_documents.append(document);
}

void CSharedDocTemplate::removeDocument(ShellDocument* document)
{
    // The list holds plain pointers that MatchDocType follows, so a document must leave it before
    // it is deleted.
    m_documents.removeOne(document);
}

CSharedDocTemplate::Confidence CSharedDocTemplate::MatchDocType(const QString& path, ShellDocument** openDocument) const
{
    // Cleared first, so the caller gets null unless an open document matches.
    if (openDocument)
        *openDocument = nullptr;
    for (ShellDocument* d : m_documents)
        if (sameFile(d->path(), path)) { // case-sensitive; a symbolic link on the way is the same file
            if (openDocument)
                *openDocument = d;
            return yesAlreadyOpen;
        }
    return MatchFileType(path);
}

CSharedDocTemplate::Confidence CSharedDocTemplate::MatchFileType(const QString& path) const
{
    const QString filter = docString(FilterExt);
    if (filter.isEmpty())
        return yesAttemptForeign;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return yesAttemptForeign;
    const QString ext = path.mid(dot);
    const qsizetype semicolon = filter.indexOf(QLatin1Char(';'));
    if (semicolon >= 0) {
        // The dot is part of the comparison: ".htm;.html" splits into ".htm" and ".html", and
        // "a.HTML" matches the second.
        if (ext.compare(filter.left(semicolon), Qt::CaseInsensitive) == 0 || ext.compare(filter.mid(semicolon + 1), Qt::CaseInsensitive) == 0)
            return yesAttemptNative;
    } else if (ext.compare(filter, Qt::CaseInsensitive) == 0) {
        return yesAttemptNative;
    }
    return yesAttemptForeign;
}
