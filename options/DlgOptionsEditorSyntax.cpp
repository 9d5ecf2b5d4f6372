/*
 * Edits the colours, emphasis and font of the text styles of each document language. All edits go
 * to m_work, a copy of the global text styles; m_document and m_styleIndex pick the style on show,
 * which currentStyle looks up, ShowStyle loads into the controls and UpdateSample previews.
 * Colours and emphasis belong to a single style, while face and size are shared by all styles of
 * all languages. m_showing marks the time when code, not the user, fills the controls. SaveOptions
 * copies m_work back to the settings, applies it and writes the "editor" element.
 */
#include "options/DlgOptionsEditorSyntax.h"

#include "options/OptionsEffects.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PromptService.h"

#include <QCheckBox>
#include <QComboBox>
#include "shell/kit/EnterCommitsField.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <tinyxml.h>

#include <algorithm>

namespace {

QColor toQColor(AdmColor c)
{
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

void paintButton(QPushButton* b, AdmColor c)
{
    b->setText(ColorToHtml(c));
    // The caption has to stay readable on its own colour: navy (0, 0, 128) has lightness 64 and
    // gets white text, light grey (200, 200, 200) has 200 and gets black.
    const QString text = toQColor(c).lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black");
    b->setStyleSheet(QStringLiteral("background-color: %1; color: %2").arg(toQColor(c).name(), text));
}

// Selects the first face that begins with the name; a face this system lacks stays as text.
void showFace(QComboBox* combo, const QString& face)
{
    const int i = combo->findText(face, Qt::MatchStartsWith);
    if (i >= 0)
        combo->setCurrentIndex(i);
    else
        combo->setEditText(face);
}

} // namespace

// Copies the look of the styles by position and nothing else: style names and the keyword lists of
// the target stay, so applying this page does not overwrite what the keyword pages stored.
void DlgOptionsEditorSyntax::CopyTextStylesInDocuments(EditorTextStylesInDocuments& to, const EditorTextStylesInDocuments& from)
{
    for (int l = 0; l < EditorTextStylesInDocuments::LanguageCount; ++l) {
        const EditorTextStyles& src = from.at(l);
        EditorTextStyles& dst = to.at(l);
        // Stops at the shorter list: with 12 source and 10 target styles, the first 10 are copied
        // and none is added.
        for (int i = 0; i < src.size() && i < dst.size(); ++i) {
            EditorTextStyle& d = *dst.at(i);
            const EditorTextStyle& s = *src.at(i);
            d.fore = s.fore;
            d.back = s.back;
            d.size = s.size;
            d.face = s.face;
            d.bold = s.bold;
            d.italic = s.italic;
            d.underline = s.underline;
            d.exported = s.exported;
        }
    }
}

DlgOptionsEditorSyntax::DlgOptionsEditorSyntax(QDialog* owner, OptionsEffects& effects)
    : DlgOptionsBase(OptionPageTemplate::Syntax, owner, effects)
{
    SetCaption(QStringLiteral("Syntax"));
    setHelpTopic(QStringLiteral("OptionSyntax.html"));
    SetClientSize(400, 200);
    // The copy below adds no entries, so the defaults come first; a style that the settings lack
    // keeps its default look.
    m_work.setDefaults();
    CopyTextStylesInDocuments(m_work, CGlobalSetting::getInstance()->textStyles);

    auto label = [this](const char* text, const char* id, int l, int t, int w, int h) {
        auto* lab = new QLabel(QString::fromLatin1(text), this);
        lab->setObjectName(QString::fromLatin1(id));
        AddAnchoredControlDlu(lab, l, t, w, h, 3);
        return lab;
    };
    // A label beside its field takes the field's rows, so that its text (drawn centred, not at
    // the top as the template's statics) stands level with the field's.
    label("&Language", "1354", 4, 4, 40, 12);
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("1353"));
    AddAnchoredControlDlu(m_language, 45, 4, 165, 12, 3);
    label("&Font", "1255", 4, 20, 40, 12);
    m_font = new QComboBox(this);
    m_font->setObjectName(QStringLiteral("1256"));
    // A face that is not installed can be typed in, and NoInsert keeps such text out of the list.
    m_font->setEditable(true);
    m_font->setInsertPolicy(QComboBox::NoInsert);
    AddAnchoredControlDlu(m_font, 45, 20, 165, 12, 3);
    label("&Size", "1259", 214, 20, 22, 12);
    m_size = new QSpinBox(this);
    m_size->setObjectName(QStringLiteral("1257"));
    m_size->setRange(1, 48);
    AddAnchoredControlDlu(m_size, 238, 20, 56, 12, 3);
    auto* group = new QGroupBox(QStringLiteral("Syntax"), this);
    group->setObjectName(QStringLiteral("1260"));
    AddAnchoredControlDlu(group, 4, 32, 292, 76, 15);
    // The box is a sibling of the controls drawn inside it, not their parent, so it is put at the
    // bottom of the stacking order and cannot cover them.
    group->lower();
    m_styles = new QListWidget(this);
    m_styles->setObjectName(QStringLiteral("1263"));
    AddAnchoredControlDlu(m_styles, 12, 42, 110, 61, 15);
    label("Fore&ground Color:", "1135", 130, 42, 80, 12);
    m_fore = new QPushButton(this);
    m_fore->setObjectName(QStringLiteral("1137"));
    AddAnchoredControlDlu(m_fore, 130, 54, 80, 14, 3);
    label("B&ackground Color:", "1136", 130, 73, 80, 12);
    m_back = new QPushButton(this);
    m_back->setObjectName(QStringLiteral("1138"));
    AddAnchoredControlDlu(m_back, 130, 85, 80, 14, 3);
    m_bold = new QCheckBox(QStringLiteral("&Bold"), this);
    m_bold->setObjectName(QStringLiteral("1139"));
    AddAnchoredControlDlu(m_bold, 226, 44, 50, 14, 3);
    m_italic = new QCheckBox(QStringLiteral("&Italic"), this);
    m_italic->setObjectName(QStringLiteral("1140"));
    AddAnchoredControlDlu(m_italic, 226, 58, 50, 14, 3);
    m_underline = new QCheckBox(QStringLiteral("&Underline"), this);
    m_underline->setObjectName(QStringLiteral("1141"));
    AddAnchoredControlDlu(m_underline, 226, 72, 50, 14, 3);
    auto* sampleGroup = new QGroupBox(QStringLiteral("Sam&ple"), this);
    sampleGroup->setObjectName(QStringLiteral("1142"));
    AddAnchoredControlDlu(sampleGroup, 4, 112, 208, 47, AnchorLeft | AnchorBottom);
    sampleGroup->lower();
    m_sample = new QLabel(QStringLiteral("AaBbYyZz 0123456789"), this);
    m_sample->setObjectName(QStringLiteral("1143"));
    // Without this the label would not paint the background colour that UpdateSample puts into its
    // palette.
    m_sample->setAutoFillBackground(true);
    m_sample->setAlignment(Qt::AlignCenter);
    AddAnchoredControlDlu(m_sample, 12, 122, 188, 33, AnchorLeft | AnchorBottom);

