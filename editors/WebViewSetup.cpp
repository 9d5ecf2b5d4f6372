/*
 * Sends a web view's edit control its fold, style and keyword settings, picks the text styles to
 * apply, and adds one entry to a context menu. The functions keep no state: each works straight on
 * the control or menu passed in. TextStyles alone has a lifetime, and it must outlive any use of
 * the reference its get() returns, since it may own the styles behind it.
 */
#include "editors/WebViewSetup.h"

#include "editcontrol/CScintillaCtrl.h"
#include "editcontrol/EditControlIds.h"
#include "editors/LanguageStyles.h"
#include "project/CGlobalSetting.h"
#include "project/EditorTextStyles.h"
#include "resources/ResourceIds.h"
#include "shell/kit/StringTable.h"

#include <QAction>
#include <QMenu>

namespace WebViewSetup {

using Sci = QsciScintillaBase;

void setFoldLabelling(CScintillaCtrl& control, std::initializer_list<std::pair<const char*, const char*>> properties,
                      std::initializer_list<std::pair<int, const char*>> labels)
{
    control.SendMessage(Sci::SCI_SETFOLDFLAGS, 0ul);
    control.SendMessage(EditMsg::SCI_SETFOLDLABELMODE, 1ul);
    for (const auto& [name, value] : properties)
        control.SendMessage(Sci::SCI_SETPROPERTY, reinterpret_cast<unsigned long>(name), value);
    for (const auto& [kind, text] : labels)
        control.SendMessage(EditMsg::SCI_SETFOLDLABELTEXT, static_cast<unsigned long>(kind), text);
}

void applyDefaultStyle(CScintillaCtrl& control, const EditorTextStylesInDocuments& all, std::initializer_list<std::pair<int, int>> ranges)
{
    // Without a first style there is nothing to apply, and at(0).at(0) below relies on this check.
    if (all.at(0).size() == 0)
        return;
    // Both ends of a range count: the pair (0, 3) sets styles 0, 1, 2 and 3.
    for (const auto& [first, last] : ranges)
        for (int style = first; style <= last; ++style)
            LanguageStyles::ApplyTextStyle(control, style, *all.at(0).at(0), all);
}

void setKeywords(CScintillaCtrl& control, int set, const QByteArray& words)
{
    // The editor runs in UTF-8, the keyword lists' own encoding.
    control.SendMessage(Sci::SCI_SETKEYWORDS, static_cast<unsigned long>(set), words.constData());
}

TextStyles::TextStyles()
{
    if (CGlobalSetting::hasInstance()) {
        m_styles = &CGlobalSetting::getInstance()->textStyles;
        return;
    }
    // Only this branch allocates, so m_defaults stays null when the styles belong to the settings,
    // and the destructor then deletes nothing.
    m_defaults = new EditorTextStylesInDocuments;
    m_defaults->setDefaults();
    m_styles = m_defaults;
}

TextStyles::~TextStyles()
{
    delete m_defaults;
}

void addGoToDefinition(QMenu* menu)
{
    menu->addSeparator();
    menu->addAction(LoadResourceString(OutlineStrings::GoToDefinition))->setData(JavaEditorIds::ID_GOTO_DEFINITION);
}

} // namespace WebViewSetup
