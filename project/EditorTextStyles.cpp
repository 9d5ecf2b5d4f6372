/*
 * Builds the style lists of the document languages from fixed tables, lays the values of the
 * settings file over them and writes them back as XML. setDefaults has to run before readXml,
 * because reading only changes styles that already exist; on a new object it would take in the
 * keyword lists alone. Styles are found in two ways: setDefaults addresses them by table position,
 * while the XML uses their keys as element names. Changing a table therefore affects both the
 * built-in colours and the saved settings.
 */
#include "project/EditorTextStyles.h"

#include "project/EditorDefaultFace.h"

#include "project/AdmXml.h"

#include <stdexcept>
#include <tinyxml.h>

EditorTextStyle::EditorTextStyle(AdmColor fore_, AdmColor back_, const QByteArray& face_, bool bold_, bool italic_,
                                 bool underline_, bool exported_)
    : exported(exported_), fore(fore_), back(back_), face(face_), bold(bold_), italic(italic_), underline(underline_)
{
}

EditorTextStyle* EditorTextStyles::addStyle(const QByteArray& key, const QString& displayName)
{
    auto s = std::make_unique<EditorTextStyle>(admRgb(0, 0, 0), admRgb(255, 255, 255), DefaultEditorFace(), false, false,
                                               false, true);
    s->key = key;
    s->name = displayName;
    s->size = 11;
    styles.push_back(std::move(s));
    // The list owns the style. The pointer stays valid when more styles are added, as the vector
    // moves only the owning pointers.
    return styles.back().get();
}

void EditorTextStyles::reset()
{
    keywords.clear();
    commentKeywords.clear();
    // Styles are changed in place, so their order, keys, names and style numbers survive, and so
    // do pointers to them.
    for (auto& s : styles) {
        s->fore = admRgb(0, 0, 0);
        s->back = admRgb(255, 255, 255);
        s->size = 10;
        s->face = DefaultEditorFace();
        s->bold = s->italic = s->underline = false;
        s->exported = false;
    }
}

// Each index is also the language's slot in EditorTextStylesInDocuments, and the row order is the
// order in which toXml writes the documents.
const std::array<DocumentLanguage, 7> DocumentLanguageTable = {{
    {0, "generic", "Shared"},
    {1, "java", "Java"},
    {2, "html", "HTML"},
    {3, "xml", "XML"},
    {4, "jsp", "JSP"},
    {5, "js", "JavaScript"},
    {6, "css", "CSS"},
}};

// On a miss, index keeps the value the caller gave it.
bool LookupDocumentLanguage(const QByteArray& key, int& index)
{
    for (const DocumentLanguage& l : DocumentLanguageTable)
        if (key == l.key) {
            index = l.index;
            return true;
        }
    return false;
}

namespace {

// One table row, from which build makes a style. The key must be a valid XML element name, because
// toXml writes it as one.
struct StyleKind {
    const char* key;
    const char* name;
    int styleNumber;
};

// setDefaults colours these rows by position, counting from 0: row 5 is "keyword" and row 12 is
// "tag". A row inserted in the middle would shift the colours of all rows after it.
const StyleKind kShared[] = {
    {"default", "Default", -1},
    {"number", "Number", -1},
    {"operator", "Operator", -1},
    {"quoted_literal", "String", -1},
    {"unclosed_quoted_literal", "Unclosed String", -1},
    {"keyword", "Keyword", -1},
    {"comment", "Comment", -1},
    {"commentline", "Comment Line", -1},
    {"commentdoc", "CommentDoc", -1},
    {"commentlinedoc", "CommentLineDoc", -1},
    {"brace", "Matching Parentheses", -1},
    {"brace_error", "Unmatching Parentheses", -1},
    {"tag", "Matching Tags", -1},
    {"tag_error", "Unmatching Tags", -1},
};
const StyleKind kJava[] = {
    {"commentdoc_keyword", "CommentDoc Keyword", 17},
    {"commentdoc_keyword_error", "CommentDoc Keyword in Error", 18},
    {"character", "Character", 7},
    {"identifier", "Identifier", 11},
    {"preprocessor", "Preprocessor", 9},
};
// Serves both HTML and XML.
const StyleKind kMarkup[] = {
    {"tag", "Tag", 1},
    {"cdata", "CDATA", 17},
    {"attribute", "Attribute", 3},
    {"attribute_unknown", "Unknown Attribute", 4},
};
// The key "attributeunknown" has no underscore here, unlike the one in kMarkup; each must match
// the element name in existing settings files.
const StyleKind kJsp[] = {
    {"script", "Script Default", 15},
    {"word", "Word", 61},
    {"tag", "Tag", 1},
    {"cdata", "CDATA", 17},
    {"attribute", "Attribute", 3},
    {"attributeunknown", "Attribute unknown", 4},
};
const StyleKind kJs[] = {
    {"start", "Start", 40},
    {"word", "Word", 46},
    {"regex", "Regex", 52},
};
// Keys are kept exactly as spelled, since readXml would no longer find the saved values of a
// renamed one.
const StyleKind kCss[] = {
    {"tag", "Tag", 1},
    {"class", "Class", 2},
    {"pseudoclass", "Pseudo Class", 3},
    {"unknowpseudoclass", "Unknown Pseudo Class", 4},
    {"identifier", "Identifier", 6},
    {"unknowidentifier", "Unknown Identifier", 7},
    {"value", "Value", 8},
    {"id", "ID", 10},
    {"important", "Important", 11},
    {"directive", "Directive", 12},
    {"character", "Character", 14},
    {"identifier2", "Identifier2", 15},
    {"attribute", "Attribute", 16},
};

template <size_t N>
void build(EditorTextStyles& styles, const StyleKind (&table)[N])
{
    // Existing styles are only reset and the table is not read again. Either way the caller then
    // sets the colours that differ from black on white.
    if (!styles.styles.empty()) {
        styles.reset();
        return;
    }
    for (const StyleKind& k : table)
        styles.addStyle(k.key, QString::fromLatin1(k.name))->styleNumber = k.styleNumber;
}

// The pieces join into one string, so each needs its trailing space; without it "final" and
// "finally" would become one word.
const char kJavaKeywords[] =
    "abstract boolean break byte case catch char class const continue default do double else extends final "
    "finally float for goto if implements import instanceof int interface long native new package private "
    "protected public return short static strictfp super switch synchronized this throw throws transient try "
    "void volatile while null true false ";
const char kJavaDocKeywords[] =
    "author docRoot deprecated exception link param return see serial serialData serialField since throws version ";
const char kJsKeywords[] =
    "break continue do for import new this void case default else function in return typeof while comment "
    "delete export if label switch var with";

constexpr AdmColor kBlack = admRgb(0, 0, 0);

// An index beyond the table throws std::out_of_range, as at() checks it.
void fore(EditorTextStyles& s, int i, AdmColor c) { s.at(i)->fore = c; }

} // namespace