    // Languages and faces in alphabetical order.
    QList<const DocumentLanguage*> languages;
    for (const DocumentLanguage& l : DocumentLanguageTable)
        languages.append(&l);
    std::sort(languages.begin(), languages.end(), [](const DocumentLanguage* a, const DocumentLanguage* b) {
        return QString::fromLatin1(a->displayName).compare(QString::fromLatin1(b->displayName), Qt::CaseInsensitive) < 0;
    });
    // Each entry carries its language index as data, because the sorted position in the list
    // differs from the index used by m_work.
    for (const DocumentLanguage* l : languages)
        m_language->addItem(QString::fromLatin1(l->displayName), l->index);
    m_language->setCurrentIndex(m_language->findData(0));
    QStringList faces = QFontDatabase::families();
    faces.sort(Qt::CaseInsensitive);
    m_font->addItems(faces);
    const EditorTextStyles& shared = CGlobalSetting::getInstance()->textStyles.at(0);
    if (shared.size() > 0) {
        showFace(m_font, QString::fromUtf8(shared.at(0)->face));
        m_size->setValue(shared.at(0)->size);
    }
    FillStyleList();

    // The signals are connected once the controls are filled; otherwise setting the first size
    // above would already write it into m_work.
    connect(m_language, &QComboBox::currentIndexChanged, this, [this] {
        m_document = m_language->currentData().toInt();
        FillStyleList();
    });
    connect(m_styles, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing and refilling the list also changes the current row; FillStyleList sets
        // m_styleIndex itself.
        if (m_showing)
            return;
        m_styleIndex = row;
        ShowStyle();
    });
    // The clicked signal comes from the user only, not from setChecked, so ShowStyle can tick the
    // boxes without a guard. The same holds for activated on the font list below.
    for (QCheckBox* box : {m_bold, m_italic, m_underline})
        connect(box, &QCheckBox::clicked, this, &DlgOptionsEditorSyntax::OnEmphasis);
    connect(m_fore, &QPushButton::clicked, this, [this] { OnColour(true); });
    connect(m_back, &QPushButton::clicked, this, [this] { OnColour(false); });
    connect(m_font, &QComboBox::activated, this, &DlgOptionsEditorSyntax::OnFontChosen);
    // A face typed and ended with Enter is taken; the dialog stays open.
    EnterCommitsField::install(m_font, [this] { OnFontChosen(); });
    connect(m_size, &QSpinBox::valueChanged, this, [this](int size) {
        // Unlike clicked, valueChanged is also sent for setValue. Without the guard, merely
        // showing a style of size 12 would set all styles of all languages to 12.
        if (m_showing)
            return;
        EditorTextStyles& styles = m_work.at(m_document);
        for (int i = 0; i < styles.size(); ++i)
            styles.at(i)->size = size;
        ApplyFontToAllStyles();
        UpdateSample();
    });
}

