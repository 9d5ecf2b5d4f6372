/*
 * Edits the keywords and comment keywords of one language as plain text. The constructor fills the
 * two fields from the global text styles, and edits stay in the fields until SaveOptions. That
 * first stores them in the global styles and has the keywords reloaded, then writes them as
 * attributes into the "document" elements already present under "options". The syntax page creates
 * those elements, so it has to be saved before this page.
 */
#include "options/DlgOptionsEditorKeyword.h"

#include "options/OptionsEffects.h"
#include "project/CGlobalSetting.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <tinyxml.h>

namespace {

// Turns a language key into its index in the text styles; an unknown key gives 0.
int languageIndex(const QString& language)
{
    int index = 0;
    return LookupDocumentLanguage(language.toUtf8(), index) ? index : 0;
}

} // namespace

// For a shared page the language argument is ignored and "generic" is used as the key.
DlgOptionsEditorKeyword::DlgOptionsEditorKeyword(const QString& caption, const QString& language, bool shared, QDialog* owner,
                                                 OptionsEffects& effects)
    : DlgOptionsBase(OptionPageTemplate::Keyword, owner, effects), m_language(shared ? QStringLiteral("generic") : language),
      m_shared(shared)
{
    SetCaption(caption);
    SetClientSize(400, 200);
    setHelpTopic(shared ? QStringLiteral("OptionKeyword.html") : QStringLiteral("OptionJava.html"));
    auto* label = new QLabel(shared ? QStringLiteral("Shared Keywords") : QStringLiteral("Keywords"), this);
    label->setObjectName(QStringLiteral("1144"));
    AddAnchoredControlDlu(label, 4, 4, 100, 14, 3);
    m_keywords = new QPlainTextEdit(this);
    m_keywords->setObjectName(QStringLiteral("1146"));
    AddAnchoredControlDlu(m_keywords, 4, 18, 292, 50, AnchorLeft | AnchorTop | AnchorRight);
    auto* commentLabel = new QLabel(shared ? QStringLiteral("Shared Comment Keywords") : QStringLiteral("Comment Keywords"), this);
    commentLabel->setObjectName(QStringLiteral("1145"));
    AddAnchoredControlDlu(commentLabel, 4, 74, 100, 14, 3);
    m_commentKeywords = new QPlainTextEdit(this);
    m_commentKeywords->setObjectName(QStringLiteral("1147"));
    AddAnchoredControlDlu(m_commentKeywords, 4, 88, 292, 50, 15);
    const EditorTextStylesInDocuments& styles = CGlobalSetting::getInstance()->textStyles;
    const int index = languageIndex(m_language);
    m_keywords->setPlainText(QString::fromUtf8(styles.getKeywords(index)));
    m_commentKeywords->setPlainText(QString::fromUtf8(styles.getCommentKeywords(index)));
}

// The settings are updated before the reload is requested, so that the reload can find the new
// lists there.
void DlgOptionsEditorKeyword::ApplyOptions()
{
    EditorTextStyles& styles = CGlobalSetting::getInstance()->textStyles.at(languageIndex(m_language));
    styles.setKeywords(m_keywords->toPlainText().toUtf8());
    styles.setCommentKeywords(m_commentKeywords->toPlainText().toUtf8());
    effects().reloadKeywords();
}

bool DlgOptionsEditorKeyword::SaveOptions(TiXmlElement& options)
{
    ApplyOptions();
    TiXmlElement* editor = options.FirstChildElement("editor");
    TiXmlElement* fontAndColor = editor ? editor->FirstChildElement("font_and_color") : nullptr;
    // Without the syntax page's elements there is nowhere to write the lists; they are still in
    // the global styles, and the save counts as successful.
    if (!fontAndColor)
        return true;
    const QByteArray keywords = m_keywords->toPlainText().toUtf8();
    const QByteArray comments = m_commentKeywords->toPlainText().toUtf8();
    for (TiXmlElement* d = fontAndColor->FirstChildElement("document"); d; d = d->NextSiblingElement("document")) {
        const char* type = d->Attribute("type");
        // The type is compared without regard to case, so "Java" in the element matches the key
        // "java". Each matching element gets both lists.
        if (type && QString::fromUtf8(type).compare(m_language, Qt::CaseInsensitive) == 0) {
            d->SetAttribute("keywords", keywords.constData());
            d->SetAttribute("commentKeywords", comments.constData());
        }
    }
    return true;
}

// Changes the two fields only; the settings follow on the next save. Java gets its built-in lists,
// "jsp" and "generic" become empty, and for another language the shown text stays.
void DlgOptionsEditorKeyword::SetDefaultKeywords()
{
    if (m_language == QLatin1String("java")) {
        // A separate object supplies the built-in lists, so the global styles are not reset by
        // asking for them.
        EditorTextStylesInDocuments builtIn;
        builtIn.setDefaults();
        const int index = languageIndex(m_language);
        m_keywords->setPlainText(QString::fromUtf8(builtIn.getKeywords(index)));
        m_commentKeywords->setPlainText(QString::fromUtf8(builtIn.getCommentKeywords(index)));
    } else if (m_language == QLatin1String("jsp") || m_language == QLatin1String("generic")) {
        m_keywords->clear();
        m_commentKeywords->clear();
    }
}

void DlgOptionsEditorKeyword::RestoreDefaults()
{
    SetDefaultKeywords();
}

QStringList DlgOptionsEditorKeyword::DumpItems() const
{
    return {QStringLiteral("keywords = ") + m_keywords->toPlainText(),
            QStringLiteral("commentKeywords = ") + m_commentKeywords->toPlainText()};
}

// Accepts the names that DumpItems prints, in the same case, and replaces the whole text of the
// field.
bool DlgOptionsEditorKeyword::SetItem(const QString& caption, const QString& value)
{
    if (caption == QLatin1String("keywords"))
        m_keywords->setPlainText(value);
    else if (caption == QLatin1String("commentKeywords"))
        m_commentKeywords->setPlainText(value);
    else
        return false;
    return true;
}
