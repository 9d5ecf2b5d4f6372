/*
 * Builds the replace page on the shared search page and adds a replacement field that travels
 * through the options with the other settings. Replace works on the current selection of the
 * active view: depending on scope and options it either edits the view itself or lets the engine
 * replace, and mostly moves on to the next match. Replace All gives the engine its options and
 * search set, asks for confirmation for some scopes, and only then changes text. Both read the
 * controls first, because the branches that follow depend on the options.
 */
#include "editors/search/VemtoDlgReplace.h"

#include "editors/VemtoView.h"
#include "editors/search/SearchEditors.h"
#include "editors/search/SearchPageOwner.h"
#include "editors/search/SearchTxtUtil.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PromptService.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
TextSearchPage::Layout replaceLayout()
{
    TextSearchPage::Layout l;
    l.templateId = 36025;
    l.caption = QStringLiteral("Replace Text");
    l.helpTopic = QStringLiteral("ReplaceText.html");
    l.findLabel = 36068;
    l.findBox = 36072;
    l.lookInLabel = 36070;
    l.lookIn = 36064;
    l.browse = 36076;
    l.include = 36077;
    l.typesLabel = 36071;
    l.types = 36067;
    l.optionGroup = 36073;
    l.wholeWord = 36059;
    l.matchCase = 36060;
    l.regularExpression = 36053;
    l.directionGroup = 36061;
    l.backward = 36066;
    l.wrap = 36063;
    l.buttons[0] = 36055;
    l.buttons[1] = 36056;
    l.buttons[2] = 36057;
    l.findLabelText = QStringLiteral("Find &what:");
    l.includeText = QStringLiteral("&Include sub-directory");
    l.optionText = QStringLiteral("Option");
    l.matchCaseText = QStringLiteral("Match cas&e");
    l.regularExpressionText = QStringLiteral("Regular e&xpression");
    l.buttonTexts[0] = QStringLiteral("Find &Next");
    l.buttonTexts[1] = QStringLiteral("&Replace");
    l.buttonTexts[2] = QStringLiteral("Replace &All");
    return l;
}
} // namespace

VemtoDlgReplace::VemtoDlgReplace(SearchOptions& options, SearchTxtUtil& engine, SearchEditors& editors,
                                 SearchPageOwner& owner, QWidget* parent)
    : TextSearchPage(replaceLayout(), options, engine, editors, owner, parent)
{
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceLabel->setObjectName(QStringLiteral("36069"));
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("36058"));
    replaceLabel->setBuddy(m_replace);
    // The replacement takes row 1, which is why the scope rows start at 2 here and at 1 on the
    // find page.
    grid()->addWidget(replaceLabel, 1, 0);
    grid()->addWidget(m_replace, 1, 1, 1, 2);
    placeScopeRows(2);
    // Tab goes from the find text to the replacement, then on to Look in, as they stand.
    setTabOrder(m_findBox, m_replace);

    connect(m_buttons[0], &QPushButton::clicked, this, [this] { onFindNext(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { OnReplaceAll(); });
    // Removes the existing connections from Cancel to this page. It must come before the connect
    // below, which it would otherwise remove as well.
    disconnect(m_cancel, nullptr, this, nullptr);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_engine.resetState();
        closeHost();
    });
}

void VemtoDlgReplace::readControls()
{
    TextSearchPage::readControls();
    m_options.replaceText = m_replace->text();
}

void VemtoDlgReplace::loadControls()
{
    TextSearchPage::loadControls();
    m_replace->setText(m_options.replaceText);
}

void VemtoDlgReplace::onLookInChanged()
{
    TextSearchPage::onLookInChanged();
    // Unlike the find page, this depends on the scope alone and does not check that the directory
    // exists.
    m_include->setEnabled(m_options.scope == 8);
}

void VemtoDlgReplace::OnReplace()
{
    readControls();
    VemtoView* view = m_editors.activeView();
    if (!view) {
        PromptService::messageBox(QStringLiteral("No available document found"),
                                  PromptService::MB_OK | PromptService::MB_ICONINFORMATION);
        return;
    }
    // Scintilla positions count bytes, not characters, so the text is cut out of the byte array
    // before it is converted from UTF-8.
    const long start = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND);
    // With nothing selected there is nothing to replace, so the first press only finds a match and
    // a later one can replace it.
    if (start == end) {
        onFindNext();
        return;
    }
    m_options.tabWidth = CGlobalSetting::getInstance()->tabAndIndent.tabWidth;
    // Scope 5 leaves both the replacement and the move to the next match to this branch, so it
    // returns without calling onFindNext.
    if (m_options.scope == 5) {
        startSearch();
        m_engine.replaceNext();
        MoveDialogOffSelection();
        afterSearch();
        return;
    }
    // A pattern cannot be compared with the selected text as the plain case does: "a+" may match
    // "aaa" yet differs from it. The engine therefore gets the options and does the replacement.
    if (m_options.regularExpression) {
        m_engine.setOptions(m_options);
        m_engine.replaceNext();
        onFindNext();
        return;
    }
    // Only a selection that is the find text is replaced; anything else finds the next one.
    const QString selected = QString::fromUtf8(view->GetText().mid(start, end - start));
    const Qt::CaseSensitivity sensitivity = m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (selected.compare(m_options.findText, sensitivity) == 0) {
        const QByteArray replacement = m_options.replaceText.toUtf8();
        view->SendMessage(QsciScintillaBase::SCI_REPLACESEL, 0, replacement.constData());
        // Leaves an empty selection right after the inserted text, measured in UTF-8 bytes. If
        // "foo" at 10 to 13 becomes "barbaz", both ends are set to 16; a replacement of "é" would
        // count as two bytes.
        view->SendMessage(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start + replacement.size()),
                          start + replacement.size());
    }
    onFindNext();
}

void VemtoDlgReplace::OnReplaceAll()
{
    readControls();
    m_options.tabWidth = CGlobalSetting::getInstance()->tabAndIndent.tabWidth;
    m_engine.setOptions(m_options);
    CollectSearchSet(m_engine);
    if (m_options.scope == 0 || m_options.scope == 1) {
        // Both texts go into one arg call, so a find text that itself contains "%2" is shown as
        // typed. Two chained calls would put the replacement into it.
        const QString text = QStringLiteral("Warning: Replace All on all closed files is not undoable.\nReplace all '%1' by '%2'? ")
                                 .arg(m_options.findText, m_options.replaceText);
        const int answer = PromptService::messageBox(
            text, PromptService::MB_ICONWARNING,
            {{PromptService::IDYES, QStringLiteral("Replace all")}, {PromptService::IDNO, QStringLiteral("Cancel")}});
        // Declining leaves the documents and the owner's last find options untouched, but the
        // engine already holds the new options and set.
        if (answer != PromptService::IDYES)
            return;
    }
    m_owner.setLastFindOptions(m_options);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // This call blocks until the replacing is done, so the wait cursor covers just this step and
    // is gone before the dialog moves.
    m_engine.replaceAll(QString(), false);
    QApplication::restoreOverrideCursor();
    MoveDialogOffSelection();
    afterSearch();
}

void VemtoDlgReplace::OnFindAll()
{
    // Runs in the same order as the other searches, with closing the host left to the end, after
    // afterSearch.
    startSearch();
    m_engine.findInFiles();
    afterSearch();
    closeHost();
}