// Gives the selected style inside m_work, so writing through the pointer edits the working copy.
// Null when no row is selected or the index lies past the end; callers have to check.
EditorTextStyle* DlgOptionsEditorSyntax::currentStyle() const
{
    const EditorTextStyles& styles = m_work.at(m_document);
    return m_styleIndex >= 0 && m_styleIndex < styles.size() ? styles.at(m_styleIndex) : nullptr;
}

void DlgOptionsEditorSyntax::FillStyleList()
{
    m_showing = true;
    m_styles->clear();
    const EditorTextStyles& styles = m_work.at(m_document);
    for (int i = 0; i < styles.size(); ++i)
        m_styles->addItem(styles.at(i)->name);
    m_styles->setCurrentRow(styles.size() > 0 ? 0 : -1);
    // Set by hand, because the row handler ignores signals while m_showing is on. An empty
    // language gives -1, and ShowStyle then leaves the controls as they were.
    m_styleIndex = styles.size() > 0 ? 0 : -1;
    m_showing = false;
    ShowStyle();
}

void DlgOptionsEditorSyntax::ShowStyle()
{
    const EditorTextStyle* style = currentStyle();
    if (!style)
        return;
    m_showing = true;
    paintButton(m_fore, style->fore);
    paintButton(m_back, style->back);
    m_bold->setChecked(style->bold);
    m_italic->setChecked(style->italic);
    m_underline->setChecked(style->underline);
    showFace(m_font, QString::fromUtf8(style->face));
    // This value can differ from the one shown before, which is why m_showing must still be on
    // here.
    m_size->setValue(style->size);
    m_showing = false;
    UpdateSample();
}

void DlgOptionsEditorSyntax::UpdateSample()
{
    const EditorTextStyle* style = currentStyle();
    if (!style)
        return;
    // Font and emphasis are read from the controls, but the colours come from the style, since the
    // buttons only display them.
    QFont f(m_font->currentText());
    f.setPointSize(m_size->value());
    f.setBold(m_bold->isChecked());
    f.setItalic(m_italic->isChecked());
    f.setUnderline(m_underline->isChecked());
    m_sample->setFont(f);
    QPalette p = m_sample->palette();
    p.setColor(QPalette::WindowText, toQColor(style->fore));
    p.setColor(QPalette::Window, toQColor(style->back));
    m_sample->setPalette(p);
}

