#pragma once

// The completion engine over a fixture project compiled with javac and parsed once per suite:
// lists, tips and symbols at a marked place ('|' marks the caret).

#include "analysis/JdkProjectFixture.h"

#include "assist/AssistAtCaret.h"
#include "assist/EditorAutoCodeCompletion.h"
#include "assist/TextCompletionHost.h"

#include <sstream>
#include <string>
#include <vector>

namespace assisttest {

inline std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

template <class Data>
class AssistSuite : public jdkproject::ProjectSuite<Data>
{
protected:
    using Base = jdkproject::ProjectSuite<Data>;

    // The byte offset of the caret in a marked piece of a file; -1 when the piece is absent.
    static int caretOf(const QString& name, const std::string& marked)
    {
        const std::pair<int, int> at = Base::project->position(name, marked);
        if (at.first == 0)
            return -1;
        TextCompletionHost host(Base::project->text(name), Base::project->file(name));
        return host.offsetOf(at.first, at.second);
    }

    static std::vector<std::string> listAt(const QString& name, const std::string& marked)
    {
        TextCompletionHost host(Base::project->text(name), Base::project->file(name));
        EditorAutoCodeCompletion::RequestBlock block;
        EditorAutoCodeCompletion engine(&block, &host);
        const int caret = caretOf(name, marked);
        EXPECT_GE(caret, 0) << marked;
        return splitLines(AssistAtCaret::listAt(engine, host, caret));
    }

    static std::string tipAt(const QString& name, const std::string& marked, bool callTip)
    {
        TextCompletionHost host(Base::project->text(name), Base::project->file(name));
        EditorAutoCodeCompletion::RequestBlock block;
        EditorAutoCodeCompletion engine(&block, &host);
        const int caret = caretOf(name, marked);
        EXPECT_GE(caret, 0) << marked;
        return AssistAtCaret::tipAt(engine, host, caret, callTip);
    }

    static bool contains(const std::vector<std::string>& list, const std::string& item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
};

} // namespace assisttest
