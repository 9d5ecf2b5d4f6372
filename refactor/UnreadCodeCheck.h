#pragma once

#include "refactor/MethodNameUses.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class PackageManager;

// Whether the reference search can see every occurrence of a name. The search reads the code
// model's index of names, which holds only what the parse read: where a file does not parse
// (syntax newer than the parser reads, or a plain error) the recovery skips tokens, or leaves
// them outside any member where no walk indexes them. A rename whose old name lies in such code
// would leave those occurrences behind, so it is refused before anything changes. Only
// identifier tokens count (the name in a comment or a string is no occurrence): each line's
// identifier tokens of the name must all be among the index's nodes of that file and line.
class UnreadCodeCheck
{
public:
    using Position = std::pair<int, int>; // line, column from 1

    // Where an occurrence of the name lies in code the search cannot see.
    struct Place
    {
        QString path;
        int line = 0; // of the syntax error that explains it (else of the occurrence), from 1
    };

    // Reads the files and finds the name's identifier tokens in them (in a page, in its Java
    // parts).
    UnreadCodeCheck(const QStringList& files, const QString& name);
    // The same for a method's name: a token that cannot stand for the method (judged by `uses`)
    // is no occurrence the index must hold.
    UnreadCodeCheck(const QStringList& files, const QString& name, const MethodNameUses& uses);

    // A node of the index at that place of that file.
    void noteIndexed(const QString& path, Position position);
    // The first file (in the files' order) with an identifier token of the name that the index
    // does not hold; an empty path when there is none. The line is that of the last syntax
    // error at or before the token, else the token's own.
    Place firstUnindexed() const;
    // The refusal text for a place.
    QString refusal(const Place& place) const;
    // The same in another refactoring's words (%1: the file, %2: the line, %3: the name).
    QString refusal(const Place& place, const QString& text) const;

    // The places of the name (UTF-8) as an identifier token of the Java text, in text order
    // (columns with tab stops of 8).
    static std::vector<Position> identifierPlaces(const QByteArray& text, const QByteArray& name);
    // Those of them that may stand for the method `uses` judges.
    static std::vector<Position> methodPlaces(const QByteArray& text, const QByteArray& name, const MethodNameUses& uses);
    // The places of the text's syntax errors (lexer and parser), sorted.
    static std::vector<Position> syntaxErrors(const QByteArray& text);
    // The line of the last error at or before the place (the first error's when none is
    // before it); -1 without errors.
    static int errorLineBefore(const std::vector<Position>& errors, Position place);
    // The ".java" files of the scope's source packages (as the project reads its folders: no
    // dot files), in path order.
    static QStringList sourceFilesOf(PackageManager* scope);

private:
    struct FileState
    {
        QString path;
        std::map<int, int> tokensOnLine;
        std::map<int, int> occurrencesOnLine; // the tokens that may be occurrences
        std::map<int, std::set<int>> indexedOnLine; // columns
    };
    static QString key(const QString& path);
    void read(const QStringList& files, const std::optional<MethodNameUses>& uses);
    // The places of the name's identifier tokens, and whether each may be an occurrence.
    static std::vector<std::pair<Position, bool>> namePlaces(const QByteArray& text, const QByteArray& name,
                                                             const std::optional<MethodNameUses>& uses);

    QString name;
    std::vector<QString> order;          // keys of the files that hold the name, in order
    std::map<QString, FileState> states; // by key
};
