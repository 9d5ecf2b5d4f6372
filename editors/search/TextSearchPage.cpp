/*
 * Builds a search page from a Layout of ids and texts, and moves its state between the controls,
 * the search options and the engine. pageShown takes the find text and scope from the host dialog
 * and pageHidden hands them back. A search goes through startSearch: readControls fills m_options,
 * the engine receives them, and CollectSearchSet fills its set; afterSearch then records what was
 * searched. The scope is a number in m_options.scope, stored as item data in "Look in", with 8
 * standing for a path that was typed or browsed to.
 */
#include "editors/search/TextSearchPage.h"

#include "editors/VemtoView.h"
#include "editors/search/SearchEditors.h"
#include "editors/search/SearchPageOwner.h"
#include "editors/search/SearchTxtUtil.h"
#include "foundation/FileUtils.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PromptService.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QString idName(int id)
{
    return QString::number(id);
}

// Gives the widget its numeric id as object name, so id 40 becomes "40", and returns it with its
// own type so that creating, naming and assigning fit in one expression.
template <class Widget>
Widget* named(Widget* widget, int id)
{
    widget->setObjectName(idName(id));
    return widget;
}

// The index is the scope number, so the order must stay: scope 2 is "Current Method", scope 5
// "Current Selection". pageShown looks these texts up in "Look in".
const char* const ScopeTexts[] = {"Current Workspace", "Current Project", "Current Method",
                                  "Opened Documents",  "Current Document", "Current Selection"};

} // namespace