// Returns the face in the font field. A blank field is filled with the system's fixed font first,
// so the user sees the face that is really used and no style gets an empty one.
QString DlgOptionsEditorSyntax::SelectedFace()
{
    if (m_font->currentText().trimmed().isEmpty()) // no face given: the system's fixed font
        m_font->setEditText(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    return m_font->currentText();
}

// Writes the shown face and size into each style of each language, not just the selected one.
void DlgOptionsEditorSyntax::ApplyFontToAllStyles()
{
    const QByteArray face = SelectedFace().toUtf8();
    for (int l = 0; l < EditorTextStylesInDocuments::LanguageCount; ++l) {
        EditorTextStyles& styles = m_work.at(l);
        for (int i = 0; i < styles.size(); ++i) {
            styles.at(i)->size = m_size->value();
            styles.at(i)->face = face;
        }
    }
}

// Stores all three boxes together, whichever was clicked; the other two already show the style's
// values.
void DlgOptionsEditorSyntax::OnEmphasis()
{
    if (EditorTextStyle* style = currentStyle()) {
        style->bold = m_bold->isChecked();
        style->italic = m_italic->isChecked();
        style->underline = m_underline->isChecked();
    }
    UpdateSample();
}

void DlgOptionsEditorSyntax::OnColour(bool foreground)
{
    EditorTextStyle* style = currentStyle();
    if (!style)
        return;
    // A reference into the working copy, so the assignment below stores the new colour in the
    // style.
    AdmColor& c = foreground ? style->fore : style->back;
    // The chooser works on red, green and blue packed from high to low: (255, 128, 0) becomes
    // 0xff8000 and is split again after the choice. A cancelled choice leaves the style untouched.
    unsigned rgb = unsigned(ColorRed(c)) << 16 | unsigned(ColorGreen(c)) << 8 | unsigned(ColorBlue(c));
    if (!PromptService::chooseColor(rgb))
        return;
    c = admRgb(int(rgb >> 16), int((rgb >> 8) & 0xff), int(rgb & 0xff));
    paintButton(foreground ? m_fore : m_back, c);
    UpdateSample();
}

// Serves a pick from the list, a typed face ended with Enter, and SetItem. The face ends up in all
// languages, together with the size shown.
void DlgOptionsEditorSyntax::OnFontChosen()
{
    const QByteArray face = SelectedFace().toUtf8();
    EditorTextStyles& styles = m_work.at(m_document);
    for (int i = 0; i < styles.size(); ++i)
        styles.at(i)->face = face;
    UpdateSample();
    ApplyFontToAllStyles();
}

void DlgOptionsEditorSyntax::ApplyOptions()
{
    // The settings are filled before the effects are called, so that the program finds the new
    // styles there.
    CopyTextStylesInDocuments(CGlobalSetting::getInstance()->textStyles, m_work);
    effects().applyTextStyles(SelectedFace(), m_size->value());
}

bool DlgOptionsEditorSyntax::SaveOptions(TiXmlElement& options)
{
    // Has to come first, because the element below is made from the global styles and not from
    // m_work.
    ApplyOptions();
    TiXmlElement editor("editor");
    editor.InsertEndChild(CGlobalSetting::getInstance()->textStyles.toXml());
    // InsertEndChild stores a clone, so the local element may go out of scope. The keyword pages
    // add their attributes to this stored copy.
    options.InsertEndChild(editor);
    return true;
}

// Resets the working copy for all languages, not only the one shown. The settings keep their
// values until the page is saved.
void DlgOptionsEditorSyntax::RestoreDefaults()
{
    m_work.setDefaults();
    ShowStyle();
}

void DlgOptionsEditorSyntax::RevertValues()
{
    m_styleIndex = m_styles->currentRow();
    ShowStyle();
}

QStringList DlgOptionsEditorSyntax::DumpItems() const
{
    const EditorTextStyle* style = currentStyle();
    QStringList lines{QStringLiteral("Language = ") + m_language->currentText(), QStringLiteral("Font = ") + m_font->currentText(),
                      QStringLiteral("Size = %1").arg(m_size->value())};
    // Without a selected style only language, font and size are listed.
    if (!style)
        return lines;
    lines << QStringLiteral("Style = ") + style->name << QStringLiteral("Foreground Color = ") + ColorToHtml(style->fore)
          << QStringLiteral("Background Color = ") + ColorToHtml(style->back)
          << QStringLiteral("Bold = %1").arg(style->bold ? 1 : 0) << QStringLiteral("Italic = %1").arg(style->italic ? 1 : 0)
          << QStringLiteral("Underline = %1").arg(style->underline ? 1 : 0);
    return lines;
}

// Works through the controls, so that the same handlers run as for a user's input. Language must
// be set before Style, since changing the language refills the style list and selects its first
// row.
bool DlgOptionsEditorSyntax::SetItem(const QString& caption, const QString& value)
{
    if (caption == QLatin1String("Language")) {
        const int i = m_language->findText(value);
        if (i < 0)
            return false;
        m_language->setCurrentIndex(i);
    } else if (caption == QLatin1String("Style")) {
        const QList<QListWidgetItem*> found = m_styles->findItems(value, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        m_styles->setCurrentItem(found.first());
    } else if (caption == QLatin1String("Size")) {
        bool ok = false;
        const int size = value.toInt(&ok);
        if (!ok)
            return false;
        // The field limits the number to its range, so "60" becomes 48 and still counts as set;
        // the change handler does the rest.
        m_size->setValue(size);
    } else if (caption == QLatin1String("Font")) {
        m_font->setCurrentText(value);
        // Setting the text sends no activated signal, so the handler is called directly; the boxes
        // below need the same, as setChecked sends no clicked signal.
        OnFontChosen();
    } else if (caption == QLatin1String("Bold") || caption == QLatin1String("Italic") || caption == QLatin1String("Underline")) {
        QCheckBox* box = caption == QLatin1String("Bold") ? m_bold : caption == QLatin1String("Italic") ? m_italic : m_underline;
        box->setChecked(value == QLatin1String("1"));
        OnEmphasis();
    } else if (caption == QLatin1String("Foreground Color") || caption == QLatin1String("Background Color")) {
        EditorTextStyle* style = currentStyle();
        // Only the "#" form is accepted; the first letter of the caption then tells foreground
        // from background.
        if (!style || !value.startsWith(QLatin1Char('#')))
            return false;
        (caption.startsWith(QLatin1Char('F')) ? style->fore : style->back) = HtmlToColor(value);
        ShowStyle();
    } else {
        return false;
    }
    return true;
}
