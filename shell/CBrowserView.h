#pragma once

#include <QTextBrowser>

// A web page inside the program, on the text browser: local HTML with tables, fonts and
// images. Links go through navigate(), which a derived view may intercept; web addresses
// go to the desktop's browser.
class CBrowserView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit CBrowserView(QWidget* parent = nullptr);

    static constexpr const char* BlankAddress = "about:blank";

    // Goes to an address (a path, a "file:" URL, a link's href as written).
    void navigate(const QString& address);
    QString address() const { return m_address; }
    // The page again, completely.
    virtual void reloadPage();

signals:
    // A page was shown: its address and the name of its location.
    void navigateComplete(const QString& address, const QString& locationName);

protected:
    // True cancels the navigation; pages are never refused here.
    virtual bool beforeNavigate(const QString& address);
    // The page's HTML as read, before the view lays it out.
    virtual QString prepareHtml(const QString& html) { return html; }

    QVariant loadResource(int type, const QUrl& name) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_address;
};
