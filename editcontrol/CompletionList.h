#pragma once

#include <QByteArray>

#include <memory>

class CScintillaCtrl;
class QKeyEvent;
class QWheelEvent;
class VemtoListBoxX;

// The completion and user lists of the edit control, shown in the two-column list box instead
// of Scintilla's own list: the control answers SCI_AUTOC*, SCI_USERLISTSHOW and the image
// messages here, follows typing, and reports a choice with the character that made it.
class CompletionList
{
public:
    static constexpr int CharTab = 9;
    static constexpr int CharEnter = 10;

    explicit CompletionList(CScintillaCtrl& control);
    ~CompletionList();

    // Answers a list message; handled stays false for messages of no list.
    long message(unsigned int message, unsigned long wParam, long lParam, bool& handled);
    bool active() const;
    // Hides a shown list without choosing (SCN_AUTOCCANCELLED follows).
    void cancel();
    // Keys while the list is shown: true when the key was used up.
    bool keyPress(QKeyEvent* event);
    // After an edit made by a key that reached the editor.
    void afterTyping();
    bool wheel(QWheelEvent* event);
    VemtoListBoxX* box() const { return m_box.get(); }
    int listHeight() const { return m_listHeight; }
    bool selectNearest() const { return m_selectNearest; }

private:
    void show(int lengthEntered, const QByteArray& list, int listType);
    void selectPrefix();
    // ch: the fill-up character, 9, 10 or 0. True when the fill-up character is to be dropped.
    bool choose(int ch);
    void place();
    QByteArray typed() const;
    // Whether a fill-up character may choose: the user typed part of a name since the list
    // opened, or picked an item with the keys or the mouse. Otherwise the character is text.
    bool userTookPart() const;

    CScintillaCtrl& m_control;
    std::unique_ptr<VemtoListBoxX> m_box;
    bool m_active = false;
    int m_listType = 0;
    int m_posStart = 0;
    int m_lengthEntered = 0;
    int m_lastCaret = 0;
    bool m_selectionMoved = false;
    char m_separator = ' ';
    char m_typeSeparator = '?';
    QByteArray m_fillUps;
    QByteArray m_stops;
    bool m_autoHide = true;
    bool m_cancelAtStart = true;
    bool m_chooseSingle = false;
    bool m_ignoreCase = false;
    bool m_dropRestOfWord = false;
    bool m_selectNearest = false;
    int m_listHeight = 0;
    int m_rgbaWidth = 0;
    int m_rgbaHeight = 0;
};
