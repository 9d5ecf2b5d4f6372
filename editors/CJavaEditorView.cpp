/*
 * Drives the Java editor from the control's notifications, the idle loop and menu commands. After
 * opening, OnIdle styles the text block by block; when the end is reached it folds the chosen
 * kinds of block and scans the header. ScanFileHeader fills m_header, which OnModified uses to
 * notice edits among the imports and OrganizeImports uses to place new ones. The scan recognises
 * words by their lexer style, so text must be styled before it is read. Edits, key releases and a
 * resting mouse lead to the completion list and the tips, whose content comes from the engine or
 * the debugger.
 */
#include "editors/CJavaEditorView.h"

#include "editcontrol/LexDump.h"
#include "analysis/MissingImports.h"
#include "editors/BuildOutputTarget.h"
#include "editors/CJavaEditorDoc.h"
#include "editors/DebugValueSource.h"
#include "editors/MarkupHelpers.h"
#include "editors/EditorHost.h"
#include "editors/LanguageStyles.h"
#include "shell/kit/StringTable.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "platform/TickClock.h"
#include "project/AdmFile.h"
#include "project/AdmProject.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CommandTarget.h"
#include "project/CGlobalSetting.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>

namespace {
// Styles of the Java lexer.
constexpr int StyleDefault = 0;
constexpr int StyleNumber = 4;
constexpr int StyleString = 6;
constexpr int StyleKeyword = 5;
constexpr int StyleOperator = 10;
constexpr int StyleIdentifier = 11;
constexpr int StyleUnterminatedString = 12;
// The line state of an import line.
constexpr int ImportLineState = 100;

void setLexerProperty(CScintillaCtrl& control, const char* name, const char* value)
{
    control.SendMessage(QsciScintillaBase::SCI_SETPROPERTY, reinterpret_cast<unsigned long>(name), value);
}
} // namespace

CJavaEditorView::CJavaEditorView(CJavaEditorDoc* document, QWidget* parent) : CJavaBaseView(document, parent)
{
    m_lexerId = EditMsg::SCLEX_JAVA;
    m_styleKind = 1;
    // Connected separately because fold handling needs the old and new fold levels, which
    // OnModified does not receive.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int line, int levelNow, int levelPrev, int, int) {
                OnFoldNotification(position, type, length, line, levelNow, levelPrev);
            });
}


CJavaEditorView::~CJavaEditorView()
{
    OnDestroy(); // the tasks call into this class
}

void CJavaEditorView::OnInitialUpdate()
{
    CJavaBaseView::OnInitialUpdate();
    // Until this is set, ShowCollapsedBlockTip answers false.
    m_foldTracking = true;
    SendMessage(SCI_SETFOLDFLAGS, 0);
    SendMessage(EditMsg::SCI_SETFOLDLABELMODE, 1);
    setLexerProperty(*this, "fold", "1");
    setLexerProperty(*this, "fold.compact", "0");
    setLexerProperty(*this, "fold.comment", "1");
    setLexerProperty(*this, "fold.import", "1");
    setLexerProperty(*this, "fold.at.else", "1");
    setLexerProperty(*this, "fold.innerclass", "1");
    setLexerProperty(*this, "fold.method", "1");
    const std::pair<int, const char*> labels[] = {
        { EditMsg::FOLDLABEL_DEFAULT, "{ ... }" },     { EditMsg::FOLDLABEL_COMMENT, "/*Comment*/" },
        { EditMsg::FOLDLABEL_DOCCOMMENT, "/**JavaDoc*/" }, { EditMsg::FOLDLABEL_IMPORTS, "import ..." },
        { EditMsg::FOLDLABEL_CLASS, "{ ... }" },       { EditMsg::FOLDLABEL_METHOD, "{ ... }" },
    };
    for (const auto& [kind, text] : labels)
        SendMessage(EditMsg::SCI_SETFOLDLABELTEXT, kind, text);
    SendMessage(SCI_STYLESETHOTSPOT, StyleIdentifier, 1);
    if (CGlobalSetting::hasInstance()) {
        const CGlobalSetting& settings = *CGlobalSetting::getInstance();
        // The bits are those FoldAllOfKinds tests, and OnIdle passes them on after styling.
        // Imports and Javadocs together give 1 | 8 = 9. Bit 2, for plain blocks, has no setting
        // here.
        m_initialFoldKinds = (settings.foldImports ? 1 : 0) | (settings.foldComments ? 4 : 0) | (settings.foldJavadocs ? 8 : 0)
            | (settings.foldInnerClasses ? 0x10 : 0) | (settings.foldMethods ? 0x20 : 0);
    }
}

