/*
 * Shows a computed refactoring for the user to check, lets single changes be switched off, and
 * applies it or undoes the last one. ShowOperation() takes ownership of the operation and fills
 * the tree; from there selections lead to ShowFileChange() and ticks to followTicks(), while the
 * toolbar's buttons go through OnCmdMsg(). The tree's items and shownFileChange are raw pointers
 * into the operation, so they must be dropped before it is. updateActions() follows changes of
 * this state, sets the buttons and tells listeners.
 */
#include "refactor/ui/PanRefactorPreview.h"

#include "refactor/ApplyReport.h"
#include "refactor/CreateFileChange.h"
#include "refactor/DeleteChange.h"
#include "refactor/FileChange.h"
#include "refactor/OpenDocuments.h"
#include "refactor/PreviewTree.h"
#include "refactor/RefactorLog.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/TextChange.h"
#include "refactor/ui/PanRefactorChange.h"

#include "editors/CJavaBaseView.h"
#include "editors/COverviewRuler.h"
#include "editors/VemtoView.h"
#include "resources/ResourceIds.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

constexpr int ChangedLineMarker = 6;
constexpr int DeletedLineMarker = 11;
constexpr int DeletionIndicator = 10;
// Position 8 means a Scintilla zoom of 8 - 10 = -2, the level that restoring the zoom sets too;
// the two must change together.
constexpr int DefaultSliderPosition = 8;

// Scintilla wants red in the lowest byte: rgb(255, 140, 0) gives 0x008CFF, and pure blue gives
// 0xFF0000.
long rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

} // namespace

