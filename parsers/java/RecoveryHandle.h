#pragma once

#include <antlr/ASTPair.hpp>
#include <antlr/RecognitionException.hpp>

#include <functional>
#include <string>

class JavaParserBase;

// The recovery scope of a rule with a loop of items: reports an error, forces progress after a
// fruitless retry, resynchronises through the rule's own operation and keeps the partial subtrees
// of the failed item (as SPLIT_ERROR_EXPR children of the rule's tree).
class RecoveryHandle
{
public:
    typedef std::function<bool()> ResyncOperation;

    RecoveryHandle(antlr::ASTPair* currentAST, const char* label, JavaParserBase* parser,
        ResyncOperation resync, bool keepSemicolon);
    ~RecoveryHandle();

    RecoveryHandle(const RecoveryHandle&) = delete;
    RecoveryHandle& operator=(const RecoveryHandle&) = delete;

    void recover(const antlr::RecognitionException& ex);
    void flushPendingNodes();
    void clearPendingNodes();

    const char* getLabel() const { return label; }

    int progress = 1;
    int progressAtLastError = 0;
    bool noProgress = false;
    bool stop = false;

private:
    JavaParserBase* parser;
    antlr::ASTPair* currentAST;
    const char* label;
    ResyncOperation resync;
    bool keepSemicolon;
};
