#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The user-interface language: a language file beside the program replaces texts of the
// string table. Its name is the program file's path without extension followed by the
// language's three-letter abbreviation and ".lng" ("quendrail_javaDEU.lng"); its first
// line is "LanguageId=<number>" and every further line "<id><TAB><text>" with "\n", "\r",
// "\t" and "\\" escapes. Languages are Windows language identifiers, as stored in the
// profile value "LanguageId".
class UiLanguageSupport
{
public:
    static constexpr quint16 OwnLanguage = 0x0409; // the texts built into the program

    UiLanguageSupport();
    ~UiLanguageSupport();

    // The program path the language files are looked up beside (tests point it elsewhere).
    void setProgramPath(const QString& programPath);

    void LoadStartupLanguage();
    bool TryLanguage(quint16 language);
    bool LoadLanguageLibrary();
    void FreeLanguageLibrary();
    void EnumerateLanguages();
    QString GetLanguageName(quint16 language) const;
    // Command 28416 + n: remembers language n for the next start and says so.
    void OnSelectLanguage(int commandId);

    const QList<quint16>& languages() const { return m_languages; }
    quint16 currentLanguage() const { return m_current; }
    quint16 ownLanguage() const { return m_own; }
    bool hasLibrary() const { return !m_library.isEmpty(); }
    QString libraryPath() const { return m_library; }

    // Three-letter abbreviation of a language ("ENU"); empty when unknown.
    static QString abbreviation(quint16 language);
    // The language named in a language file; 0 when it names none.
    static quint16 languageOfFile(const QString& path);

private:
    QString libraryPathFor(const QString& abbreviation) const;
    QString searchPrefix() const;
    QStringList libraryFiles() const;
    static bool readLanguageFile(const QString& path, QHash<int, QString>& texts);

    QList<quint16> m_languages;
    quint16 m_own = OwnLanguage;
    quint16 m_current = 0;
    QString m_library;
    QString m_programPath;
};