// The documents and prompts are kept by reference and also given to the undo records, so both must
// outlive the pane.
PanRefactorPreview::PanRefactorPreview(OpenDocuments& docs, RefactorPrompts& ask, const QString& backupRoot, QWidget* parent)
    : QWidget(parent), prompts(ask), documents(docs), undoRecords(docs, ask, backupRoot)
{
    setObjectName(QStringLiteral("PanRefactorPreview"));
    toolbar = new QToolBar(this);
    toolbar->setObjectName(QString::number(ToolbarIds::RefactorPreview));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    applyAction = toolbar->addAction(QIcon::fromTheme(QStringLiteral("dialog-ok-apply")), QStringLiteral("Apply"));
    applyAction->setObjectName(QString::number(ID_APPLY));
    applyAction->setToolTip(QStringLiteral("Apply Refactoring"));
    cancelAction = toolbar->addAction(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("Cancel"));
    cancelAction->setObjectName(QString::number(ID_CANCEL));
    cancelAction->setToolTip(QStringLiteral("Cancel"));
    restoreZoomAction = toolbar->addAction(QIcon::fromTheme(QStringLiteral("zoom-original")), QStringLiteral("Restore default zoom level"));
    restoreZoomAction->setObjectName(QString::number(ID_RESTORE_ZOOM));
    restoreZoomAction->setToolTip(QStringLiteral("Restore Refactor Preview to 100% zoom level"));
    zoom = new QSlider(Qt::Horizontal, toolbar);
    zoom->setObjectName(QString::number(ID_ZOOM));
    zoom->setToolTip(QStringLiteral("Set zoom level"));
    zoom->setRange(0, 30);
    zoom->setValue(DefaultSliderPosition);
    zoom->setFixedWidth(100);
    toolbar->addWidget(zoom);
    // Apply and Cancel show icon and caption; the restore button its icon, its caption and
    // tool tip saying what it does.
    if (auto* restore = qobject_cast<QToolButton*>(toolbar->widgetForAction(restoreZoomAction)))
        restore->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Measured only now, when all the buttons and the slider are in the toolbar and count in its
    // size hint.
    keepTheToolbarWhole();
    toolbar->installEventFilter(this);
    connect(applyAction, &QAction::triggered, this, [this] { OnCmdMsg(ID_APPLY); });
    connect(cancelAction, &QAction::triggered, this, [this] { OnCmdMsg(ID_CANCEL); });
    connect(restoreZoomAction, &QAction::triggered, this, [this] { OnCmdMsg(ID_RESTORE_ZOOM); });
    // setZoom() uses the text view, which is created further down. Connecting after the slider has
    // its first value keeps the handler from running before the view exists.
    connect(zoom, &QSlider::valueChanged, this, [this](int value) { setZoom(value); });

    tree = new PanRefactorChange(this);
    // The possible errors the computation found: shown with the changes, so that they are
    // read before Apply asks about them.
    errorList = new QListWidget(this);
    errorList->setObjectName(QStringLiteral("errors"));
    errorList->setWordWrap(true);
    errorList->setSelectionMode(QAbstractItemView::SingleSelection);
    errorList->hide();
    noPreviewLabel = new QLabel(NoPreviewText, this);
    noPreviewLabel->setObjectName(QString::number(ID_NO_PREVIEW));
    noPreviewLabel->setAlignment(Qt::AlignCenter);
    // Beside a change list that takes the room its paths need, the text goes on two lines
    // rather than being cut or keeping the list narrow.
    noPreviewLabel->setWordWrap(true);
    noPreviewLabel->setFrameShape(QFrame::Box);
    QFont bold = noPreviewLabel->font();
    bold.setPixelSize(14);
    bold.setWeight(QFont::Bold);
    noPreviewLabel->setFont(bold);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QString::number(ID_TEXT));
    ruler = new COverviewRuler(splitter);
    ruler->setFixedWidth(7);
    ruler->setPreviewHost(this);
    text = new VemtoView(nullptr, splitter);
    text->setObjectName(QStringLiteral("preview"));
    text->SendMessage(Sci::SCI_SETREADONLY, 1);
    splitter->addWidget(ruler);
    splitter->addWidget(text);
    splitter->setStretchFactor(1, 1);
    // The pane starts with the label in place of the text; showText() later swaps the two, so one
    // of them is on show at a time.
    splitter->hide();

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(noPreviewLabel);
    rightLayout->addWidget(splitter);
    auto* panes = new QSplitter(Qt::Horizontal, this);
    panes->addWidget(tree);
    panes->addWidget(right);
    panes->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(errorList);
    layout->addWidget(panes, 1);

    connect(tree, &PanRefactorChange::ticksChanged, this, [this] { followTicks(); });
    connect(tree, &PanRefactorChange::fileSelected, this, [this](FileChange* file, TextChange* change) { ShowFileChange(file, change); });
    connect(tree, &PanRefactorChange::itemOpened, this, [this](FileChange* file, TextChange* change) {
        // A file that the operation is yet to create cannot be opened in an editor, so the double
        // click only clears the text preview.
        if (!file || dynamic_cast<CreateFileChange*>(file)) {
            ShowFileChange(nullptr);
            return;
        }
        if (openInEditor)
            openInEditor(file->path, change ? change->startLine : 0, change ? change->startColumn : 0);
    });
    // Comes last because it reads the splitter, the actions and the slider, which must exist by
    // then.
    updateActions();
}

void PanRefactorPreview::keepTheToolbarWhole()
{
    // A toolbar short of room cuts its buttons' captions and hides the slider behind its
    // extension button: the pane keeps the room they need.
    toolbar->setMinimumWidth(toolbar->sizeHint().width());
}

bool PanRefactorPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The toolbar lays its buttons out anew (a new font, a button's new text): their room
    // is measured then.
    if (watched == toolbar && event->type() == QEvent::LayoutRequest)
        keepTheToolbarWhole();
    // The event is only observed here; the toolbar still gets it and does its layout.
    return QWidget::eventFilter(watched, event);
}

void PanRefactorPreview::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font or style changes the size hint, so the minimum width from before would be out of
    // date.
    if (toolbar && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        keepTheToolbarWhole();
}

PanRefactorPreview::~PanRefactorPreview()
{
    // The ruler is a child widget and is destroyed after this destructor has run, so it must not
    // reach back to the pane from then on.
    ruler->setPreviewHost(nullptr);
}