EditorTextStylesInDocuments::EditorTextStylesInDocuments()
{
    // Every slot gets an object here, so at() can dereference it without a null test. The lists
    // inside stay empty until setDefaults.
    for (auto& l : m_languages)
        l = std::make_unique<EditorTextStyles>();
}

EditorTextStyles& EditorTextStylesInDocuments::at(int language)
{
    if (language < 0 || language >= LanguageCount)
        throw std::invalid_argument("document language out of range");
    return *m_languages[size_t(language)];
}

const EditorTextStyles& EditorTextStylesInDocuments::at(int language) const
{
    // The other overload changes nothing, so the cast merely shares its range check.
    return const_cast<EditorTextStylesInDocuments*>(this)->at(language);
}

QByteArray EditorTextStylesInDocuments::getKeywords(int language) const
{
    return at(language).keywords;
}

QByteArray EditorTextStylesInDocuments::getCommentKeywords(int language) const
{
    return at(language).commentKeywords;
}

void EditorTextStylesInDocuments::setDefaults()
{
    // shared
    EditorTextStyles& shared = at(0);
    // Building comes first, because the calls below need the rows to exist.
    build(shared, kShared);
    fore(shared, 0, kBlack);
    fore(shared, 1, admRgb(0x00, 0x80, 0x80));
    fore(shared, 2, admRgb(0x80, 0x80, 0x00));
    fore(shared, 3, admRgb(0x80, 0x00, 0x80));
    fore(shared, 4, admRgb(0xff, 0x00, 0x00));
    fore(shared, 5, admRgb(0x00, 0x00, 0x80));
    shared.at(5)->bold = true;
    // Rows 6 to 9 are the four comment styles, all green.
    for (int i = 6; i <= 9; ++i)
        fore(shared, i, admRgb(0x00, 0x80, 0x00));
    shared.at(10)->bold = true;
    fore(shared, 11, admRgb(0xff, 0x00, 0x00));
    shared.at(12)->bold = true;
    // A tag and its partner stand out from the page in a box of this colour.
    shared.at(12)->back = MatchingTagBack;
    fore(shared, 13, admRgb(0xff, 0x00, 0x00));
    shared.at(13)->underline = true;

    // java
    EditorTextStyles& java = at(1);
    build(java, kJava);
    // Row 1, the keyword in error, is not set and stays black on white.
    fore(java, 0, admRgb(0x00, 0x80, 0x80));
    java.at(0)->bold = true;
    fore(java, 2, admRgb(0x80, 0x00, 0x80));
    fore(java, 3, kBlack);
    fore(java, 4, kBlack);
    java.setKeywords(kJavaKeywords);
    java.setCommentKeywords(kJavaDocKeywords);

    // xml, then html
    for (int lang : {3, 2}) {
        EditorTextStyles& markup = at(lang);
        // No keywords are set for these two languages, so their lists stay empty.
        build(markup, kMarkup);
        fore(markup, 0, admRgb(0x00, 0x00, 0x80));
        fore(markup, 1, kBlack);
        markup.at(2)->bold = true;
        fore(markup, 2, kBlack);
    }

    // jsp
    EditorTextStyles& jsp = at(4);
    build(jsp, kJsp);
    // Script code stands on a grey background, the only one of the JSP styles to do so.
    jsp.at(0)->back = admRgb(0xc0, 0xc0, 0xc0);
    fore(jsp, 2, admRgb(0x00, 0x00, 0x80));
    fore(jsp, 3, kBlack);
    jsp.at(4)->bold = true;
    fore(jsp, 4, kBlack);
    // JSP shares Java's two keyword lists.
    jsp.setKeywords(kJavaKeywords);
    jsp.setCommentKeywords(kJavaDocKeywords);

    // js
    EditorTextStyles& js = at(5);
    build(js, kJs);
    // The three styles keep the plain look that build gives them.
    js.setKeywords(kJsKeywords);

    // css
    EditorTextStyles& css = at(6);
    build(css, kCss);
    fore(css, 0, kBlack);
    css.at(0)->italic = true;
    fore(css, 1, kBlack);
    // These are the three identifier rows: "identifier", "unknowidentifier" and "identifier2".
    for (int i : {4, 5, 11})
        fore(css, i, admRgb(0x80, 0x00, 0x00));
    fore(css, 6, admRgb(0x00, 0x80, 0x80));
    css.at(7)->bold = true;
    fore(css, 7, kBlack);
    fore(css, 8, admRgb(0x00, 0x00, 0x80));
    css.at(8)->bold = true;
}

