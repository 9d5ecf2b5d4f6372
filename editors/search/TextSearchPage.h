#pragma once

#include "editors/SearchOptions.h"
#include "editors/search/VemtoDlgFindBase.h"
#include "shell/kit/VemtoDialog.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class SearchEditors;
class SearchPageOwner;
class SearchTxtUtil;
class VemtoView;

// What the find page and the replace page share: the find box with its history, the
// Look-in and File Types lists, the match and direction options, the hand-over of the find
// text and scope between the pages, and moving the dialog off the selected match.
class TextSearchPage : public VemtoDialog, public SearchDialogPage
{
    Q_OBJECT
public:
    // The control ids and texts that differ between the two pages.
    struct Layout
    {
        int templateId;
        QString caption, helpTopic;
        int findLabel, findBox, lookInLabel, lookIn, browse, include, typesLabel, types;
        int optionGroup, wholeWord, matchCase, regularExpression, directionGroup, backward, wrap;
        int buttons[3];
        QString findLabelText, includeText, optionText, matchCaseText, regularExpressionText;
        QString buttonTexts[3];
    };

    TextSearchPage(const Layout& layout, SearchOptions& options, SearchTxtUtil& engine, SearchEditors& editors,
                   SearchPageOwner& owner, QWidget* parent);

    // The controls into the options, and back.
    virtual void readControls();
    virtual void loadControls();
    void AddToHistory(const QString& text);
    // Moves the host out of the way of the selected match.
    void MoveDialogOffSelection();

    void pageShown() override;
    void pageHidden() override;

    // Fill the scope lists, and build the engine's set for the chosen scope.
    virtual void FillLookIn() {}
    virtual void CollectSearchSet(SearchTxtUtil&) {}

    SearchOptions& options() { return m_options; }
    QComboBox* findBox() const { return m_findBox; }
    QComboBox* lookInList() const { return m_lookIn; }
    QComboBox* typesBox() const { return m_types; }
    QPushButton* button(int n) const { return m_buttons[n]; }

protected:
    // Enables the action buttons while there is a find text.
    virtual void onFindTextEdited();
    virtual void onLookInChanged();
    void onRegularExpression();
    void onBrowse();
    // The typed or chosen Look-in text committed.
    virtual void commitLookIn();
    void onFindNext();
    // What every search button does first: the controls into the options, the engine's
    // options and set, the frame's last search.
    void startSearch();
    void afterSearch();
    VemtoDlgFindBase* host() const;
    void closeHost();
    // Adds a row to the layout (label, control spanning the rest).
    QGridLayout* grid() const { return m_grid; }
    // Places Look in, its browse button, Include sub-directory and File Types from a row on.
    void placeScopeRows(int row);

    SearchOptions& m_options;
    SearchTxtUtil& m_engine;
    SearchEditors& m_editors;
    SearchPageOwner& m_owner;
    QComboBox* m_findBox;
    QComboBox* m_lookIn;
    QPushButton* m_browse;
    QCheckBox* m_include;
    QComboBox* m_types;
    QGroupBox* m_optionGroup;
    QCheckBox* m_wholeWord;
    QCheckBox* m_matchCase;
    QCheckBox* m_regularExpression;
    QCheckBox* m_backward;
    QCheckBox* m_wrap;
    QPushButton* m_buttons[3];
    QPushButton* m_cancel;

private:
    QGridLayout* m_grid;
    QLabel* m_lookInLabel;
    QLabel* m_typesLabel;
};