void CJavaEditorView::SetupStyles()
{
    if (!CGlobalSetting::hasInstance())
        return;
    const EditorTextStylesInDocuments& all = CGlobalSetting::getInstance()->textStyles;
    LanguageStyles::ApplyStylesOfKind(*this, m_styleKind, all);
    LanguageStyles::ApplyOwnStyles(*this, m_styleKind, all);
}

void CJavaEditorView::SetupKeywords()
{
    if (CGlobalSetting::hasInstance())
        LexDump::applyJavaKeywords(*this, CGlobalSetting::getInstance()->textStyles);
    else
        LexDump::applyViewDefaults(*this, QStringLiteral("java"));
}

void CJavaEditorView::OnIdle()
{
    CGenericEditorDoc* d = document();
    if (!d || isLooseFile()) {
        // Calls the grandparent's version on purpose: a loose file gets neither the stepwise
        // styling nor the fold processing and idle work of CJavaBaseView.
        CGenericEditorView::OnIdle();
        return;
    }
    if (m_initialStylingPending) {
        // Large files are styled a block per step, so opening never blocks.
        const int start = int(SendMessage(SCI_POSITIONFROMLINE, SendMessage(SCI_LINEFROMPOSITION, SendMessage(SCI_GETENDSTYLED))));
        const int lastLine = int(SendMessage(SCI_LINEFROMPOSITION, start)) + StylingLinesPerStep;
        const int lineCount = int(SendMessage(SCI_GETLINECOUNT));
        const bool toEnd = lastLine >= lineCount;
        SendMessage(SCI_COLOURISE, start, toEnd ? -1 : SendMessage(SCI_POSITIONFROMLINE, lastLine));
        host().showStatusProgress(std::min(lastLine, lineCount), lineCount, JavaEditorStrings::InitializingStyle);
        if (toEnd) {
            // Folding by kind needs the labels the styling gives every block.
            if (m_initialFoldKinds)
                FoldAllOfKinds(true, m_initialFoldKinds, true);
            // Cleared only after folding, and the header is scanned last, when all keyword styles
            // it looks for are in place.
            m_initialStylingPending = false;
            ScanFileHeader();
        }
    }
    ProcessFoldChanges();
    CJavaBaseView::OnIdle();
}

bool CJavaEditorView::IsCLikeCodeStyle(int style)
{
    // Strings and comments are left out, so a character inside them does not count as code. The
    // plain string style 6 is neither a code style nor a stop style; the unterminated string style
    // 12 is a stop.
    return style == StyleDefault || style == StyleNumber || style == StyleKeyword || style == StyleOperator || style == StyleIdentifier;
}

bool CJavaEditorView::IsCLikeStopStyle(int style)
{
    return style < 0 || style == StyleUnterminatedString;
}

bool CJavaEditorView::IsCodeStyle(int style) const
{
    return IsCLikeCodeStyle(style);
}

bool CJavaEditorView::IsStopStyle(int style) const
{
    return IsCLikeStopStyle(style);
}

int CJavaEditorView::FindCompletionAnchor(int position)
{
    return StepBackToCodeCharacter(position, StyleString);
}

void CJavaEditorView::keyReleaseEvent(QKeyEvent* event)
{
    // Set before the base handles the event. OnModified clears it at the next user edit of a
    // project file, even one that triggers nothing, so typing a letter uses it up just as a dot
    // does.
    m_armed = true;
    CJavaBaseView::keyReleaseEvent(event);
}

