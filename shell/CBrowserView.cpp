/*
 * Shows local HTML pages and routes followed links through one method, navigate(). The mouse and
 * keyboard handlers find the href that was clicked or has the focus and pass it there;
 * beforeNavigate may cancel it, addresses that are not local go to the desktop, and the rest is
 * loaded with setSource. Loading calls loadResource, which hands the HTML to prepareHtml before
 * layout. navigateComplete reports the page once it is in place.
 */
#include "shell/CBrowserView.h"

#include "shell/kit/DesktopOpener.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoDialog.h"

#include "resources/ResourceIds.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

CBrowserView::CBrowserView(QWidget* parent)
    : QTextBrowser(parent)
{
    // Links are followed by navigate(), which sees the href as written.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

bool CBrowserView::beforeNavigate(const QString&)
{
    return false;
}

void CBrowserView::navigate(const QString& address)
{
    if (beforeNavigate(address))
        return;
    if (address.compare(QLatin1String(BlankAddress), Qt::CaseInsensitive) == 0) {
        clear();
        emit navigateComplete(address, QString());
        return;
    }
    QUrl url(address);
    // A bare href is resolved against the current page: "b.html" on /docs/a.html becomes
    // /docs/b.html. A path with a leading slash also counts as relative for QUrl, having no
    // scheme, and is therefore kept out of this branch.
    if (url.isRelative() && !address.startsWith(QLatin1Char('/'))) {
        url = source().resolved(url);
    } else if (address.startsWith(QLatin1Char('/'))) {
        url = QUrl::fromLocalFile(address);
    }
    if (!url.isLocalFile()) {
        // Web pages belong to the desktop's browser.
        DesktopOpener::open(url.toString());
        return;
    }
    m_address = url.toLocalFile();
    setSource(url);
    // The title is read after setSource, which has loaded the document by then; a page without one
    // goes by its file name.
    emit navigateComplete(m_address, documentTitle().isEmpty() ? QFileInfo(m_address).fileName() : documentTitle());
}

void CBrowserView::reloadPage()
{
    reload();
}

QVariant CBrowserView::loadResource(int type, const QUrl& name)
{
    QVariant resource = QTextBrowser::loadResource(type, name);
    // Other resources, such as images, pass unchanged. Bytes are taken as UTF-8; text that is
    // already a QString is used as it is.
    if (type == QTextDocument::HtmlResource && resource.isValid()) {
        const QByteArray bytes = resource.toByteArray();
        auto decode = QStringDecoder(QStringDecoder::Utf8);
        return prepareHtml(resource.typeId() == QMetaType::QString ? resource.toString() : QString(decode(bytes)));
    }
    return resource;
}

void CBrowserView::mouseReleaseEvent(QMouseEvent* event)
{
    const QString href = event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
    QTextBrowser::mouseReleaseEvent(event);
    if (href.isEmpty())
        return;
    // The text browser marks a link it was clicked on with a focus box, a selection of the
    // link itself; only a selection dragged beyond the link is no click on it.
    const QTextCursor cursor = textCursor();
    bool click = !cursor.hasSelection();
    if (!click) {
        QTextCursor first(document());
        // charFormat() describes the character before the cursor. For a link on characters 10 to
        // 14 the selection runs from 10 to 15, so positions 11 and 15 test its first and last
        // character.
        first.setPosition(cursor.selectionStart() + 1);
        QTextCursor last(document());
        last.setPosition(cursor.selectionEnd());
        click = first.charFormat().anchorHref() == href && last.charFormat().anchorHref() == href;
    }
    if (click)
        navigate(href);
}

void CBrowserView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        VemtoDialog::openHelpTopic(QStringLiteral("Welcome.html"));
        event->accept();
        return;
    }
    // Return on the link that has the keyboard focus follows it, as written.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Without a selection the format would be that of the text beside the caret, not of a
        // focused link.
        const QString href = textCursor().hasSelection() ? textCursor().charFormat().anchorHref() : QString();
        if (!href.isEmpty()) {
            event->accept();
            navigate(href);
            return;
        }
    }
    QTextBrowser::keyPressEvent(event);
}

// Takes the place of the text browser's standard menu. reloadPage is virtual, so a derived view's
// version runs.
void CBrowserView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(LoadResourceString(StringIds::RefreshItem), this, &CBrowserView::reloadPage);
    menu.exec(event->globalPos());
}
