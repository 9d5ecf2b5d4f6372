/*
 * Builds the find page on top of the shared search page: a table of control ids and captions goes
 * to the base constructor, then the string-literal row is added and the buttons are wired.
 * Settings move from the controls into the shared options through readControls and back through
 * loadControls, while the quote choice is written as soon as it changes. Mark All and Find All
 * refresh the scope state first, then start the search, run the engine and finish with
 * afterSearch.
 */
#include "editors/search/VemtoDlgFindText.h"

#include "editors/search/SearchPageOwner.h"
#include "editors/search/SearchTxtUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
TextSearchPage::Layout findLayout()
{
    TextSearchPage::Layout l;
    l.templateId = 36026;
    l.caption = QStringLiteral("Find Text");
    l.helpTopic = QStringLiteral("FindText.html");
    l.findLabel = 36035;
    l.findBox = 36050;
    l.lookInLabel = 36036;
    l.lookIn = 36037;
    l.browse = 36074;
    l.include = 36075;
    l.typesLabel = 36051;
    l.types = 36052;
    l.optionGroup = 36049;
    l.wholeWord = 36044;
    l.matchCase = 36045;
    l.regularExpression = 36046;
    l.directionGroup = 36043;
    l.backward = 36041;
    l.wrap = 36042;
    // The slot numbers must agree with the constructor's connections and with the code that
    // enables Mark All through slot 1.
    l.buttons[0] = 36038;
    l.buttons[1] = 36039;
    l.buttons[2] = 36040;
    l.findLabelText = QStringLiteral("Find wh&at:");
    l.includeText = QStringLiteral("Incl&ude sub-directory");
    l.optionText = QStringLiteral("&Option");
    l.matchCaseText = QStringLiteral("Match &case");
    l.regularExpressionText = QStringLiteral("&Regular expression");
    l.buttonTexts[0] = QStringLiteral("Find &Next");
    l.buttonTexts[1] = QStringLiteral("&Mark All");
    l.buttonTexts[2] = QStringLiteral("Find &All");
    return l;
}
} // namespace

VemtoDlgFindText::VemtoDlgFindText(SearchOptions& options, SearchTxtUtil& engine, SearchEditors& editors,
                                   SearchPageOwner& owner, QWidget* parent)
    : TextSearchPage(findLayout(), options, engine, editors, owner, parent)
{
    placeScopeRows(1);

    auto* literal = new QHBoxLayout;
    m_stringOnly = new QCheckBox(QStringLiteral("&String only"), m_optionGroup);
    m_stringOnly->setObjectName(QStringLiteral("36047"));
    m_quotes = new QComboBox(m_optionGroup);
    m_quotes->setObjectName(QStringLiteral("36048"));
    m_quotes->addItem(QStringLiteral(" '"));
    m_quotes->addItem(QStringLiteral(" \""));
    m_quotes->setCurrentIndex(1);
    literal->addWidget(m_stringOnly);
    literal->addWidget(m_quotes);
    // The cast is unchecked, so the option group has to keep a box layout.
    static_cast<QBoxLayout*>(m_optionGroup->layout())->addLayout(literal);
    // Tab reaches them after the other options, before the direction.
    setTabOrder(m_regularExpression, m_stringOnly);
    setTabOrder(m_stringOnly, m_quotes);

    // clicked fires for user action but not for setChecked, so code that sets the box must call
    // onStringOnly itself, as loadControls does.
    connect(m_stringOnly, &QCheckBox::clicked, this, [this] { onStringOnly(); });
    // Connected after the initial index is set, so choosing that default does not overwrite
    // singleQuotes. Entry 0 stores 1 and entry 1 stores 0, the reverse of the mapping in
    // loadControls.
    connect(m_quotes, &QComboBox::currentIndexChanged, this, [this] {
        m_options.singleQuotes = m_quotes->currentText().compare(QLatin1String(" '"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    });
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { onFindNext(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { OnMarkAll(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { OnFindAll(); });
    onStringOnly();
}

void VemtoDlgFindText::readControls()
{
    TextSearchPage::readControls();
    m_options.inStringLiterals = m_stringOnly->isChecked() ? 1 : 0;
}

void VemtoDlgFindText::loadControls()
{
    TextSearchPage::loadControls();
    m_stringOnly->setChecked(m_options.inStringLiterals != 0);
    m_quotes->setCurrentIndex(m_options.singleQuotes ? 0 : 1);
    onStringOnly();
}

void VemtoDlgFindText::onStringOnly()
{
    // The quote list and the regular expression box are never enabled together by this method.
    m_quotes->setEnabled(m_stringOnly->isChecked());
    m_regularExpression->setEnabled(!m_stringOnly->isChecked());
}

void VemtoDlgFindText::onLookInChanged()
{
    TextSearchPage::onLookInChanged();
    const int scope = m_options.scope;
    // The scope is read after the base has run. With scope 4 and "foo" typed the button is
    // enabled; with scope 8, or an empty find box, it is not.
    m_buttons[1]->setEnabled(scope == 4 && !m_findBox->currentText().isEmpty());
    // Sub-directories need scope 8 and a path that exists as a directory; surrounding blanks are
    // ignored.
    m_include->setEnabled(scope == 8 && QFileInfo(m_lookIn->currentText().trimmed()).isDir());
}

void VemtoDlgFindText::commitLookIn()
{
    TextSearchPage::commitLookIn();
    m_buttons[1]->setEnabled(m_options.scope == 4 && !m_findBox->currentText().isEmpty());
}

void VemtoDlgFindText::pageHidden()
{
    // The controls are read before the base does its part, so it works with the page's latest
    // values.
    readControls();
    m_engine.setSearchRan(false);
    TextSearchPage::pageHidden();
}

void VemtoDlgFindText::OnMarkAll()
{
    onLookInChanged();
    startSearch();
    m_engine.markAll();
    afterSearch();
}

void VemtoDlgFindText::OnFindAll()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    onLookInChanged();
    startSearch();
    m_engine.findInFiles();
    // Each override cursor is stacked by Qt, so it needs its own restore, done here before the
    // dialog closes.
    QApplication::restoreOverrideCursor();
    afterSearch();
    closeHost();
}
