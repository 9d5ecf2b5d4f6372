#include "refactor/UnreadCodeCheck.h"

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
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

UnreadCodeCheck::UnreadCodeCheck(const QStringList& files, const QString& oldName) : name(oldName)
{
    const QByteArray wanted = name.toUtf8();
    for (const QString& path : files) {
        // A file that cannot be read cannot be changed either.
        const QByteArray text = readAll(path);
        const std::vector<Position> tokens = identifierPlaces(PageJavaParts::isPage(path) ? PageJavaParts::javaText(text) : text, wanted);
        if (tokens.empty())
            continue;
        FileState& state = states[key(path)];
        if (state.path.isEmpty())
            order.push_back(key(path));
        state.path = path;
        for (const Position& token : tokens)
            ++state.tokensOnLine[token.first];
    }
}

QString UnreadCodeCheck::key(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

void UnreadCodeCheck::noteIndexed(const QString& path, Position position)
{
    const auto it = states.find(key(path));
    if (it != states.end())
        it->second.indexedOnLine[position.first].insert(position.second);
}

UnreadCodeCheck::Place UnreadCodeCheck::firstUnindexed() const
{
    for (const QString& file : order) {
        const FileState& state = states.at(file);
        for (const auto& [line, count] : state.tokensOnLine) {
            const auto indexed = state.indexedOnLine.find(line);
            if (indexed != state.indexedOnLine.end() && int(indexed->second.size()) >= count)
                continue;
            // A page's Java parts are no compilation unit: its own line tells.
            const int errorLine = PageJavaParts::isPage(state.path)
                                      ? -1
                                      : errorLineBefore(syntaxErrors(readAll(state.path)), {line, std::numeric_limits<int>::max()});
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
    if (name.isEmpty() || !text.contains(name))
        return places;
    const std::string copy = text.toStdString();
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(copy.data())), copy.size(), false);
    JavaLexer lexer(input);
    lexer.useDirectInput(copy.data(), copy.size());
    std::vector<ParseErrorRecord> ignored; // a character no token takes is the parse's to tell
    lexer.setErrorList(&ignored);
    lexer.setTabsize(8);
    const std::string wanted = name.toStdString();
    try {
        for (;;) {
            const antlr::RefToken token = lexer.nextToken();
            if (token->getType() == antlr::Token::EOF_TYPE)
                return places;
            if (token->getType() == JavaTokenTypes::IDENT && token->getText() == wanted)
                places.push_back({token->getLine(), token->getColumn()});
        }
    } catch (const antlr::ANTLRException&) {
        // The rest of the text is unknown: a place no index holds stands for it.
        places.push_back({std::numeric_limits<int>::max(), 0});
        return places;
    }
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
    std::set<QString> folders;
    if (SymbolsTable* index = scope ? scope->getPackageIndex() : nullptr)
        for (auto& entry : *index) {
            auto* package = dynamic_cast<PackageInfo*>(entry.second.get());
            if (package && !package->rootFolder.isNull())
                folders.insert(QString(package->getLocation().toCString()));
        }
    QStringList files;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name))
            files << dir.filePath(file);
    }
    return files;
}
