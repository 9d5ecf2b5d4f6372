/*
 * Compares, line by line, how often a name stands in the files' Java text with how many places of
 * it the index is known to hold. The constructor lexes the files and counts the name's tokens, the
 * caller then reports each index node through noteIndexed, and only after that does firstUnindexed
 * give a meaningful answer, which refusal puts into words. The static functions share the same
 * lexing and parsing but keep no state. Doubtful tokens count as occurrences, so an uncertain case
 * leads to a refusal rather than to a missed use.
 */
#include "refactor/UnreadCodeCheck.h"
#include "foundation/RegularFile.h"

#include "codemodel/PackageInfo.h"
#include "codemodel/PackageManager.h"
#include "parsers/java/JavaParse.h"
#include "refactor/PageJavaParts.h"
#include "refactor/RefactorMessages.h"

#include "grammars/JavaLexer.hpp"
#include "JavaTokenTypes.hpp"

#include <antlr/ANTLRException.hpp>
#include <antlr/CharInputBuffer.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

QByteArray readAll(const QString& path)
{
    return RegularFile::readWhole(path).value_or(QByteArray());
}

} // namespace

UnreadCodeCheck::UnreadCodeCheck(const QStringList& files, const QString& oldName) : name(oldName)
{
    read(files, std::nullopt);
}

UnreadCodeCheck::UnreadCodeCheck(const QStringList& files, const QString& oldName, const MethodNameUses& uses) : name(oldName)
{
    read(files, uses);
}

void UnreadCodeCheck::read(const QStringList& files, const std::optional<MethodNameUses>& uses)
{
    const QByteArray wanted = name.toUtf8();
    for (const QString& path : files) {
        // A file that cannot be read cannot be changed either.
        const QByteArray text = readAll(path);
        const std::vector<std::pair<Position, bool>> tokens
            = namePlaces(PageJavaParts::isPage(path) ? PageJavaParts::javaText(text) : text, wanted, uses);
        if (tokens.empty())
            continue;
        FileState& state = states[key(path)];
        if (state.path.isEmpty())
            order.push_back(key(path));
        state.path = path;
        for (const auto& [token, occurrence] : tokens) {
            ++state.tokensOnLine[token.first];
            // Adding 0 still creates the line's entry, so both maps have the same lines and the
            // at() in firstUnindexed finds each of them.
            state.occurrencesOnLine[token.first] += occurrence ? 1 : 0;
        }
    }
}

QString UnreadCodeCheck::key(const QString& path)
{
    // The absolute path lets a relative and an absolute spelling of a file meet in one state;
    // symbolic links are not resolved.
    return QFileInfo(path).absoluteFilePath();
}

void UnreadCodeCheck::noteIndexed(const QString& path, Position position)
{
    const auto it = states.find(key(path));
    // Files without a token of the name have no state, so index nodes in them are ignored.
    if (it != states.end())
        it->second.indexedOnLine[position.first].insert(position.second);
}

UnreadCodeCheck::Place UnreadCodeCheck::firstUnindexed() const
{
    for (const QString& file : order) {
        const FileState& state = states.at(file);
        for (const auto& [line, count] : state.tokensOnLine) {
            const auto indexed = state.indexedOnLine.find(line);
            // Counts are compared, not columns. With two tokens on a line and one indexed column,
            // 1 is less than 2 and the line is examined further; the same node noted twice still
            // counts once, as the columns are a set.
            if (indexed != state.indexedOnLine.end() && int(indexed->second.size()) >= count)
                continue;
            // Which of the line's tokens the index lacks is not known: only a line where none
            // may be an occurrence is left alone.
            if (state.occurrencesOnLine.at(line) == 0)
                continue;
            // A page's Java parts are no compilation unit: its own line tells.
            const int errorLine = PageJavaParts::isPage(state.path)
                                      ? -1
                                      : errorLineBefore(syntaxErrors(readAll(state.path)), {line, std::numeric_limits<int>::max()});
            // errorLine is -1 for a page or a text without syntax errors, and then the token's own
            // line is given. The largest column in the search makes an error anywhere on the
            // token's line count as lying before it.
            return {state.path, errorLine > 0 ? errorLine : line};
        }
    }
    return {};
}

QString UnreadCodeCheck::refusal(const Place& place) const
{
    return refusal(place, RefactorMessages::occurrencesInUnreadCode());
}

QString UnreadCodeCheck::refusal(const Place& place, const QString& text) const
{
    return text.arg(QDir::toNativeSeparators(place.path)).arg(place.line).arg(name);
}

