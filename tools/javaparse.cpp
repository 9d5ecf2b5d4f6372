// javaparse: parses Java files and prints their tokens, trees and syntax errors.
//   javaparse [--tokens] [--tree] [--stats] [--model] FILE...
// --model walks each tree into the code model and prints the model and the declaration errors.
// An argument @LIST names a file that lists paths, one per line, relative to the current folder.

#include "analysis/ModelDump.h"
#include "analysis/SourceFileInfo.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"
#include "parsers/java/JavaParse.h"
#include "parsers/java/JavaTreeDump.h"

#include "grammars/JavaLexer.hpp"

#include <antlr/CharInputBuffer.hpp>
#include <antlr/TokenStreamException.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

void printTokens(const std::string& text, const std::string& path)
{
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    JavaLexer lexer(input);
    lexer.setFilename(path);
    try {
        for (;;) {
            antlr::RefToken t = lexer.nextToken();
            std::cout << dumpJavaToken(t) << '\n';
            if (t->getType() == antlr::Token::EOF_TYPE)
                break;
        }
    } catch (const antlr::TokenStreamException& e) {
        std::cout << "lexer stopped: " << e.getMessage() << '\n';
    }
}

void printModel(const std::string& text, const std::string& path)
{
    static SimplePackageOwner owner;
    SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
    file->setFilePath(String::fromStdString(path));
    std::istringstream in(text);
    file->parse(in, path, 4, {}, nullptr, nullptr, nullptr);
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        std::cout << dumpSourceModel(*file);
    }
    file->cleanUpSerialized();
}

} // namespace

int main(int argc, char** argv)
{
    bool tokens = false;
    bool tree = false;
    bool stats = false;
    bool model = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tokens") {
            tokens = true;
        } else if (arg == "--tree") {
            tree = true;
        } else if (arg == "--stats") {
            stats = true;
        } else if (arg == "--model") {
            model = true;
        } else if (!arg.empty() && arg[0] == '@') {
            std::ifstream list(arg.substr(1));
            if (!list) {
                std::cerr << "javaparse: cannot read " << arg.substr(1) << '\n';
                return 2;
            }
            for (std::string line; std::getline(list, line);) {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (!line.empty())
                    paths.push_back(line);
            }
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "usage: javaparse [--tokens] [--tree] [--stats] [--model] FILE... (@LIST reads paths from LIST)\n";
            return 2;
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.empty()) {
        std::cerr << "usage: javaparse [--tokens] [--tree] [--stats] [--model] FILE... (@LIST reads paths from LIST)\n";
        return 2;
    }

    // Files are read before the clock starts, so that the figure is the parse alone.
    std::vector<std::string> texts(paths.size());
    long long lines = 0;
    long long bytes = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!readFile(paths[i], texts[i])) {
            std::cerr << "javaparse: cannot read " << paths[i] << '\n';
            return 2;
        }
        bytes += static_cast<long long>(texts[i].size());
        for (char c : texts[i])
            lines += c == '\n';
    }

    long long errors = 0;
    long long filesWithErrors = 0;
    std::chrono::nanoseconds parseTime{0};
    for (size_t i = 0; i < paths.size(); ++i) {
        if (tokens)
            printTokens(texts[i], paths[i]);
        JavaParseOptions options;
        options.fileName = paths[i];
        const auto start = std::chrono::steady_clock::now();
        JavaParseResult result = parseJavaText(texts[i], options);
        parseTime += std::chrono::steady_clock::now() - start;
        errors += static_cast<long long>(result.errors.size());
        if (!result.errors.empty() || !result.abortMessage.empty())
            ++filesWithErrors;
        if (tree || !stats) {
            if (paths.size() > 1)
                std::cout << "== " << paths[i] << '\n';
            if (tree)
                std::cout << dumpJavaTree(result.tree);
            std::cout << dumpJavaErrors(result.errors);
            if (!result.abortMessage.empty())
                std::cout << "abort: " << result.abortMessage << '\n';
        }
        if (model)
            printModel(texts[i], paths[i]);
    }
    if (stats) {
        std::cout << "files=" << paths.size() << " lines=" << lines << " bytes=" << bytes << " errors=" << errors
                  << " files_with_errors=" << filesWithErrors
                  << " ms=" << std::chrono::duration_cast<std::chrono::milliseconds>(parseTime).count() << '\n';
    }
    return 0;
}
