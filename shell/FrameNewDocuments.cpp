/*
 * Opens new untitled documents from the application's templates and remembers the latest one.
 * openUntitled has to come first, because insertText and setTitle act on that remembered document
 * and do nothing without it. The reference clears itself when the document is deleted.
 */
#include "shell/FrameNewDocuments.h"

#include "shell/CTarnGuiApp.h"
#include "shell/kit/DocTemplate.h"
#include "shell/kit/ShellDocument.h"

#include "editors/VemtoDoc.h"
#include "editors/VemtoView.h"

#include <Qsci/qsciscintillabase.h>

int FrameNewDocuments::templateIdOf(Kind kind)
{
    switch (kind) {
    case Kind::Java: return 322;
    case Kind::Xml: return 302;
    case Kind::Html: return 304;
    case Kind::Jsp: return 305;
    case Kind::JavaScript: return 306;
    // Plain text shares the fallback number below with any value not listed here.
    case Kind::PlainText: break;
    }
    return 321;
}

QString FrameNewDocuments::openUntitled(Kind kind)
{
    // Cleared first, so that after a failed opening later calls cannot reach the previous
    // document.
    m_last = nullptr;
    DocTemplate* docTemplate = m_app.docTemplate(templateIdOf(kind));
    if (!docTemplate)
        return QString();
    ShellDocument* document = m_app.openWithTemplate(docTemplate, QString(), true);
    if (!document)
        return QString();
    document->setTitle(docTemplate->nextUntitledTitle());
    m_last = document;
    return document->title();
}

void FrameNewDocuments::insertText(const QString& text)
{
    auto* document = qobject_cast<VemtoDoc*>(m_last.data());
    // The text goes in at position 0, before anything the template put there.
    if (VemtoView* view = document ? document->GetView() : nullptr)
        view->SendMessage(QsciScintillaBase::SCI_INSERTTEXT, 0, text.toUtf8().constData());
}

void FrameNewDocuments::setTitle(const QString& title)
{
    if (m_last)
        m_last->setTitle(title);
}

ShellDocument* FrameNewDocuments::openTyped(Kind kind, const QString& extension)
{
    const QString title = openUntitled(kind);
    // A null title is how openUntitled reports failure.
    if (title.isNull())
        return nullptr;
    setTitle(title + extension);
    return m_last;
}
