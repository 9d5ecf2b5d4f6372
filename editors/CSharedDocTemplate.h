#pragma once

#include "shell/kit/DocTemplate.h"

#include <QList>

class ShellDocument;

// The document template of the editors: an open document is recognised by its file (its
// path, or another name of the same file), and the file extension (up to two, "a;b") is
// compared without case.
class CSharedDocTemplate : public DocTemplate
{
public:
    enum Confidence { noAttempt = 0, maybeAttemptForeign = 1, maybeAttemptNative = 2, yesAttemptForeign = 3, yesAttemptNative = 4, yesAlreadyOpen = 5 };

    CSharedDocTemplate(int resourceId, Factory factory) : DocTemplate(resourceId, std::move(factory)) {}

    // The documents of this template, in its order.
    void addDocument(ShellDocument* document);
    void removeDocument(ShellDocument* document);
    const QList<ShellDocument*>& documents() const { return m_documents; }

    Confidence MatchDocType(const QString& path, ShellDocument** openDocument) const;
    // How well a file of that path suits the template by its extension alone (what an open
    // document of the path is not asked).
    Confidence MatchFileType(const QString& path) const;

private:
    QList<ShellDocument*> m_documents;
};