void PanRefactorPreview::updateActions()
{
    applyAction->setEnabled(canApply());
    cancelAction->setEnabled(hasOperation());
    // isHidden() tells only whether the splitter itself was hidden. isVisible() would also be
    // false while the whole pane is out of sight, and the zoom would be switched off for the wrong
    // reason.
    restoreZoomAction->setEnabled(!splitter->isHidden());
    zoom->setEnabled(!splitter->isHidden());
    emit stateChanged();
}

CScintillaCtrl* PanRefactorPreview::previewEditor()
{
    // Null while no file is shown, so callers do not act on the emptied text view.
    return shownFileChange ? text : nullptr;
}

void PanRefactorPreview::showText(bool shown)
{
    splitter->setVisible(shown);
    noPreviewLabel->setVisible(!shown);
}

void PanRefactorPreview::ShowOperation(std::unique_ptr<RefactorOperation> operation, int kind, bool grace)
{
    // The previous operation goes first, even when the new one is null; a null operation therefore
    // just leaves an empty pane that has asked to be shown.
    ClearPreview();
    emit showRequested();
    if (!operation)
        return;
    shownOperation = std::move(operation);
    // Apply passes this time to checkFilesUnchanged() to find out whether files have changed since
    // the preview.
    previewTime = QDateTime::currentSecsSinceEpoch();
    if (grace) {
        QThread::msleep(10);
        previewTime += 10;
    }
    stale = false;
    refactorLog(QStringLiteral("Refactoring: displaying changes..."));
    tree->Fill(buildPreviewTree(shownOperation->changeSet));
    // The computed lines are kept apart from the operation's list, because followTicks() builds
    // that list anew from them after each tick.
    computedErrors = shownOperation->errorMessages;
    showErrorLines(shownOperation->errorMessages);
    // Needs the filled tree, since the width is measured from its rows.
    giveTheTreeItsWidth();
    refactorLog(QStringLiteral("Refactoring: displaying changes completed"));
    shownKind = kind;
    updateActions();
}

void PanRefactorPreview::giveTheTreeItsWidth()
{
    // The change tree gets the width its rows need to show their paths whole, up to three
    // fifths of the pane; the preview keeps the rest.
    auto* panes = qobject_cast<QSplitter*>(tree->parentWidget());
    // Before the first layout there is no width to share out, so the sizes stay as they are.
    if (!panes || panes->width() <= 0)
        return;
    const int total = panes->width() - panes->handleWidth();
    tree->resizeColumnToContents(0);
    const int wanted = tree->columnWidth(0) + 2 * tree->frameWidth() + tree->verticalScrollBar()->sizeHint().width();
    // For example, 1000 wide with a handle of 5 leaves 995, so the tree gets at most 597 and the
    // preview 398.
    const int width = std::min(wanted, total * 3 / 5);
    // The tree is only ever widened here; a wider one, perhaps dragged by the user, is kept.
    if (width > panes->sizes().value(0))
        panes->setSizes({ width, total - width });
}

void PanRefactorPreview::showErrorLines(const QStringList& errors)
{
    errorList->clear();
    if (errors.isEmpty()) {
        errorList->hide();
        return;
    }
    auto* heading = new QListWidgetItem(PossibleErrorsText, errorList);
    // Without the selectable flag the heading cannot be picked like an error line.
    heading->setFlags(Qt::ItemIsEnabled);
    QFont bold = errorList->font();
    bold.setBold(true);
    heading->setFont(bold);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const QString& error : errors) {
        auto* line = new QListWidgetItem(warning, error, errorList);
        line->setToolTip(error);
    }
    // Room for a few lines; more scroll.
    const int rows = std::min(int(errors.size()) + 1, 6);
    // A row counts as one and a half font heights. Two errors and the heading at a height of 16
    // take 3 * 16 * 3 / 2 = 72 plus the frame; ten errors are held to six rows.
    errorList->setFixedHeight(rows * errorList->fontMetrics().height() * 3 / 2 + 2 * errorList->frameWidth());
    errorList->show();
}

