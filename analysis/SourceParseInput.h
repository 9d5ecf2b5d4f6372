#pragma once

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/TextSnapshot.h"
#include "parsers/java/JavaParse.h"
#include "parsers/java/JavaParserBase.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// One request to parse a source file: where the text comes from (the file on disk or a
// snapshot of an editor document), the document's token list and pending change for an
// incremental parse, the tab width and the stop flags. Made by the project's parse workers,
// the editor documents and the tools; taken by SourceFileInfo::parse.
class SourceParseInput
{
public:
    using StopFlags = JavaParserBase::StopFlags;

    // The file at `path`, read from disk. A request no newer than a parse already started
    // (by the file's modification time, seconds since 1970; 0: always parse) is skipped.
    static SourceParseInput fromFile(QString path, int tabWidth, StopFlags stopFlags = {}, int64_t modificationTime = 0)
    {
        SourceParseInput input(std::move(path), tabWidth, std::move(stopFlags));
        input.modificationTime = modificationTime;
        return input;
    }

    // A full parse of a text (a document's snapshot or a tool's input). A request whose
    // snapshot tick is no newer than a parse already started is skipped (tick 0: always parse).
    static SourceParseInput fromText(QString path, TextSnapshot text, StopFlags stopFlags = {})
    {
        SourceParseInput input(std::move(path), text.tabWidth(), std::move(stopFlags));
        input.snapshot = std::move(text);
        return input;
    }

    // An incremental parse of a document: its token list is brought up to `text` by
    // re-lexing around `edit`, and the parser takes over the blocks the change left alone.
    static SourceParseInput incremental(QString path, TextSnapshot text, IncTokenStreamImpl& tokens, IncEdit edit,
                                        StopFlags stopFlags = {})
    {
        SourceParseInput input = fromText(std::move(path), std::move(text), std::move(stopFlags));
        input.tokens = &tokens;
        input.edit = edit;
        return input;
    }

    // A full parse of a text whose syntax tree was parsed beforehand (by parseJavaText of these
    // bytes with the path as file name, the snapshot's tab width and no stop flags, possibly on
    // another thread): the parse takes the model's locks and walks it at once. The result must
    // hold the only references into its tree, and the parse moves it out.
    static SourceParseInput fromParsedText(QString path, TextSnapshot text, std::shared_ptr<JavaParseResult> parsed)
    {
        SourceParseInput input = fromText(std::move(path), std::move(text));
        input.syntax = std::move(parsed);
        return input;
    }

    const QString& path() const { return filePath; }
    int tabWidth() const { return tabs; }
    const StopFlags& stopFlags() const { return stops; }
    // The text when the request carries one; none: read the file at path().
    const TextSnapshot* text() const { return snapshot ? &*snapshot : nullptr; }
    bool isIncremental() const { return tokens != nullptr; }
    IncTokenStreamImpl* documentTokens() const { return tokens; }
    const IncEdit& pendingEdit() const { return edit; }
    int64_t fileModificationTime() const { return modificationTime; }
    uint32_t documentTick() const { return snapshot ? snapshot->tick() : 0; }
    // The syntax tree parsed beforehand; null: the parse parses the text itself.
    const std::shared_ptr<JavaParseResult>& parsedSyntax() const { return syntax; }

private:
    SourceParseInput(QString path, int tabWidth, StopFlags stopFlags)
        : filePath(std::move(path)), tabs(tabWidth), stops(std::move(stopFlags))
    {
    }

    QString filePath;
    int tabs = 4;
    StopFlags stops;
    std::optional<TextSnapshot> snapshot;
    IncTokenStreamImpl* tokens = nullptr;
    IncEdit edit;
    int64_t modificationTime = 0;
    std::shared_ptr<JavaParseResult> syntax;
};
