#pragma once

#include "shell/kit/DocTemplate.h"

#include <QByteArray>
#include <QList>

class ShellDocument;

// The document template of the editors: an open document is recognised by its exact path,
// and the file extension (up to two, "a;b") is compared without case.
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

    // The text the next document of this template reads instead of a file (an archive's
    // entry); the opener clears it afterwards.
    void setPendingSource(const QByteArray& bytes) { m_pending = bytes; m_hasPending = true; }
    void clearPendingSource() { m_pending.clear(); m_hasPending = false; }
    bool hasPendingSource() const { return m_hasPending; }
    const QByteArray& pendingSource() const { return m_pending; }

private:
    QList<ShellDocument*> m_documents;
    QByteArray m_pending;
    bool m_hasPending = false;
};
