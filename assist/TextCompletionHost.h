#pragma once

#include "assist/CompletionHost.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// The completion role over a plain text and its parsed model, for the command-line tools, the
// benchmarks and the tests: lines and columns count bytes, brackets match outside string and
// character literals and comments.
class TextCompletionHost : public CompletionHost
{
public:
    TextCompletionHost(std::string text, SourceFileInfo* file, ViewKind kind = ViewKind::Java);

    SourceFileInfo* sourceFile() override { return file; }
    int64_t parseStamp() const override { return stamp.load(); }
    int64_t lastEditTick() const override { return editTick.load(); }
    void reparse(bool directCall) override;
    int codePage(bool) override { return 65001; }
    int positionOf(int line, int column, bool directCall) override;
    int lineOf(int position, bool directCall) override;
    int columnOf(int position, bool directCall) override;
    int charAt(int position, bool directCall) override;
    int braceMatch(int position, bool directCall) override;
    // A plain text has no lexer: every position is default text.
    int styleOf(int position, bool) override { return position >= 0 && size_t(position) < source.size() ? 0 : -1; }
    ViewKind viewKind() const override { return kind; }
    int importHeaderEnd() const override { return headerEnd; }
    bool isStopping() const override { return stopping.load(); }

    void setStopping(bool on) { stopping = on; }
    // Marks the text edited since the last parse; the next query re-parses through onReparse.
    void markEdited() { ++editTick; }
    void setReparse(std::function<void()> reparseFunction) { onReparse = std::move(reparseFunction); }
    int reparseCount() const { return reparses.load(); }

    // The byte offset of a 1-based line and column; -1 outside the text.
    int offsetOf(int line, int column) const;
    const std::string& text() const { return source; }

    // The end of the package and import header: the line after the last package or import line
    // before the first line that declares a type (0-based).
    static int findImportHeaderEnd(const std::string& text);

private:
    void classifyBytes();

    std::string source;
    SourceFileInfo* file;
    ViewKind kind;
    std::vector<int> lineStarts;
    std::vector<char> inCode; // 1 where a byte is code (not in a literal or comment)
    int headerEnd = 0;
    std::atomic<int64_t> stamp{1};
    std::atomic<int64_t> editTick{1};
    std::atomic<bool> stopping{false};
    std::atomic<int> reparses{0};
    std::function<void()> onReparse;
};
