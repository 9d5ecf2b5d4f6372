#pragma once

#include "editcontrol/EditControlIds.h"
#include "editcontrol/LexerStyler.h"
#include "editcontrol/LineLabelData.h"
#include "foundation/TextSource.h"

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>

#include <map>
#include <memory>
#include <type_traits>
#include <vector>

class CLikeLexer;
class CompletionList;
class QScrollBar;
class ContainerLexer;
class FoldLabels;
class MarkerImages;
class TagHighlight;
class VemtoListBoxX;

// A scroll bar's state as the parent keeps it: the answer to 2700 (SCPM_GETSCROLLINFO).
struct ParentScrollInfo {
    bool filled = false; // the parent answered
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
};

// The project's edit control: Scintilla (through QScintilla) with the added messages,
// notifications, marker symbols and lexer modules. Every view talks to it through
// SendMessage, which answers the added message numbers itself and forwards the rest to
// Scintilla; from a worker thread the call goes through the message layer to the UI thread.
class CScintillaCtrl : public QsciScintillaBase, public TextSource, private FoldingView
{
    Q_OBJECT

public:
    explicit CScintillaCtrl(QWidget* parent = nullptr);
    ~CScintillaCtrl() override;

    long SendMessage(unsigned int message, unsigned long wParam = 0, long lParam = 0);
    template <typename Pointer>
        requires std::is_pointer_v<Pointer>
    long SendMessage(unsigned int message, unsigned long wParam, Pointer lParam)
    {
        return SendMessage(message, wParam, reinterpret_cast<long>(lParam));
    }

    // The completion list box (shown while a list is active).
    VemtoListBoxX* listBox() const;

    // Replaces [start, end) of one line with text that holds no line end, as a target
    // replacement does. The edit component's own notification of a text change costs time
    // growing with the change's position (its accessibility event counts every character
    // before it), so while no accessibility client listens the control sends the same
    // notifications itself: each line of a re-indented file costs the same.
    void replaceInLine(qint64 start, qint64 end, const QByteArray& text);

    // TextSource: the document's bytes.
    qint64 length() const override;
    qint64 copyRange(qint64 start, qint64 end, char* destination) const override;

    // Per-line label data of the shown document.
    LineLabelData& lineLabels()
    {
        ensureLabels();
        return *m_labels;
    }
    // The folding state seen by the per-line data.
    const FoldingView& folding() const { return *this; }
    bool foldLabelMode() const { return m_foldLabelMode; }
    // Text of a label kind (kinds 137 and 138 without a text give an empty one).
    QByteArray foldLabelText(int kind) const;
    // Id of the selected lexer as the views know it.
    int lexerId() const { return m_lexerId; }
    // The hypertext lexer (4) of this control reads JSP pages (the JSP editor): the control
    // colours and folds it itself (JspPageLexer). Takes effect at the next lexer choice.
    void setJspPages(bool on) { m_jspPages = on; }
    // A keyword list as the control's own lexers see it (the Java lexer adds class names to list 3).
    const WordList& keywordList(int list) const { return m_keywords[static_cast<size_t>(list)]; }
    bool styleExported(int style) const;
    // Mask of the style bits the selected lexer uses.
    int styleMask() const;

    // The parent moved its bar (0x8000 vertical, 0x4000 horizontal): the control asks for the
    // bar's position with 2700 and scrolls there.
    void parentScrolled(int bar);

signals:
    // The added notifications 2061 (x = width, y = height), 2063 (line) and 2529.
    void extensionNotify(int code, int x, int y, int line);
    // The messages to the parent while it keeps the scroll bars: 2701 with the bar
    // (0x8000 vertical, 0x4000 horizontal, plus 1 when it is to be redrawn) and its state.
    void parentScrollInfo(int code, int bar, int minimum, int maximum, int page, int position);
    // 2700 to the parent while it keeps the scroll bars: the receiver fills the state of the
    // bar (0x8000 vertical, 0x4000 horizontal); connect it directly, the answer is read at once.
    void parentScrollQuery(int code, int bar, ParentScrollInfo* info);
    // SCN_AUTOCSELECTION (2022) or SCN_USERLISTSELECTION (2014): the chosen item, the start of
    // the typed word, the character that chose it (a fill-up character, 9 for Tab, 10 for
    // Enter, 0 otherwise) and the flag a receiver sets to keep a fill-up character out.
    void listSelection(int code, const char* text, int position, int ch, int listType, int* handled);

protected:
    // A key after an open list had its turn and before the control: true when the view took it.
    virtual bool PreTranslateKey(QKeyEvent* event)
    {
        (void)event;
        return false;
    }
    // Keys the control answers itself before any window command bound to them.
    bool KeepsKeyFromCommands(const QKeyEvent& key);
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class FoldLabels;
    friend class CompletionList;

    // FoldingView
    int lineFromPosition(int position) const override;
    int foldLevel(int line) const override;
    bool lineVisible(int line) const override;

    long sendOnUiThread(unsigned int message, unsigned long wParam, long lParam);
    long answerAdded(unsigned int message, unsigned long wParam, long lParam, bool& handled);
    long setLexer(int id);
    void attachDocument(void* document);
    void onStyleNeeded(int position);
    void runContainerLexer(int start, int end);
    // Brings the label data of Scintilla's own lexers (C-like, markup, XML) up to date.
    void ensureLabels();
    void updateFoldHover(const QPoint& point);
    int foldMarginAt(int x) const;
    void setParentScrollBars(bool on);
    void reportScrollBar(int bar, const QScrollBar& scrollBar);
    long keyCommand(unsigned int command);
    void vcEnd();
    void lineEnd();
    void vcHome();
    void moveCaret(int position);

    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const
    {
        return SendScintilla(message, wParam, lParam);
    }

    std::shared_ptr<LineLabelData> m_labels;
    void* m_document = nullptr;
    LexerStyler::KeywordLists m_keywords;
    std::unique_ptr<ContainerLexer> m_lexer;
    // The label pass over a lexer of Scintilla's own, and how far its labels are current.
    enum class LabelPass { None, CLike, Markup, Xml };
    LabelPass m_labelPass = LabelPass::None;
    std::unique_ptr<CLikeLexer> m_cLikeLabels;
    int m_labelledTo = 0;
    bool m_labelling = false;
    int m_lexerId = 1;
    bool m_jspPages = false;
    std::unique_ptr<FoldLabels> m_foldLabels;
    std::unique_ptr<MarkerImages> m_markerImages;
    std::unique_ptr<TagHighlight> m_tagHighlight;
    std::unique_ptr<CompletionList> m_completion;
    int m_braceHighlightStyle = EditMsg::STYLE_BRACEBAD;
    bool m_styling = false;

    bool m_foldLabelMode = false;
    std::map<int, QByteArray> m_foldLabelTexts;
    bool m_anchorMode = false;
    bool m_hotspotHover = true;
    bool m_ownsDocument = true;
    int m_foldHoverLine = -1;
    bool m_parentScrollBars = false;
    std::vector<bool> m_exported;
    // Keys bound to the commands the control carries out itself (key | modifiers << 16).
    std::map<int, unsigned int> m_keyCommands;
    bool m_recordingMacro = false;
};
