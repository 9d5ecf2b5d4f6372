#pragma once

#include "project/EditorTextStyle.h"

#include <array>
#include <memory>
#include <vector>

class TiXmlElement;

// The styles of one document language with its two keyword lists (UTF-8).
class EditorTextStyles {
public:
    EditorTextStyle* addStyle(const QByteArray& key, const QString& displayName);
    // Keyword lists empty, every style black on white, size 10, the default face, no emphasis, not exported.
    void reset();
    void setKeywords(const QByteArray& list) { keywords = list; }
    void setCommentKeywords(const QByteArray& list) { commentKeywords = list; }
    int size() const { return int(styles.size()); }
    EditorTextStyle* at(int i) const { return styles.at(size_t(i)).get(); }

    std::vector<std::unique_ptr<EditorTextStyle>> styles;
    QByteArray keywords;
    QByteArray commentKeywords;
};

struct DocumentLanguage {
    int index;
    const char* key;
    const char* displayName;
};
// The seven document languages: 0 "generic" (shared), 1 java, 2 html, 3 xml, 4 jsp, 5 js, 6 css.
extern const std::array<DocumentLanguage, 7> DocumentLanguageTable;
// Finds a language key (exact comparison); false when it is not one.
bool LookupDocumentLanguage(const QByteArray& key, int& index);

// The styles of the seven document languages.
class EditorTextStylesInDocuments {
public:
    static constexpr int LanguageCount = 7;
    // The built-in background of the shared "Matching Tags" style.
    static constexpr AdmColor MatchingTagBack = admRgb(0xff, 0xe0, 0x80);
    EditorTextStylesInDocuments();

    // Builds every language's styles (or resets existing ones) and sets the built-in values.
    void setDefaults();
    // Keyword lists of a language; std::invalid_argument outside 0..6.
    QByteArray getKeywords(int language) const;
    QByteArray getCommentKeywords(int language) const;
    EditorTextStyles& at(int language);
    const EditorTextStyles& at(int language) const;

    // Reads "font_and_color" of the settings' editor options.
    void readXml(const TiXmlElement* fontAndColor);
    // Writes "font_and_color" with one "document" per language.
    TiXmlElement toXml() const;

private:
    std::array<std::unique_ptr<EditorTextStyles>, LanguageCount> m_languages;
};