void CJavaEditorView::OnModified(int position, int type, int length, int linesAdded, int line)
{
    CJavaBaseView::OnModified(position, type, length, linesAdded, line);
    const bool change = type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
    CGenericEditorDoc* d = document();
    // Style and fold changes arrive here too; the rest is for inserted or deleted text, and only
    // in the view the document names as its own.
    if (!change || !d || d->view() != this)
        return;
    m_foldChanges.noteEdit(TickClock::now());
    if (m_completionOn && m_armed) {
        m_requests.listState = EditorAutoCodeCompletion::RequestNone;
        // Undo and redo, which lack the user flag, close an open list and leave m_armed set, so
        // the next typed character can still trigger.
        if (!boundToProjectFile() || !(type & SC_PERFORMED_USER)) {
            SendMessage(SCI_AUTOCCANCEL);
        } else {
            m_armed = false;
            // A single byte stands for a typed character. Longer insertions, such as a pasted call
            // with several dots and commas, open nothing.
            if ((type & SC_MOD_INSERTTEXT) && length == 1) {
                const int ch = charAt(position, true);
                if (ch == '.')
                    TriggerMemberList(false, false);
                else if (ch == '(')
                    TriggerParameterTip(false, ' ', false);
                else if (ch == ',')
                    TriggerParameterTip(false, ',', false);
            } else if (type & SC_MOD_DELETETEXT) {
                ShowParameterTip(0, true);
            }
        }
    }
    // An edit inside the import block renews the header lines.
    if ((type & SC_PERFORMED_USER) && length > 0 && m_header.firstImportPosition >= 0 && position >= m_header.firstImportPosition
        && position <= m_header.importEndPosition)
        ScanFileHeader();
}

void CJavaEditorView::GotoDefinition(int position)
{
    GoToDefinitionAt(position, StyleIdentifier);
}

void CJavaEditorView::OnHotSpotClick(int position, int modifiers)
{
    // A plain click on an identifier must stay an ordinary click that places the caret, so without
    // Ctrl nothing happens.
    if ((modifiers & SCMOD_CTRL) && document())
        GotoDefinition(position);
}

// Visits the fold headers from the top and toggles those whose label kind is in the mask: 1
// imports, 2 plain blocks, 4 comments, 8 doc comments, 0x10 inner classes, 0x20 methods. A mask of
// 0x30 takes inner classes and methods together. The label kinds come from the lexer, so lines not
// yet styled are not matched reliably.
void CJavaEditorView::FoldAllOfKinds(bool collapse, int kinds, bool nested)
{
    const int lines = int(SendMessage(SCI_GETLINECOUNT));
    for (int line = 0; line < lines; ++line) {
        const int level = int(SendMessage(SCI_GETFOLDLEVEL, line));
        if (!(level & SC_FOLDLEVELHEADERFLAG))
            continue;
        const int kind = int(SendMessage(EditMsg::SCI_GETLABELKIND, line));
        bool selected = false;
        switch (kind) {
        case EditMsg::FOLDLABEL_IMPORTS: selected = kinds & 1; break;
        case EditMsg::FOLDLABEL_DEFAULT: selected = kinds & 2; break;
        case EditMsg::FOLDLABEL_COMMENT: selected = kinds & 4; break;
        case EditMsg::FOLDLABEL_DOCCOMMENT: selected = kinds & 8; break;
        // A class at the base fold level is a top-level one and is left open; otherwise folding
        // inner classes would hide the whole file.
        case EditMsg::FOLDLABEL_CLASS: selected = (kinds & 0x10) && (level & SC_FOLDLEVELNUMBERMASK) > SC_FOLDLEVELBASE; break;
        case EditMsg::FOLDLABEL_METHOD: selected = kinds & 0x20; break;
        default: break;
        }
        if (!selected)
            continue;
        const bool expanded = SendMessage(SCI_GETFOLDEXPANDED, line) != 0;
        // The message only toggles, so it is sent just when the state is the opposite of the
        // wanted one: an expanded block when collapsing, or a collapsed one when expanding.
        if (expanded == collapse)
            SendMessage(SCI_TOGGLEFOLD, line);
        if (!nested)
            line = std::max(line, int(SendMessage(SCI_GETLASTCHILD, line, -1)));
    }
}

QByteArray CJavaEditorView::lineText(int line)
{
    const int length = int(SendMessage(SCI_LINELENGTH, line));
    // The length includes the line end, and SCI_GETLINE writes no terminating zero. The buffer has
    // one spare byte, which truncate takes off again, so callers get the line with its line end.
    QByteArray text(length + 1, '\0');
    SendMessage(SCI_GETLINE, line, text.data());
    text.truncate(length);
    return text;
}

