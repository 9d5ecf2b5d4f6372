#pragma once

#include "assist/NavigationHost.h"
#include "shell/NavigationHistory.h"

class CMainFrame;
class QsciScintillaBase;
class QByteArray;
class ShellDocument;

// The main frame's side of navigation: the places of the history (the active editor, opening a
// file at a line and column) and go to definition's opening of sources, JDK archive entries
// read-only included.
class FrameNavigation : public NavigationHistory::Places, public NavigationHost
{
public:
    explicit FrameNavigation(CMainFrame& frame);

    // NavigationHistory::Places
    std::optional<NavigationHistory::Place> activePlace(int line) override;
    bool fileExists(const QString& path) override;
    bool openAt(const NavigationHistory::Place& place) override;
    void reportMissing(const QString& path) override;

    // NavigationHost
    void addNavigationPoint(int line) override;
    bool openSourceAt(const QString& path, int line, int column) override;
    bool openReadOnlyText(const QString& title, const QString& text, int line, int column) override;
    QString jdkHome() const override;

    // The edit component of a document's view; null when it has none.
    static QsciScintillaBase* editorOf(ShellDocument* document);
    // One line of an editor without its line end.
    static QByteArray lineBytes(QsciScintillaBase* editor, int line);
    // Caret to a line and a tab-expanded column (both from 0), shown and focused.
    static void placeCaret(QsciScintillaBase* editor, int line, int column);
    // Caret to a line and a character index in it (both from 0), shown and focused.
    static void placeCaretAtCharacter(QsciScintillaBase* editor, int line, int index);
    // The file's open document activated, else the file opened; null when it cannot be.
    static ShellDocument* openOrActivate(CMainFrame& frame, const QString& path);
    // Where archive entries are written to be opened read-only.
    static QString entryFolder();

private:
    // Generated and archive texts come with character columns, project sources with the code
    // model's tab-expanded ones.
    enum class Columns { TabExpanded, Characters };
    bool openAtPosition(const QString& path, int line, int column, bool readOnly, Columns columns = Columns::TabExpanded);

    CMainFrame& frame;
};