void EditorTextStylesInDocuments::readXml(const TiXmlElement* fontAndColor)
{
    // Without the section the current styles stay untouched.
    if (!fontAndColor)
        return;
    for (const TiXmlElement* doc = fontAndColor->FirstChildElement("document"); doc;
         doc = doc->NextSiblingElement("document")) {
        int lang = -1;
        const char* type = doc->Attribute("type");
        if (!type || !LookupDocumentLanguage(QByteArray(type), lang)) {
            AdmXml::log("LoadFile", 1,
                        QStringLiteral("Skipping styles of unknown document type \"%1\"").arg(QString::fromUtf8(type ? type : "")));
            continue;
        }
        EditorTextStyles& styles = at(lang);
        // Both lists are replaced without a presence test, unlike the colours, size and face
        // below.
        styles.setKeywords(AdmXml::attr(doc, "keywords").toUtf8());
        styles.setCommentKeywords(AdmXml::attr(doc, "commentKeywords").toUtf8());
        // The loop runs over the known styles, so elements with other names are ignored, and of
        // several with the same name the first counts.
        for (auto& s : styles.styles) {
            const TiXmlElement* e = doc->FirstChildElement(s->key.constData());
            if (!e)
                continue;
            // An attribute that is absent leaves the current value, normally the built-in one.
            if (auto v = AdmXml::attrIfPresent(e, "fore"))
                s->fore = HtmlToColor(*v);
            if (auto v = AdmXml::attrIfPresent(e, "back"))
                s->back = HtmlToColor(*v);
            if (auto v = AdmXml::attrIfPresent(e, "size"))
                s->size = AdmXml::leadingInt(*v);
            if (auto v = AdmXml::attrIfPresent(e, "face"))
                s->face = v->toUtf8();
            // Only the exact text "1" switches a flag on; any other value switches it off, even
            // where the built-in style has it on.
            s->bold = AdmXml::attr(e, "bold") == QLatin1String("1");
            s->italic = AdmXml::attr(e, "italic") == QLatin1String("1");
            s->underline = AdmXml::attr(e, "underline") == QLatin1String("1");
        }
    }
}

TiXmlElement EditorTextStylesInDocuments::toXml() const
{
    TiXmlElement fc("font_and_color");
    for (const DocumentLanguage& l : DocumentLanguageTable) {
        const EditorTextStyles& styles = at(l.index);
        TiXmlElement doc("document");
        doc.SetAttribute("type", l.key);
        // Only what readXml takes back is written; the display name, style number and exported
        // flag are left out.
        for (const auto& s : styles.styles) {
            TiXmlElement e(s->key.constData());
            AdmXml::setAttr(&e, "fore", ColorToHtml(s->fore));
            AdmXml::setAttr(&e, "back", ColorToHtml(s->back));
            // The flags are written as the same "1" that readXml compares with.
            e.SetAttribute("bold", s->bold ? "1" : "0");
            e.SetAttribute("italic", s->italic ? "1" : "0");
            e.SetAttribute("underline", s->underline ? "1" : "0");
            e.SetAttribute("face", s->face.constData());
            AdmXml::setAttr(&e, "size", s->size);
            // TinyXML inserts a copy, so the local element may end with this pass of the loop.
            doc.InsertEndChild(e);
        }
        doc.SetAttribute("keywords", styles.keywords.constData());
        doc.SetAttribute("commentKeywords", styles.commentKeywords.constData());
        fc.InsertEndChild(doc);
    }
    return fc;
}