// Tries each occurrence until one starts in keyword style, so "class" in a comment or at the start
// of a longer identifier does not count. The line must already be styled, and text must hold the
// document's own bytes, because byte offsets are added to lineStart to get positions.
bool CJavaEditorView::hasKeyword(int lineStart, const QByteArray& text, const char* word)
{
    const QByteArray w(word);
    for (qsizetype at = text.indexOf(w); at >= 0; at = text.indexOf(w, at + 1))
        if ((styleAt(lineStart + int(at)) & 0x1F) == StyleKeyword)
            return true;
    return false;
}

// Reads lines from the top until one holds the keyword class, and rebuilds m_header from nothing,
// so results of an earlier scan cannot survive. A file without that keyword is read to its last
// line. It may style text on the way, and it also renews m_importHeaderEnd.
void CJavaEditorView::ScanFileHeader()
{
    m_header = HeaderLines();
    if (SendMessage(SCI_GETLENGTH) == 0) {
        m_importHeaderEnd = 0;
        return;
    }
    // Only text not styled since its last change is styled, and only as far as the scan
    // reads: an edit moved the styled end back to where it was made.
    constexpr int StyleAheadLines = 64;
    const int lines = int(SendMessage(SCI_GETLINECOUNT));
    for (int line = 0; line < lines; ++line) {
        const int start = int(SendMessage(SCI_POSITIONFROMLINE, line));
        if (SendMessage(SCI_GETLINEENDPOSITION, line) > SendMessage(SCI_GETENDSTYLED)) {
            const int ahead = line + StyleAheadLines;
            SendMessage(SCI_COLOURISE, SendMessage(SCI_GETENDSTYLED), ahead >= lines ? -1 : SendMessage(SCI_POSITIONFROMLINE, ahead));
        }
        const QByteArray raw = lineText(line);
        const bool empty = raw.trimmed().isEmpty();
        int state = int(SendMessage(SCI_GETLINESTATE, line));
        // Not looked for once an import has been seen, since in Java the package declaration
        // precedes the imports.
        if (m_header.firstImportLine < 0 && hasKeyword(start, raw, "package"))
            m_header.packageLine = line;
        if (empty) {
            if (m_header.firstBlankAfterPackage < 0 && m_header.packageLine >= 0)
                m_header.firstBlankAfterPackage = line;
            // Overwritten by each later blank line, so after the loop it is the last one above the
            // class line. OrganizeImports relies on that when there is no package line.
            m_header.lastBlankLine = line;
        }
        const bool importWord = hasKeyword(start, raw, "import");
        if (m_header.firstImportLine < 0 && (state == ImportLineState || importWord)) {
            m_header.firstImportLine = line;
            m_header.firstImportPosition = start;
        }
        // A line with the import state but without the keyword still extends the block. It skips
        // the class test, so the scan cannot end on it.
        if (state == ImportLineState && !importWord) {
            m_header.lastImportLine = line;
            continue;
        }
        // Reset so that the class test below also runs for a line with the import keyword: "import
        // a.B; class C {" sets both lastImportLine and classLine.
        if (state == ImportLineState)
            state = 0;
        if (importWord)
            m_header.lastImportLine = line;
        if (state != ImportLineState && hasKeyword(start, raw, "class")) {
            m_header.classLine = line;
            break;
        }
    }
    if (m_header.lastImportLine >= 0) {
        const int eol = SendMessage(SCI_GETEOLMODE) == SC_EOL_CRLF ? 2 : 1;
        // The end of the last import's text, before its line end: if the next line starts at 120,
        // CRLF gives 118 and a single-character line end gives 119. OnModified counts an edit at
        // this position as inside the block.
        m_header.importEndPosition = int(SendMessage(SCI_POSITIONFROMLINE, m_header.lastImportLine + 1)) - eol;
    }
    // The number of lines from the top through the last import or package line: package on 0 and
    // the last import on 5 give 6. When both are -1 the result is 0. It is kept in an atomic,
    // apart from m_header, and stored once per scan.
    m_importHeaderEnd = std::max(m_header.lastImportLine, m_header.packageLine) + 1;
}

void CJavaEditorView::ShowMemberListNow()
{
    if (m_completionOn)
        TriggerMemberList(true, false);
}