std::vector<UnreadCodeCheck::Position> UnreadCodeCheck::identifierPlaces(const QByteArray& text, const QByteArray& name)
{
    std::vector<Position> places;
    for (const auto& [place, occurrence] : namePlaces(text, name, std::nullopt))
        places.push_back(place);
    return places;
}

std::vector<UnreadCodeCheck::Position> UnreadCodeCheck::methodPlaces(const QByteArray& text, const QByteArray& name, const MethodNameUses& uses)
{
    std::vector<Position> places;
    for (const auto& [place, occurrence] : namePlaces(text, name, uses))
        if (occurrence)
            places.push_back(place);
    return places;
}

std::vector<std::pair<UnreadCodeCheck::Position, bool>> UnreadCodeCheck::namePlaces(const QByteArray& text, const QByteArray& name,
                                                                                     const std::optional<MethodNameUses>& uses)
{
    std::vector<std::pair<Position, bool>> places;
    // The byte search spares most files the lexing. An empty name has to be ruled out separately,
    // since every text contains it.
    if (name.isEmpty() || !text.contains(name))
        return places;
    const std::string copy = text.toStdString();
    // The buffer neither copies nor owns the bytes (the false), so copy has to outlive the lexer.
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(copy.data())), copy.size(), false);
    JavaLexer lexer(input);
    lexer.useDirectInput(copy.data(), copy.size());
    std::vector<ParseErrorRecord> lexerErrors; // the parse tells them; they only stop the judging of tokens
    lexer.setErrorList(&lexerErrors);
    lexer.setTabsize(8);
    const std::string wanted = name.toStdString();
    std::vector<MethodNameUses::Token> tokens;
    std::vector<std::size_t> named; // indexes of the name's tokens
    bool whole = true;
    try {
        for (;;) {
            const antlr::RefToken token = lexer.nextToken();
            if (token->getType() == antlr::Token::EOF_TYPE)
                break;
            if (token->getType() == JavaTokenTypes::IDENT && token->getText() == wanted) {
                // Each token starts as a possible occurrence and is ruled out only by the judging
                // after the loop. When that is skipped, for want of uses or because of a lexer
                // error, all of them stay possible.
                places.push_back({{token->getLine(), token->getColumn()}, true});
                // Taken before the token itself is appended, so the size is the index it will get:
                // in "a.foo()" the tokens a and the dot come first and foo is noted as 2. places
                // and named grow together, so entry i of both is the same token.
                named.push_back(tokens.size());
            }
            if (uses)
                tokens.push_back({token->getType(), token->getText()});
        }
    } catch (const antlr::ANTLRException&) {
        // The rest of the text is unknown: a place no index holds stands for it.
        places.push_back({{std::numeric_limits<int>::max(), 0}, true});
        // The place just added has no entry in named. identifierPlaces and methodPlaces pass it on
        // to their callers as well, with the largest int as its line.
        whole = false;
    }
    // Where the lexer stumbled, the tokens around a name may not be the text's.
    if (uses && whole && lexerErrors.empty())
        for (std::size_t i = 0; i < named.size(); ++i)
            places[i].second = uses->mayUse(tokens, named[i]);
    return places;
}

std::vector<UnreadCodeCheck::Position> UnreadCodeCheck::syntaxErrors(const QByteArray& text)
{
    const JavaParseResult result = parseJavaText(text.toStdString());
    std::vector<Position> errors;
    for (const auto* list : {&result.errors, &result.lexerErrors})
        for (const ParseErrorRecord& e : *list)
            errors.push_back(e.token ? Position{e.token->getLine(), e.token->getColumn()} : Position{0, 0});
    std::sort(errors.begin(), errors.end());
    return errors;
}

int UnreadCodeCheck::errorLineBefore(const std::vector<Position>& errors, Position place)
{
    if (errors.empty())
        return -1;
    const auto after = std::upper_bound(errors.begin(), errors.end(), place);
    return std::max(1, after == errors.begin() ? errors.front().first : std::prev(after)->first);
}

QStringList UnreadCodeCheck::sourceFilesOf(PackageManager* scope)
{
    // The set keeps a folder shared by several packages from being listed twice, and its order
    // sorts the result by folder.
    std::set<QString> folders;
    if (SymbolsTable* index = scope ? scope->getPackageIndex() : nullptr)
        for (auto& entry : *index) {
            auto* package = dynamic_cast<PackageInfo*>(entry.second.get());
            if (package && !package->rootFolder.isNull())
                folders.insert(QString(package->getLocation().toCString()));
        }
    QStringList files;
    for (const QString& folder : folders) {
        // The listing does not descend: files of a subfolder are found only when a package of the
        // index has that folder as its location.
        const QDir dir(folder);
        for (const QString& file : dir.entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name))
            files << dir.filePath(file);
    }
    return files;
}