namespace {

// Whether some of the set's changes would be applied and others not.
bool partlyTicked(const ChangeSet& changes)
{
    // Both flags are needed: all on or all off is no partial state, and an empty set gives false.
    // A text change counts as on only if its file is on too.
    bool on = false;
    bool off = false;
    for (const auto& file : changes.fileChanges)
        for (const auto& change : file->textChanges)
            (file->enabled && change->isSwitchedOn() ? on : off) = true;
    // File operations have no parent to agree with, so their own flag decides.
    for (const auto& operation : changes.fileOperations)
        (operation->enabled ? on : off) = true;
    return on && off;
}

} // namespace

void PanRefactorPreview::followTicks()
{
    if (!shownOperation)
        return;
    // Apply asks about the line as about the others.
    QStringList errors = computedErrors;
    if (partlyTicked(shownOperation->changeSet))
        errors << PartlyTickedText;
    // One click can send several tick signals. Stopping when the lines are the same avoids
    // rebuilding the list, which would lose its scroll position and selection.
    if (errors == shownOperation->errorMessages)
        return;
    // The lines are stored in the operation itself because that is what Apply hands to the undo
    // records.
    shownOperation->errorMessages = errors;
    showErrorLines(errors);
}

void PanRefactorPreview::ClearPreview()
{
    computedErrors.clear();
    // Emptied while the operation still exists, and without selection signals, so no handler
    // receives a pointer that is about to go.
    tree->clearItems();
    errorList->clear();
    errorList->hide();
    // Forgets the shown file and empties the text; this must come before the reset below destroys
    // the operation that the file belongs to.
    ShowFileChange(nullptr);
    shownOperation.reset();
    shownKind = 0;
    updateActions();
}

