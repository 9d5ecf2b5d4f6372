#pragma once

#include <QComboBox>
#include <QObject>
#include <QPointer>

#include <functional>

class QsciScintillaBase;

// The quick search of an editor frame's toolbar: the "Search:" box with its history, the
// match-case and wrap options, the incremental search while typing from where the
// selection was when the box got the focus, and Search Next and Previous.
class ChildFrameSearch : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxSelectionTaken = 255; // longer selections stay out of the box

    // activeEditor: the frame's active editor view (null when none).
    ChildFrameSearch(QComboBox* box, std::function<QsciScintillaBase*()> activeEditor, QObject* parent = nullptr);

    QComboBox* box() const { return m_box; }
    bool matchCase() const { return m_matchCase; }
    bool wrap() const { return m_wrap; }
    void toggleMatchCase() { m_matchCase = !m_matchCase; }
    void toggleWrap() { m_wrap = !m_wrap; }
    int searchStart() const { return m_searchStart; }
    bool hasText() const;
    bool lastFound() const { return m_found; }

    // Search Next (forward) and Search Previous.
    void searchNext(bool forward);
    // Searches the box's text from start (-1: from the selection); true when found.
    bool quickSearch(bool forward, long start);
    // A text at the top of the history, made the box's text; an empty text is not added.
    void addToHistory(const QString& text);

    // Finds text in an editor from start (-1: from the selection) and selects it.
    static bool QuickFind(QsciScintillaBase* editor, const QString& text, bool matchCase, bool wrap, bool forward, long start);

signals:
    // Before every quick search (the main frame's search mode follows it).
    void searching();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFound(bool found);

    QPointer<QComboBox> m_box;
    std::function<QsciScintillaBase*()> m_activeEditor;
    long m_searchStart = -1;
    bool m_matchCase = false;
    bool m_wrap = true;
    bool m_found = true;
};