TextSearchPage::TextSearchPage(const Layout& layout, SearchOptions& options, SearchTxtUtil& engine, SearchEditors& editors,
                               SearchPageOwner& owner, QWidget* parent)
    : VemtoDialog(layout.templateId, parent), m_options(options), m_engine(engine), m_editors(editors), m_owner(owner)
{
    // A dialog is a window of its own by default; this flag makes the page an ordinary child that
    // sits inside its parent.
    setWindowFlags(Qt::Widget);
    setWindowTitle(layout.caption);
    setHelpTopic(layout.helpTopic);
    m_grid = new QGridLayout;
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addLayout(m_grid);
    outer->addLayout(left, 1);

    m_findBox = named(new QComboBox(this), layout.findBox);
    m_findBox->setEditable(true);
    m_findBox->setInsertPolicy(QComboBox::NoInsert);
    auto* findLabel = named(new QLabel(layout.findLabelText, this), layout.findLabel);
    findLabel->setBuddy(m_findBox); // the label's '&' key leads to the box
    m_grid->addWidget(findLabel, 0, 0);
    m_grid->addWidget(m_findBox, 0, 1, 1, 2);

    // The scope widgets are only created here; placeScopeRows puts them into the grid.
    m_lookIn = named(new QComboBox(this), layout.lookIn);
    m_lookIn->setEditable(true);
    m_lookIn->setInsertPolicy(QComboBox::NoInsert);
    m_browse = named(new QPushButton(QStringLiteral("..."), this), layout.browse);
    m_browse->setAutoDefault(false);
    m_include = named(new QCheckBox(layout.includeText, this), layout.include);
    m_types = named(new QComboBox(this), layout.types);
    m_types->setEditable(true);
    m_types->setInsertPolicy(QComboBox::NoInsert);
    m_lookInLabel = named(new QLabel(QStringLiteral("&Look in:"), this), layout.lookInLabel);
    m_lookInLabel->setBuddy(m_lookIn);
    m_typesLabel = named(new QLabel(QStringLiteral("File &Types"), this), layout.typesLabel);
    m_typesLabel->setBuddy(m_types);
    m_grid->setColumnStretch(1, 1);

    m_optionGroup = named(new QGroupBox(layout.optionText, this), layout.optionGroup);
    auto* optionLayout = new QVBoxLayout(m_optionGroup);
    m_wholeWord = named(new QCheckBox(QStringLiteral("Match w&hole word only"), m_optionGroup), layout.wholeWord);
    m_matchCase = named(new QCheckBox(layout.matchCaseText, m_optionGroup), layout.matchCase);
    m_regularExpression = named(new QCheckBox(layout.regularExpressionText, m_optionGroup), layout.regularExpression);
    optionLayout->addWidget(m_wholeWord);
    optionLayout->addWidget(m_matchCase);
    optionLayout->addWidget(m_regularExpression);
    auto* direction = named(new QGroupBox(QStringLiteral("&Direction"), this), layout.directionGroup);
    auto* directionLayout = new QVBoxLayout(direction);
    m_backward = named(new QCheckBox(QStringLiteral("Search &backward"), direction), layout.backward);
    m_wrap = named(new QCheckBox(QStringLiteral("&Wrap at the end of file"), direction), layout.wrap);
    directionLayout->addWidget(m_backward);
    directionLayout->addWidget(m_wrap);
    directionLayout->addStretch();
    auto* groups = new QHBoxLayout;
    groups->addWidget(m_optionGroup);
    groups->addWidget(direction);
    left->addLayout(groups);
    left->addStretch();

    auto* right = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = named(new QPushButton(layout.buttonTexts[i], this), layout.buttons[i]);
        // With autoDefault on, a focused push button would take over Return from the page's
        // default button.
        m_buttons[i]->setAutoDefault(false);
        right->addWidget(m_buttons[i]);
    }
    m_cancel = named(new QPushButton(QStringLiteral("&Cancel"), this), 2);
    m_cancel->setAutoDefault(false);
    right->addWidget(m_cancel);
    right->addStretch();
    outer->addLayout(right);
    SetDefaultButton(this, m_buttons[0]);

    // Both stay off until a scope is known: onLookInChanged and commitLookIn switch them on where
    // they apply.
    m_include->setEnabled(false);
    m_types->setEnabled(false);
    connect(m_findBox, &QComboBox::editTextChanged, this, [this] { onFindTextEdited(); });
    // Return in "Find what" runs the default button: the box keeps the key from the page.
    if (m_findBox->lineEdit())
        connect(m_findBox->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            if (m_buttons[0]->isEnabled())
                m_buttons[0]->click();
        });
    connect(m_lookIn, &QComboBox::activated, this, [this] { onLookInChanged(); });
    // editingFinished fires on Return and also when the box loses focus, so a typed path is
    // committed before another control is used.
    if (m_lookIn->lineEdit())
        connect(m_lookIn->lineEdit(), &QLineEdit::editingFinished, this, [this] { commitLookIn(); });
    // clicked, unlike toggled, does not fire on setChecked, so loadControls can set the box
    // without coming back into onRegularExpression.
    connect(m_regularExpression, &QCheckBox::clicked, this, [this] { onRegularExpression(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { onBrowse(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeHost(); });
}

VemtoDlgFindBase* TextSearchPage::host() const
{
    // Walks the whole parent chain, since the page need not be a direct child of the dialog. Null
    // when no such dialog is above it, which callers must check.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* found = qobject_cast<VemtoDlgFindBase*>(w))
            return found;
    return nullptr;
}

void TextSearchPage::closeHost()
{
    // Hidden, not closed or deleted, so the page and its controls keep their state for the next
    // showing.
    if (VemtoDlgFindBase* dialog = host())
        dialog->hide();
}

void TextSearchPage::readControls()
{
    m_options.findText = m_findBox->currentText();
    const int item = m_lookIn->findText(m_lookIn->currentText(), Qt::MatchExactly);
    m_options.folder = m_lookIn->currentText();
    // Text that matches no item, such as a path not yet committed, leaves the scope as it was;
    // only the folder follows the box.
    if (item >= 0 && m_lookIn->itemData(item).isValid())
        m_options.scope = m_lookIn->itemData(item).toInt();
    m_options.includeSubfolders = m_include->isChecked() ? 1 : 0;
    m_options.fileMasks = m_types->currentText();
    m_options.wholeWord = m_wholeWord->isChecked() ? 1 : 0;
    m_options.matchCase = m_matchCase->isChecked() ? 1 : 0;
    m_options.regularExpression = m_regularExpression->isChecked() ? 1 : 0;
    m_options.searchBackward = m_backward->isChecked() ? 1 : 0;
    m_options.wrapAround = m_wrap->isChecked() ? 1 : 0;
}

void TextSearchPage::loadControls()
{
    m_findBox->setEditText(m_options.findText);
    m_include->setChecked(m_options.includeSubfolders != 0);
    // One trailing ';' is dropped for display: "*.cpp;*.h;" shows as "*.cpp;*.h".
    m_types->setEditText(m_options.fileMasks.endsWith(QLatin1Char(';')) ? m_options.fileMasks.chopped(1) : m_options.fileMasks);
    m_wholeWord->setChecked(m_options.wholeWord != 0);
    m_matchCase->setChecked(m_options.matchCase != 0);
    m_regularExpression->setChecked(m_options.regularExpression != 0);
    m_wholeWord->setEnabled(m_options.regularExpression == 0);
    m_backward->setChecked(m_options.searchBackward != 0);
    m_wrap->setChecked(m_options.wrapAround != 0);
}

void TextSearchPage::onFindTextEdited()
{
    // Blanks count as text here: a single space enables the buttons, an empty box disables all
    // three.
    const bool any = !m_findBox->currentText().isEmpty();
    for (QPushButton* b : m_buttons)
        b->setEnabled(any);
}

void TextSearchPage::onLookInChanged()
{
    const int item = m_lookIn->currentIndex();
    if (item >= 0 && m_lookIn->itemData(item).isValid())
        m_options.scope = m_lookIn->itemData(item).toInt();
    const int scope = m_options.scope;
    // File types make no sense inside a single method, document or selection (scopes 2, 4 and 5).
    m_types->setEnabled(scope != 2 && scope != 4 && scope != 5);
}

void TextSearchPage::onRegularExpression()
{
    // Reads every control first, because loadControls writes them all back and would otherwise
    // drop edits not yet in m_options. Whole word is cleared in between, as it cannot be combined
    // with a regular expression.
    readControls();
    if (m_options.regularExpression)
        m_options.wholeWord = 0;
    loadControls();
}

void TextSearchPage::onBrowse()
{
    QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Climbs to the nearest folder that exists, so the chooser never starts in a missing one.
    while (!start.isEmpty() && !QFileInfo(start).isDir())
        start = QFileInfo(start).path();
    const QString chosen = PromptService::chooseFolder(QStringLiteral("Select Scope"), start, true);
    if (chosen.isEmpty())
        return;
    m_lookIn->setEditText(chosen);
    m_types->setEnabled(true);
    commitLookIn();
}

// Turns the text of "Look in" into a scope. A named scope is selected and handled by
// onLookInChanged; a path must exist, is added to the list if new, and sets scope 8 with the path
// as folder. A missing path shows a message and leaves the options untouched.
void TextSearchPage::commitLookIn()
{
    const QString text = m_lookIn->currentText().trimmed();
    const int item = m_lookIn->findText(text, Qt::MatchExactly);
    const int selection = m_lookIn->findText(QStringLiteral("Current Selection"), Qt::MatchExactly);
    // Paths are appended after the named scopes, so the row tells them apart: with "Current
    // Selection" in row 5, row 6 is a path. Without that item, selection is -1 and each match
    // counts as a path.
    const bool pathItem = item >= 0 && (m_options.scope == 8 || item > selection);
    if (item >= 0 && !pathItem) {
        m_lookIn->setCurrentIndex(item);
        // setCurrentIndex does not emit activated, so the scope has to be taken over by hand.
        onLookInChanged();
        return;
    }
    if (!text.isEmpty() && !FileExists(text)) {
        PromptService::messageBox(QStringLiteral("Searching Scope not exist."), PromptService::MB_OK);
        return;
    }
    if (item < 0 && !text.isEmpty()) {
        m_lookIn->addItem(text, 8);
        m_lookIn->setCurrentIndex(m_lookIn->count() - 1);
    } else if (item >= 0) {
        m_lookIn->setCurrentIndex(item);
    }
    // Subfolders apply only to a folder. For a single file the include box is switched off, while
    // the types box keeps its state.
    const bool folder = QFileInfo(text).isDir();
    m_include->setEnabled(folder);
    m_types->setEnabled(folder || m_types->isEnabled());
    m_options.scope = 8;
    m_options.folder = text;
}

// Puts the text at the head of two lists: the engine's history and this page's own box. Each is
// cut to HistoryLimit, so a new 17th text pushes out the oldest.
void TextSearchPage::AddToHistory(const QString& text)
{
    if (text.isEmpty())
        return;
    QStringList& history = m_engine.findHistory();
    history.removeAll(text);
    history.prepend(text);
    while (history.size() > SearchTxtUtil::HistoryLimit)
        history.removeLast();
    // Changing the rows also changes the edit text; blocking the signals keeps onFindTextEdited
    // from running on the states in between.
    const QSignalBlocker quiet(m_findBox);
    // Runs from the last row up, so that removing a row does not shift those still to be checked.
    for (int i = m_findBox->count() - 1; i >= 0; --i)
        if (m_findBox->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            m_findBox->removeItem(i);
    m_findBox->insertItem(0, text);
    while (m_findBox->count() > SearchTxtUtil::HistoryLimit)
        m_findBox->removeItem(m_findBox->count() - 1);
    m_findBox->setCurrentIndex(0);
}

void TextSearchPage::afterSearch()
{
    AddToHistory(m_options.findText);
    const QString look = m_lookIn->currentText().trimmed();
    if (!look.isEmpty() && m_lookIn->findText(look, Qt::MatchExactly) < 0)
        m_lookIn->addItem(look, 8);
}

void TextSearchPage::startSearch()
{
    readControls();
    // The page has no control for the tab width, so it is fetched afresh for each search, and
    // before setOptions passes the options on.
    m_options.tabWidth = CGlobalSetting::getInstance()->tabAndIndent.tabWidth;
    m_engine.setOptions(m_options);
    // The set is collected after the engine has the options and before any search runs on it.
    CollectSearchSet(m_engine);
    m_owner.setLastFindOptions(m_options);
}

void TextSearchPage::onFindNext()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    startSearch();
    // The wait cursor covers only the collecting; it is restored before findNext.
    QApplication::restoreOverrideCursor();
    m_engine.findNext();
    m_buttons[0]->setFocus();
    MoveDialogOffSelection();
    afterSearch();
}

// Moves the dialog sideways when it covers either end of the selection. With a width of 400 on a
// 1000 wide screen, a selection ending at x 300 puts it at 310. One running from 650 to 700 would
// give 710 + 400 = 1110, too wide, so it goes left of the start, to 650 - 10 - 400 = 240.
void TextSearchPage::MoveDialogOffSelection()
{
    VemtoDlgFindBase* dialog = host();
    VemtoView* view = m_editors.activeView();
    if (!dialog || !view || !dialog->isVisible())
        return;
    const auto point = [view](long position) {
        const long x = view->SendMessage(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position);
        const long y = view->SendMessage(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position);
        // Scintilla gives points relative to its viewport, while the dialog's frame is in screen
        // coordinates.
        return view->viewport()->mapToGlobal(QPoint(int(x), int(y)));
    };
    const QPoint start = point(view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART));
    const QPoint end = point(view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND));
    const QRect frame = dialog->frameGeometry();
    if (!frame.contains(start) && !frame.contains(end))
        return;
    int left = end.x() + 10;
    const int screenWidth = dialog->screen() ? dialog->screen()->geometry().width() : 1024;
    if (left + frame.width() > screenWidth)
        left = start.x() - 10 - frame.width();
    dialog->move(left, frame.top());
}