namespace {
// Bits of FoldAllOfKinds' mask for the two kinds of comment block.
constexpr int FoldComments = 4;
constexpr int FoldDocComments = 8;
} // namespace

bool CJavaEditorView::OnCmdMsg(int id)
{
    switch (id) {
    case JavaEditorIds::ID_GOTO_DEFINITION: GotoDefinition(-1); return true;
    case JavaEditorIds::ID_SHOW_MEMBER_LIST: ShowMemberListNow(); return true;
    case JavaEditorIds::ID_SHOW_PARAMETER_TIP: ShowParameterTipNow(); return true;
    case JavaEditorIds::ID_PREVIOUS_METHOD: GotoMethod(false); return true;
    case JavaEditorIds::ID_NEXT_METHOD: GotoMethod(true); return true;
    case JavaEditorIds::ID_ORGANIZE_IMPORTS: OrganizeImports(); return true;
    // Documentation comments, other comments, or both (the toolbar's buttons).
    case JavaEditorIds::ID_COLLAPSE_ALL_JAVADOC: FoldAllOfKinds(true, FoldDocComments, false); return true;
    case JavaEditorIds::ID_EXPAND_ALL_JAVADOC: FoldAllOfKinds(false, FoldDocComments, false); return true;
    case JavaEditorIds::ID_COLLAPSE_ALL_JAVA_COMMENTS: FoldAllOfKinds(true, FoldComments, false); return true;
    case JavaEditorIds::ID_EXPAND_ALL_JAVA_COMMENTS: FoldAllOfKinds(false, FoldComments, false); return true;
    case ShellIds::ID_COLLAPSE_ALL_COMMENTS:
    case ShellIds::ID_EXPAND_ALL_COMMENTS: {
        const bool collapse = id == ShellIds::ID_COLLAPSE_ALL_COMMENTS;
        FoldAllOfKinds(collapse, FoldDocComments, false);
        FoldAllOfKinds(collapse, FoldComments, false);
        return true;
    }
    // The handlers are asked in turn, and the first to return true ends the search, so the base
    // sees only commands that neither references nor refactoring took.
    default: return OnReferenceCommand(id) || OnRefactorCommand(id) || CJavaBaseView::OnCmdMsg(id);
    }
}

bool CJavaEditorView::OnUpdateCmdUI(CmdUI& ui)
{
    switch (ui.id) {
    case JavaEditorIds::ID_GOTO_DEFINITION: ui.Enable(sourceFile() && identifierAtCaret()); return true;
    case JavaEditorIds::ID_ORGANIZE_IMPORTS: {
        AdmFile* node = document() ? document()->GetAdmFile() : nullptr;
        // The command rewrites text, so it needs a writable document as well as a file in a source
        // folder.
        ui.Enable(!SendMessage(SCI_GETREADONLY) && node && node->getKind() == AdmFile::InSourceFolder);
        return true;
    }
    case JavaEditorIds::ID_PREVIOUS_METHOD:
    case JavaEditorIds::ID_NEXT_METHOD:
        ui.Enable(sourceFile() != nullptr);
        return true;
    case JavaEditorIds::ID_COLLAPSE_ALL_JAVADOC:
    case JavaEditorIds::ID_EXPAND_ALL_JAVADOC:
    case JavaEditorIds::ID_COLLAPSE_ALL_JAVA_COMMENTS:
    case JavaEditorIds::ID_EXPAND_ALL_JAVA_COMMENTS:
    case ShellIds::ID_COLLAPSE_ALL_COMMENTS:
    case ShellIds::ID_EXPAND_ALL_COMMENTS:
        ui.Enable(true);
        return true;
    default: return OnUpdateReferenceCommand(ui) || OnUpdateRefactorCommand(ui) || CJavaBaseView::OnUpdateCmdUI(ui);
    }
}

