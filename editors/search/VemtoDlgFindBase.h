#pragma once

#include "shell/kit/VemtoDialog.h"

#include <QList>
#include <QPointer>
#include <QString>

class QTabWidget;

// A page of the Search dialog that takes part in the hand-over of the find text and scope
// when it is shown and hidden.
class SearchDialogPage
{
public:
    virtual ~SearchDialogPage() = default;
    virtual void pageShown() = 0;
    virtual void pageHidden() = 0;
};

// The modeless "Search" dialog: its pages in tabs (find, symbols, replace), the text handed
// from a command to the page shown next and the scope of the text page hidden last.
class VemtoDlgFindBase : public VemtoDialog
{
    Q_OBJECT
public:
    explicit VemtoDlgFindBase(QWidget* owner = nullptr);

    // The tab's label is the page's window title.
    void AddPage(QWidget* page);
    // Shows page n; n < 0 the current one.
    void SelectPage(int n);
    QWidget* GetFirstPage() const;
    QWidget* page(int n) const;
    int currentPage() const;

    void SetSearchText(const QString& text) { m_searchText = text; }
    QString GetSearchText() const { return m_searchText; }
    int lastScope() const { return m_lastScope; }
    void setLastScope(int scope) { m_lastScope = scope; }

    bool Help() override;
    QTabWidget* tabs() const { return m_tabs; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void switchTo(int index);

    QTabWidget* m_tabs;
    QList<QWidget*> m_pages;
    QPointer<QWidget> m_shownPage;
    QString m_searchText;
    int m_lastScope = 4;
};
