#pragma once

#include "assist/SymbolQuery.h"
#include "shell/kit/VemtoDialog.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class SearchSybUtil;

// The find-symbol page of the Search dialog: edits the main frame's query and runs find
// symbol with it.
class DlgFindSymbol : public VemtoDialog
{
    Q_OBJECT
public:
    // What the page needs of the Search dialog that holds it: the text handed between its pages,
    // and closing.
    class Host
    {
    public:
        virtual QString getSearchText() const = 0;
        virtual void setSearchText(const QString& text) = 0;
        virtual void closeSearch() = 0;

    protected:
        ~Host() = default;
    };

    DlgFindSymbol(SymbolQuery& query, SearchSybUtil& search, Host* host = nullptr, QWidget* parent = nullptr);

    // The controls into the query, and back.
    void readControls();
    void loadControls();
    void onFindAll();

    QComboBox* textBox() const { return m_text; }
    QComboBox* scopeList() const { return m_scope; }
    QPushButton* findAllButton() const { return m_findAll; }
    QCheckBox* wholeWordBox() const { return m_wholeWord; }
    QCheckBox* prefixBox() const { return m_prefix; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onTextEdited();
    QCheckBox* addCheckBox(int id, const QString& text, int left, int top);

    SymbolQuery& query;
    SearchSybUtil& search;
    Host* host;
    QComboBox* m_text = nullptr;
    QComboBox* m_scope = nullptr;
    QPushButton* m_findAll = nullptr;
    QCheckBox* m_includePackage = nullptr;
    QCheckBox* m_includeClass = nullptr;
    QCheckBox* m_includeMethod = nullptr;
    QCheckBox* m_includeField = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_prefix = nullptr;
    QCheckBox* m_matchCase = nullptr;
};