void TextSearchPage::pageShown()
{
    VemtoDlgFindBase* dialog = host();
    m_engine.resetState();
    if (dialog) {
        // Nothing handed over: the page keeps the text it had.
        if (const QString handed = dialog->GetSearchText(); !handed.isEmpty())
            m_options.findText = handed;
        // Emptied once taken, because pageHidden stores its text only while the dialog holds none.
        dialog->SetSearchText(QString());
        m_options.scope = dialog->lastScope();
    }
    loadControls();
    m_findBox->setFocus();
    m_engine.resetState();
    if (VemtoView* view = m_editors.activeView()) {
        const long a = view->SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART));
        const long b = view->SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND));
        // A selection over several lines, say 10 to 12, overrides the scope taken from the dialog;
        // one within a single line does not.
        if (a != b)
            m_options.scope = 5;
    }
    int item = -1;
    if (m_options.scope >= 0 && m_options.scope <= 5)
        item = m_lookIn->findText(QLatin1String(ScopeTexts[m_options.scope]), Qt::MatchStartsWith);
    else if (m_options.scope == 8 && !m_options.folder.trimmed().isEmpty())
        item = m_lookIn->findText(m_options.folder, Qt::MatchStartsWith);
    // With no matching item this is -1, which clears the box; onLookInChanged then keeps the scope
    // as it is.
    m_lookIn->setCurrentIndex(item);
    // Called directly, since setting an unchanged text or a new index from code emits neither
    // editTextChanged nor activated.
    onFindTextEdited();
    onLookInChanged();
}

void TextSearchPage::pageHidden()
{
    VemtoDlgFindBase* dialog = host();
    if (!dialog)
        return;
    if (!m_options.findText.isEmpty() && dialog->GetSearchText().isEmpty())
        dialog->SetSearchText(m_options.findText);
    // Stored even when no text is handed over, so the next page shown starts with this scope.
    dialog->setLastScope(m_options.scope);
}

// Takes three grid rows from the given one: row 1 fills 1 to 3. Row 0 already holds the find box,
// so the caller must start below it.
void TextSearchPage::placeScopeRows(int row)
{
    m_grid->addWidget(m_lookInLabel, row, 0);
    m_grid->addWidget(m_lookIn, row, 1);
    m_grid->addWidget(m_browse, row, 2);
    m_grid->addWidget(m_include, row + 1, 1, 1, 2);
    m_grid->addWidget(m_typesLabel, row + 2, 0);
    m_grid->addWidget(m_types, row + 2, 1, 1, 2);
}
