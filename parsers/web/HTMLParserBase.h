#pragma once

#include "parsers/java/JavaParserBase.h"

#include "grammars/HTMLTokenTypes.hpp"

#include <antlr/AST.hpp>
#include <antlr/LLkParser.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HtmlTagIndex;
class HTMLLexerBase;

class Es3TextParser;

// Called with the text of each script start tag before its body is read (the page model loads
// the tag's included scripts there).
using ScriptStartTagHandler = std::function<void(const std::string& tagText)>;

// The hand-written half of the HTML parser: what the rules do with each tag token (record it in
// the page's tag index, parse its event attributes, have a script element's body parsed by the
// ES3 parser from the shared input) and the two chains of script trees it collects.
class HTMLParserBase : public antlr::LLkParser, public HTMLTokenTypes
{
public:
    HTMLParserBase(antlr::TokenBuffer& tokenBuf, int k);
    HTMLParserBase(antlr::TokenStream& lexer, int k);
    HTMLParserBase(const antlr::ParserSharedInputState& state, int k);
    ~HTMLParserBase() override;

    // Over a token stream the look-ahead is a small queue of its own, each token fetched when
    // first asked for, as the generic token buffer fetches it: a script element's body is read
    // from the shared input between its start tag and the next token. The grammar never guesses,
    // so nothing marks or rewinds.
    int LA(unsigned int i) final
    {
        if (i == 1 && head < queue.size())
            return queue[head].type;
        return source ? queue[fetchAhead(i)].type : antlr::LLkParser::LA(i);
    }
    antlr::RefToken LT(unsigned int i) final
    {
        if (i == 1 && head < queue.size())
            return queue[head].token;
        return source ? queue[fetchAhead(i)].token : antlr::LLkParser::LT(i);
    }
    void consume() final;

    // Set-up, before document().
    void setLexer(HTMLLexerBase* lexer) { htmlLexer = lexer; }
    void setTagIndex(HtmlTagIndex* index) { tagIndex = index; }
    void setErrorList(std::vector<ParseErrorRecord>* list) { errors = list; }
    void setTabWidth(int width) { tabWidth = width > 0 ? width : 8; }
    // Off: script bodies are left to the HTML lexer (they make no tokens but their tags).
    void setParseScripts(bool on) { parseScripts = on; }
    void setScriptStartTagHandler(ScriptStartTagHandler handler) { scriptStart = std::move(handler); }
    void setScriptBodyRecord(std::vector<std::pair<int, int>>* record) { bodyRecord = record; }

    // The first tree of each chain (further trees are next siblings), null when empty.
    antlr::RefAST getScripts() const { return scripts; }
    antlr::RefAST getEventHandlers() const { return eventHandlers; }
    // Whether the tag loop reached the end of the page.
    bool reachedEnd() const { return ended; }
    // Script elements and event attributes met (parsed or not).
    int scriptCount() const { return scriptsSeen; }
    int handlerCount() const { return handlersSeen; }

    void reportError(const antlr::RecognitionException& ex) override;
    void reportError(const std::string& s) override;
    void reportWarning(const std::string& s) override;

    // Character references decoded: the five named ones and numeric ones up to U+10FFFF (as
    // UTF-8); "&#0;", larger values and anything else stay as written.
    static std::string decodeCharacterReferences(const std::string& text);

protected:
    void recordTag(const antlr::RefToken& t);
    void parseEventHandlers(const antlr::RefToken& t);
    void scriptElement(const antlr::RefToken& t);
    void endOfTags() { ended = true; }
    void skipToEnd();
    void skipToTag();

private:
    void parseHandler(const std::string& value, int line, int column);
    // One parser for the page's script bodies and event handlers: one literal table per page.
    Es3TextParser& scriptParser();
    static void appendTo(antlr::RefAST& chain, antlr::RefAST& last, const antlr::RefAST& tree);
    // Fetches tokens until the i-th one ahead is queued; answers its queue index.
    size_t fetchAhead(unsigned int i);

    // A token with its type, read once as it arrives (asking the token is a virtual call).
    struct QueuedToken
    {
        antlr::RefToken token;
        int type = 0;
    };
    antlr::TokenStream* source = nullptr; // set when made over a token stream
    std::vector<QueuedToken> queue;
    size_t head = 0; // queue index of the next token

    HTMLLexerBase* htmlLexer = nullptr;
    HtmlTagIndex* tagIndex = nullptr;
    std::vector<ParseErrorRecord>* errors = nullptr;
    int tabWidth = 8;
    bool parseScripts = true;
    bool ended = false;
    ScriptStartTagHandler scriptStart;
    std::vector<std::pair<int, int>>* bodyRecord = nullptr;
    int scriptsSeen = 0;
    int handlersSeen = 0;
    antlr::RefAST scripts;
    antlr::RefAST lastScript;
    antlr::RefAST eventHandlers;
    antlr::RefAST lastHandler;
    std::unique_ptr<Es3TextParser> es3Parser; // made at the first script body or handler
};
