/*
 * Keeps "Indent Width" in step with "Insert Space instead of Tab" while the page is edited, and on
 * applying tells the program which work the changed items call for. Items outside ViewItems cause
 * none.
 */
#include "options/DlgOptionsEditor.h"

#include "options/OptionsEffects.h"
#include "shell/kit/PropertyGrid.h"

namespace {
const QString InsertSpace = QStringLiteral("Insert Space instead of Tab");
const QString IndentWidth = QStringLiteral("Indent Width");
// Items whose change the open views must take; the first two also need a re-parse.
const char* const ViewItems[] = {"Tab Width", "Indent Width", "Insert Space instead of Tab", "Smart Backspace", "Smart Indent",
                                 "Smart Home", "Current Highlighter", "Smart End", "Smart Copy and Cut", "Smart Quote",
                                 "Including Tab and Space", "Auto-Conversion", "Selection Filling to End-of-Line",
                                 "Search Input Word Under Cursor", "Auto Indentation"};
} // namespace

DlgOptionsEditor::DlgOptionsEditor(QDialog* owner, OptionsEffects& effects)
    : DlgOptionsGridPage(8, QStringLiteral("Editor"), QStringLiteral("OptionEditor.html"), owner, effects)
{
    // Sets the state for the loaded values, since the signal below reports later changes only.
    FollowInsertSpace();
    connect(grid(), &PropertyGrid::itemValueChanged, this, &DlgOptionsEditor::OnGridNotify);
}

void DlgOptionsEditor::FollowInsertSpace()
{
    grid()->setItemReadOnly(IndentWidth, grid()->number(InsertSpace) != 0);
}

void DlgOptionsEditor::OnGridNotify(const QString& caption)
{
    if (caption == InsertSpace)
        FollowInsertSpace();
}

void DlgOptionsEditor::OnApplied(const QSet<QString>& changed)
{
    const bool reparse = changed.contains(QStringLiteral("Tab Width")) || changed.contains(IndentWidth);
    bool views = false;
    for (const char* item : ViewItems)
        views = views || changed.contains(QString::fromLatin1(item));
    // Both re-parse items are also in ViewItems, so this return cannot skip a re-parse. A changed
    // "Smart Home" only updates the views; a changed "Tab Width" also parses the sources again.
    if (!views)
        return;
    effects().applyEditorSettings();
    if (reparse)
        effects().reparseAllSources();
}
