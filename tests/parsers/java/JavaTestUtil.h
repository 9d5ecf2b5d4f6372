#pragma once

#include "parsers/java/JavaParse.h"
#include "parsers/java/JavaTreeDump.h"

#include <fstream>
#include <sstream>
#include <string>

inline std::string readTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text written count times over (generated deep and long inputs).
inline std::string repeatText(const std::string& text, int count)
{
    std::string out;
    out.reserve(text.size() * size_t(count));
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

inline void writeTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Tree, error records and abort message of one parse, as the golden files hold them.
inline std::string dumpParse(const JavaParseResult& result)
{
    std::string out = dumpJavaTree(result.tree);
    out += "----\n";
    out += dumpJavaErrors(result.errors);
    if (!result.abortMessage.empty())
        out += "abort: " + result.abortMessage + "\n";
    return out;
}

inline JavaParseResult parseText(const std::string& text, int tabSize = 8)
{
    JavaParseOptions options;
    options.fileName = "Test.java";
    options.tabSize = tabSize;
    return parseJavaText(text, options);
}