void PanRefactorPreview::ShowFileChange(FileChange* file, TextChange* change)
{
    // The same file again only moves the selection. Null always goes in, so that clearing resets
    // the text and the buttons even when nothing was shown.
    if (file != shownFileChange || !file) {
        shownFileChange = file;
        marks.clear();
        // Scintilla refuses changes to a read-only text, even from code, so the lock is lifted
        // while the text is replaced and both ways out set it again.
        text->SendMessage(Sci::SCI_SETREADONLY, 0);
        if (!file) {
            text->SendMessage(Sci::SCI_CLEARALL);
            text->SendMessage(Sci::SCI_SETREADONLY, 1);
            showText(false);
            ruler->update();
            updateActions();
            return;
        }
        // Loaded when the file is first shown; if there is still no document afterwards, the
        // preview shows an empty text.
        if (!file->getDocument())
            file->loadDocument();
        // The document holds UTF-8 for every encoding but ANSI, whose bytes are the settings'
        // code page: UTF-8 here.
        text->SendMessage(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
        const QByteArray bytes = file->getDocument() ? file->getDocument()->text() : QByteArray();
        text->SendMessage(Sci::SCI_SETTEXT, 0, bytes.constData());
        text->SendMessage(Sci::SCI_EMPTYUNDOBUFFER);
        text->DefineMarker(ChangedLineMarker, Sci::SC_MARK_BACKGROUND, 0, rgb(0, 0, 255));
        text->DefineMarker(DeletedLineMarker, Sci::SC_MARK_BACKGROUND, 0, rgb(255, 140, 0));
        // An alpha of 50 out of 255 makes the blue and orange lines a light tint that leaves the
        // text readable.
        text->SendMessage(Sci::SCI_MARKERSETALPHA, ChangedLineMarker, 50);
        text->SendMessage(Sci::SCI_MARKERSETALPHA, DeletedLineMarker, 50);
        text->SendMessage(Sci::SCI_INDICSETFORE, DeletionIndicator, 0);
        text->SendMessage(Sci::SCI_INDICSETSTYLE, DeletionIndicator, 9);
        text->SendMessage(Sci::SCI_SETMARGINWIDTHN, 1, 0);
        setZoom(zoom->value());
        // Needs the new text in the view, because Scintilla works out the lines from the positions
        // in it.
        markChanges(*file);
        text->SendMessage(Sci::SCI_SETREADONLY, 1);
        // Shown before updateActions(), which enables the zoom controls according to whether the
        // splitter is hidden.
        showText(true);
        ruler->update();
        updateActions();
    }
    selectChange(change);
}

void PanRefactorPreview::markChanges(FileChange& file)
{
    // In a new file all the text is new, so marks would tell nothing.
    if (dynamic_cast<CreateFileChange*>(&file))
        return;
    const QByteArray bytes = file.getDocument() ? file.getDocument()->text() : QByteArray();
    const auto lineOf = [this](int position) { return int(text->SendMessage(Sci::SCI_LINEFROMPOSITION, position)); };
    for (const auto& change : file.textChanges) {
        auto* deletion = dynamic_cast<DeleteChange*>(change.get());
        const int p = change->previewPosition;
        // Recorded before the exits below, so that changes without a highlight are in the list
        // too. A negative position means the change has no place in the preview text, and its
        // start line is used instead.
        marks.push_back({p >= 0 ? lineOf(p) : change->startLine, p, int(change->newText.size()), deletion != nullptr});
        if (p < 0)
            continue;
        // A change that belongs to a group gets just the line it starts on marked, not its whole
        // extent.
        if (change->group) {
            text->SendMessage(Sci::SCI_MARKERADD, lineOf(p), ChangedLineMarker);
            continue;
        }
        // A change that starts with a line break begins at the end of the line before, which must
        // stay unmarked. With "\r\nb;" inserted after "a;", p is 2 and skip is 2, so marking
        // starts at position 4, on the line of "b;".
        int skip = 0;
        if (p + 1 < bytes.size() && bytes.at(p) == '\r' && bytes.at(p + 1) == '\n')
            skip = 2;
        else if (p < bytes.size() && (bytes.at(p) == '\r' || bytes.at(p) == '\n'))
            skip = 1;
        int n = int(change->newText.size());
        // A deletion is measured by the text it removes, since that is what its marks cover.
        if (deletion) {
            n = int(deletion->oldText.size());
            text->MarkRange(p + skip, n);
        }
        int end = p + n;
        // A position just after a line break is on the next line, which the change does not touch.
        // For "x;\n" at 10, end goes from 13 back to 12 and stays on the line of "x;"; for "\r\n"
        // it goes back by two.
        if (skip == 0 && n > 0 && end <= bytes.size() && (bytes.at(end - 1) == '\n' || bytes.at(end - 1) == '\r'))
            end -= (end >= 2 && bytes.at(end - 2) == '\r' && bytes.at(end - 1) == '\n') ? 2 : 1;
        // The maximum keeps the range from ending before it starts, so an empty change still marks
        // the line it is on.
        for (int line = lineOf(p + skip); line <= lineOf(std::max(p + skip, end)); ++line)
            text->SendMessage(Sci::SCI_MARKERADD, line, deletion ? DeletedLineMarker : ChangedLineMarker);
    }
}

void PanRefactorPreview::selectChange(TextChange* change)
{
    if (!change || !shownFileChange)
        return;
    // Without a place in the preview text there is nothing to select, so the view goes to the line
    // where the change starts.
    if (change->previewPosition < 0) {
        text->SendMessage(Sci::SCI_GOTOLINE, change->startLine);
    } else {
        const int p = change->previewPosition;
        const int n = int(change->newText.size());
        // Going to the end and then the start scrolls towards both before the selection is made:
        // for 20 bytes at 100 the caret goes to 120, then 100, and 100 to 120 is selected. A
        // change with empty new text just gets the caret at its position.
        text->SendMessage(Sci::SCI_GOTOPOS, p + n);
        text->SendMessage(Sci::SCI_GOTOPOS, p);
        text->SendMessage(Sci::SCI_SETSEL, p, p + n);
    }
    text->SendMessage(Sci::SCI_ENSUREVISIBLE, change->startLine);
}

void PanRefactorPreview::setZoom(int sliderPosition)
{
    // The slider's range of 0 to 30 becomes -10 to 20, and position 10 is Scintilla's unscaled
    // size.
    text->SendMessage(Sci::SCI_SETZOOM, sliderPosition - 10);
}

void PanRefactorPreview::OnApplyRefactoring()
{
    if (!canApply())
        return;
    // Checked before any file is touched. On failure the preview stays on show for the user to
    // read, and previewClosed is not emitted.
    if (!checkFilesUnchanged(shownOperation->changeSet, previewTime, documents)) {
        stale = true;
        updateActions();
        prompts.message(StaleText);
        return;
    }
    // The pane lets go of the shown file first, so that it holds no pointer to it while the change
    // set is being applied.
    ShowFileChange(nullptr);
    ApplyReport report;
    const RefactorUndoList::ApplyResult result = undoRecords.apply(*shownOperation, shownKind, report);
    // The operation is destroyed here. The messages below need only the result and the report,
    // which are local, and they appear over a pane that is already empty.
    ClearPreview();
    // The branches exclude each other, so the user gets at most one message; the last one reports
    // single failures under any other result.
    if (result == RefactorUndoList::ApplyResult::NotPutBack)
        prompts.message(NotPutBackText + report.failures());
    else if (result == RefactorUndoList::ApplyResult::NotApplied || result == RefactorUndoList::ApplyResult::BackupFailed
             || result == RefactorUndoList::ApplyResult::RecordFailed)
        prompts.message(NotAppliedText + report.failures());
    else if (report.count(ApplyEvent::Failed) > 0)
        prompts.message(QStringLiteral("Some files could not be changed:\n\n") + report.failures());
    // Emitted whatever the result was, because the preview is gone in each case.
    emit previewClosed();
}

RefactorUndoList::UndoResult PanRefactorPreview::UndoLastRefactoring()
{
    refactorLog(QStringLiteral("Refactoring: undoing changes..."));
    ApplyReport report;
    const RefactorUndoList::UndoResult result = undoRecords.undoLast(report);
    refactorLog(QStringLiteral("Refactoring: undoing changes completed"));
    // Other results show no message here; the caller learns of them from the return value.
    if (result == RefactorUndoList::UndoResult::RestoreFailed)
        prompts.message(NotUndoneText + report.failures());
    else if (result == RefactorUndoList::UndoResult::NotPutBack)
        prompts.message(UndoNotPutBackText + report.failures());
    // Undoing does not touch an operation on show, but listeners must hear that the state has
    // changed.
    updateActions();
    return result;
}

// True means that the id belongs to this pane, even if Apply then declines to run; false lets the
// caller pass the command on.
bool PanRefactorPreview::OnCmdMsg(int id)
{
    switch (id) {
    case ID_APPLY:
        OnApplyRefactoring();
        return true;
    case ID_CANCEL:
        ClearPreview();
        emit previewClosed();
        return true;
    case ID_RESTORE_ZOOM:
        // Set directly as well, because the slider signals only a new value. If the text was
        // zoomed by other means while the slider stood at 8, setValue() alone would do nothing.
        text->SendMessage(Sci::SCI_SETZOOM, -2);
        zoom->setValue(DefaultSliderPosition);
        return true;
    default:
        return false;
    }
}

bool PanRefactorPreview::OnUpdateCmdUI(CmdUI& ui)
{
    // The conditions match those in updateActions(); a change to one must be made in the other, or
    // menu and toolbar will disagree.
    switch (ui.id) {
    case ID_APPLY:
        ui.Enable(canApply());
        return true;
    case ID_CANCEL:
        ui.Enable(hasOperation());
        return true;
    case ID_RESTORE_ZOOM:
    case ID_ZOOM:
        ui.Enable(!splitter->isHidden());
        return true;
    default:
        return false;
    }
}