// Finds the innermost method or class around the caret in the code model, then picks the nearest
// method of that class in the wanted direction. It works by text position, so the order in which
// the class lists its methods does not matter.
void CJavaEditorView::GotoMethod(bool next)
{
    SourceFileInfo* info = sourceFile();
    if (!info)
        return;
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    const int textLength = int(SendMessage(SCI_GETLENGTH));
    auto positionOfSymbol = [this](const LSymbol& s) { return int(SendMessage(SCI_FINDCOLUMN, std::max(0, s.getLine() - 1), std::max(0, s.getColumn() - 1))); };
    int target = -1;
    {
        // Held while pointers into the model are in use. Only the plain number target leaves the
        // block, so the caret moves, with all that sets off, after the lock is released.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        CodeUnit* unit = info->findCodeUnitAt(GetCurrentLine() + 1, int(SendMessage(SCI_GETCOLUMN, caret)) + 1);
        MethodInfo* current = nullptr;
        ClassInfo* cls = nullptr;
        // Walks outwards and stops at the first method or class, so inside a class declared within
        // a method the inner class wins.
        for (CodeUnit* u = unit; u && !current && !cls; u = u->getOwnerUnit()) {
            current = dynamic_cast<MethodInfo*>(u);
            cls = dynamic_cast<ClassInfo*>(u);
        }
        if (current)
            cls = current->getEnclosingClass();
        if (!cls)
            return;
        // Inside a method the distance is measured from the method's own position, not from the
        // caret. Otherwise going back from deep in a body could not be told apart from leaving the
        // method.
        const int reference = current ? positionOfSymbol(*current) : caret;
        int best = -1;
        for (const auto& m : cls->getMethods()) {
            if (!m || m.get() == current)
                continue;
            const int p = positionOfSymbol(*m);
            const int distance = next ? p - reference : reference - p;
            // Keeps the smallest positive distance. With methods at 100, 300 and 500 and the caret
            // at 350 in the second, next picks 500 and previous picks 100. Positions past the
            // text's end, possible when the model is older than the text, are dropped.
            if (distance > 0 && p < textLength && (best < 0 || distance < (next ? best - reference : reference - best)))
                best = p;
        }
        // With no further method in that direction, the caret goes to the start of the current
        // one; outside a method it stays where it is.
        target = best >= 0 ? best : (reference != caret ? reference : -1);
    }
    if (target >= 0)
        SendMessage(SCI_GOTOPOS, target);
}

void CJavaEditorView::OrganizeImports()
{
    CGenericEditorDoc* d = document();
    SourceFileInfo* info = d && boundToProjectFile() ? d->GetSourceFileInfo() : nullptr;
    if (!info)
        return;
    // With Ctrl held: the member at the caret goes down into the subclasses instead.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
        d->host().pushDownMember(this);
        return;
    }
    // Comes before the search for missing imports, so that the search starts from the text as it
    // now stands.
    d->Reparse(true);
    std::string found;
    const int flags = info->findMissingImports(found);
    BuildOutputTarget* output = d->host().buildOutput();
    // The build output may be absent; the reports are then dropped and the imports are still
    // replaced.
    auto report = [output](int id) {
        if (output)
            output->appendBuildOutput(QStringLiteral(">") + LoadResourceString(id) + QStringLiteral("\r\n"));
    };
    if (output)
        output->showBuildOutput();
    // Nothing found means nothing is edited, so the existing import lines stay.
    if (found.empty()) {
        report(JavaEditorStrings::NoPackageImported);
        return;
    }
    report(JavaEditorStrings::OrganizeImportsDone);
    if (flags & ImportNameNotFound)
        report(JavaEditorStrings::PackagesMayBeMissing);
    if (flags & ImportNameAmbiguous)
        report(JavaEditorStrings::PackagesMayBeDuplicated);

    // The new lines in the document's line ends, each ended.
    const QByteArray eol = SendMessage(SCI_GETEOLMODE) == SC_EOL_CRLF ? "\r\n" : (SendMessage(SCI_GETEOLMODE) == SC_EOL_CR ? "\r" : "\n");
    QByteArray text;
    // Brings the found lines to one form: a trailing CR is cut, blank lines are dropped and the
    // document's own line end is added. Three pieces "import a.B;", "" and "import c.D;" give two
    // lines.
    for (QByteArray line : QByteArray::fromStdString(found).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            text += line + eol;
    }
    ScanFileHeader();
    // A copy, because the edits below come back through OnModified, which may scan again and
    // change m_header while these line numbers are still needed.
    const HeaderLines h = m_header;
    // Groups the deletions and the insertion, so that a single undo brings the old imports back.
    SendMessage(SCI_BEGINUNDOACTION);
    auto insertAtLine = [this](int line, const QByteArray& t) { SendMessage(SCI_INSERTTEXT, SendMessage(SCI_POSITIONFROMLINE, line), t.constData()); };
    if (h.firstImportLine >= 0 && h.lastImportLine >= h.firstImportLine) {
        for (int line = h.lastImportLine; line >= h.firstImportLine; --line)
            if (SendMessage(SCI_GETLINESTATE, line) == ImportLineState || lineText(line).trimmed().startsWith("import ")) {
                const long from = SendMessage(SCI_POSITIONFROMLINE, line);
                SendMessage(SCI_DELETERANGE, from, SendMessage(SCI_POSITIONFROMLINE, line + 1) - from);
            }
        insertAtLine(h.firstImportLine, text);
    } else if (h.packageLine < 0) {
        if (h.lastBlankLine >= 0 && (h.classLine < 0 || h.lastBlankLine < h.classLine))
            insertAtLine(h.lastBlankLine + 1, text);
        else
            insertAtLine(std::max(0, h.classLine), text + eol);
    } else if (h.firstBlankAfterPackage >= 1) {
        insertAtLine(h.firstBlankAfterPackage + 1, text + eol);
    } else {
        insertAtLine(h.packageLine + 1, eol + text + eol);
    }
    SendMessage(SCI_ENDUNDOACTION);
    m_header = HeaderLines();
    // The replaced block has moved lines and positions, so the header is read again for later
    // edits and for importHeaderEnd.
    ScanFileHeader();
}

