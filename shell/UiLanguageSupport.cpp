/*
 * Chooses the user-interface language and loads its texts over the built-in ones. A language id
 * leads to an abbreviation, the abbreviation to a .lng file beside the program, and the parsed
 * file to the StringTable. TryLanguage() sets m_current and lets LoadLanguageLibrary() act on it;
 * a non-empty m_library marks that this object has put texts into the table and must take them out
 * again. EnumerateLanguages() fills m_languages, and OnSelectLanguage() uses command numbers as
 * positions in that list, so the list must be filled first.
 */
#include "shell/UiLanguageSupport.h"
#include "foundation/RegularFile.h"

#include "resources/ResourceIds.h"
#include "shell/AppProfile.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

namespace {

struct LanguageInfo
{
    quint16 id;
    const char* abbreviation;
    QLocale::Language language;
    QLocale::Territory territory;
};

// Windows language identifiers and their abbreviations, for the languages a language
// file may be made for.
const LanguageInfo kLanguages[] = {
    { 0x0409, "ENU", QLocale::English, QLocale::UnitedStates },
    { 0x0809, "ENG", QLocale::English, QLocale::UnitedKingdom },
    { 0x0407, "DEU", QLocale::German, QLocale::Germany },
    { 0x0807, "DES", QLocale::German, QLocale::Switzerland },
    { 0x040C, "FRA", QLocale::French, QLocale::France },
    { 0x0410, "ITA", QLocale::Italian, QLocale::Italy },
    { 0x0C0A, "ESN", QLocale::Spanish, QLocale::Spain },
    { 0x0416, "PTB", QLocale::Portuguese, QLocale::Brazil },
    { 0x0419, "RUS", QLocale::Russian, QLocale::Russia },
    { 0x0411, "JPN", QLocale::Japanese, QLocale::Japan },
    { 0x0412, "KOR", QLocale::Korean, QLocale::SouthKorea },
    { 0x0804, "CHS", QLocale::Chinese, QLocale::China },
    { 0x0404, "CHT", QLocale::Chinese, QLocale::Taiwan },
    { 0x0413, "NLD", QLocale::Dutch, QLocale::Netherlands },
    { 0x0415, "PLK", QLocale::Polish, QLocale::Poland },
};

const LanguageInfo* findLanguage(quint16 id)
{
    for (const LanguageInfo& l : kLanguages)
        if (l.id == id)
            return &l;
    return nullptr;
}

// Takes the character after a backslash together with it, so a doubled backslash followed by n
// gives one backslash and an n, not a line break. An unknown escape yields the character itself,
// and a lone backslash at the end stays.
QString unescape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar n = s.at(++i);
            switch (n.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            default: out += n; break;
            }
        } else {
            out += s.at(i);
        }
    }
    return out;
}

} // namespace

// Without an application object the path stays empty until setProgramPath() is called.
UiLanguageSupport::UiLanguageSupport()
    : m_programPath(QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString())
{
}

UiLanguageSupport::~UiLanguageSupport()
{
    FreeLanguageLibrary();
}

void UiLanguageSupport::setProgramPath(const QString& programPath)
{
    m_programPath = programPath;
}

QString UiLanguageSupport::abbreviation(quint16 language)
{
    const LanguageInfo* l = findLanguage(language);
    return l ? QString::fromLatin1(l->abbreviation) : QString();
}

QString UiLanguageSupport::searchPrefix() const
{
    const QFileInfo fi(m_programPath);
    return fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName();
}

QString UiLanguageSupport::libraryPathFor(const QString& abbr) const
{
    return searchPrefix() + abbr + QStringLiteral(".lng");
}

QStringList UiLanguageSupport::libraryFiles() const
{
    const QFileInfo fi(m_programPath);
    QDir dir(fi.absolutePath());
    // Each '?' stands for exactly one character, which fits the three-letter abbreviations. The
    // listing below is sorted by name, so the same set of files gives the same first one.
    const QString pattern = fi.completeBaseName() + QStringLiteral("???.lng");
    QStringList files;
    for (const QString& name : dir.entryList({ pattern }, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

bool UiLanguageSupport::readLanguageFile(const QString& path, QHash<int, QString>& texts)
{
    const std::optional<QByteArray> bytes = RegularFile::readWhole(path);
    if (!bytes)
        return false;
    QTextStream in(*bytes);
    in.setEncoding(QStringConverter::Utf8);
    bool first = true;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (first) {
            first = false;
            if (line.startsWith(QLatin1String("LanguageId=")))
                continue;
        }
        // A line with no tab, or with nothing before it, is skipped, as is one whose id is not a
        // number; a repeated id takes its last text.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        if (ok)
            texts.insert(id, unescape(line.mid(tab + 1)));
    }
    return true;
}

quint16 UiLanguageSupport::languageOfFile(const QString& path)
{
    const std::optional<QByteArray> bytes = RegularFile::readWhole(path);
    if (!bytes)
        return 0;
    const qsizetype end = bytes->indexOf('\n');
    const QString line = QString::fromUtf8(bytes->left(end < 0 ? bytes->size() : end)).trimmed();
    if (!line.startsWith(QLatin1String("LanguageId=")))
        return 0;
    bool ok = false;
    // The number is decimal: "LanguageId=1031" gives 0x0407. A value beyond 16 bits gives 0 rather
    // than being cut down to some other language's id.
    const uint id = line.mid(11).toUInt(&ok);
    return ok && id <= 0xFFFF ? quint16(id) : 0;
}

bool UiLanguageSupport::LoadLanguageLibrary()
{
    if (m_current == m_own) {
        FreeLanguageLibrary();
        return true;
    }
    const QString abbr = abbreviation(m_current);
    if (abbr.isEmpty())
        return false;
    const QString path = libraryPathFor(abbr);
    // The file is read into a local table first, so a failed read leaves the texts now in use
    // untouched.
    QHash<int, QString> texts;
    if (!QFileInfo(path).isFile() || !readLanguageFile(path, texts))
        return false;
    StringTable::setLanguageTexts(texts);
    m_library = path;
    return true;
}

void UiLanguageSupport::FreeLanguageLibrary()
{
    if (m_library.isEmpty())
        return;
    StringTable::clearLanguageTexts();
    m_library.clear();
}

// Falls back from the exact id to its low ten bits, the primary language, and then to that
// language with sublanguage 1. With no DES file, 0x0807 becomes 0x0007, which has no abbreviation,
// and then 0x0407, which loads the DEU file if there is one. On failure m_current keeps the last
// id tried, while texts loaded earlier stay in place.
bool UiLanguageSupport::TryLanguage(quint16 language)
{
    m_current = language;
    if (language == 0)
        return false;
    if (LoadLanguageLibrary())
        return true;
    if (m_current >= 1024) {
        m_current = m_current & 0x3FF;
        if (LoadLanguageLibrary())
            return true;
    }
    if ((m_current >> 10) != 1) {
        m_current = quint16((m_current & 0x3FF) + 1024);
        if (LoadLanguageLibrary())
            return true;
    }
    return false;
}

void UiLanguageSupport::LoadStartupLanguage()
{
    if (TryLanguage(quint16(AppProfile::intValue(QString(), QStringLiteral("LanguageId"), 0))))
        return;
    m_languages.clear();
    if (m_own != 0)
        m_languages << m_own;
    const QStringList files = libraryFiles();
    // With nothing usable in the profile, the first language file by name decides; 0, for no file
    // or no id in it, makes TryLanguage() return false.
    const quint16 found = files.isEmpty() ? 0 : languageOfFile(files.first());
    if (TryLanguage(found))
        return;
    // This cannot fail: the own language needs no file and just removes loaded texts.
    TryLanguage(m_own);
}

void UiLanguageSupport::EnumerateLanguages()
{
    m_languages.clear();
    if (m_own != 0)
        m_languages << m_own;
    for (const QString& file : libraryFiles()) {
        const quint16 l = languageOfFile(file);
        if (l != 0)
            m_languages << l;
    }
}

QString UiLanguageSupport::GetLanguageName(quint16 language) const
{
    if (const LanguageInfo* l = findLanguage(language)) {
        const QLocale locale(l->language, l->territory);
        QString name = locale.nativeLanguageName();
        if (name.isEmpty())
            name = QLocale::languageToString(l->language);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("%1 - ???").arg(language);
}

void UiLanguageSupport::OnSelectLanguage(int commandId)
{
    const int index = commandId - 28416;
    if (index < 0 || index >= m_languages.size())
        return;
    const quint16 chosen = m_languages.at(index);
    AppProfile::setValue(QString(), QStringLiteral("LanguageId"), int(chosen));
    // The chosen language is loaded just long enough to fetch the message in it, then the running
    // one is put back before the box appears.
    const quint16 remembered = m_current;
    TryLanguage(chosen);
    const QString text = LoadResourceString(StringIds::RestartToTakeEffect);
    TryLanguage(remembered);
    PromptService::messageBox(FormatText(text, { LoadResourceString(StringIds::AppTitle) }), PromptService::MB_OK | PromptService::MB_ICONINFORMATION);
}