bool CJavaEditorView::ShowCollapsedBlockTip(int position)
{
    if (!m_foldTracking)
        return false;
    long labelStart = -1;
    const QByteArray text = MarkupHelpers::CollapsedBlockTextAt(*this, position, labelStart);
    if (text.isEmpty())
        return false;
    // The tip is anchored at the start of the label, not at the mouse, so it appears in the same
    // place wherever on the label the mouse rests.
    ShowCallTip(int(labelStart), text);
    return true;
}

bool CJavaEditorView::ShowDebugValue(int position)
{
    DebugValueSource* values = host().debugValues();
    AdmProject* project = activeProjectOfSource();
    if (!values || !project || !(project->debugState == 1 || project->debugState == 3))
        return false;
    const QString expression = GetQualifiedWordAt(position);
    return !expression.isEmpty() && values->showValue(expression, this);
}

void CJavaEditorView::focusInEvent(QFocusEvent* event)
{
    CJavaBaseView::focusInEvent(event);
    // A debugger value still shown is closed once the editor has the focus again.
    if (DebugValueSource* values = host().debugValues())
        values->closeValue();
}

void CJavaEditorView::OnDwellStart(int position)
{
    // A collapsed block's text first, then a debugger value (and nothing more), then the code
    // model's tip; the error tips of the base come last.
    const bool blockShown = hasFocus() && position >= 0 && ShowCollapsedBlockTip(position);
    if (!blockShown && hasFocus() && position >= 0 && ShowDebugValue(position))
        return;
    if (!blockShown && hasFocus() && position >= 0 && document() && boundToProjectFile() && errorTipAt(position).isEmpty()) {
        int lookup = position;
        const bool here = (styleAt(position) & 0x1F) == StyleIdentifier;
        const bool before = position > 0 && (styleAt(position - 1) & 0x1F) == StyleIdentifier;
        if (here || before) {
            // The mouse may rest just behind a word: for an identifier at 10 to 12 and position
            // 13, the lookup uses 12.
            if (!here)
                --lookup;
            engine().requestTip(lineOf(lookup, true), columnOf(lookup, true), false);
            // With a current model the tip is computed and shown at once. Otherwise a task is
            // started, and the position is stored first because the task needs to know where to
            // show its result.
            if (engine().isModelCurrent()) {
                engine().computeSymbolTip(true);
                const std::string tip = engine().getTipText();
                // An open completion list takes precedence, so the tip is not drawn over it.
                if (!tip.empty() && !SendMessage(SCI_AUTOCACTIVE)) {
                    ShowCallTip(lookup, QByteArray::fromStdString(tip));
                    return;
                }
            } else {
                m_requests.tipShowPosition = position;
                startTask(&CJavaBaseView::HoverTipTask);
            }
        }
    }
    CJavaBaseView::OnDwellStart(position);
}
