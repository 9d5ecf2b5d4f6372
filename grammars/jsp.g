// JSP recogniser: the Java code of a JSP page, read with the Java grammar (this grammar extends
// java.g). The statements of all scriptlets form one statement list, expression blocks join it as
// EXPR trees, declaration blocks are parsed on the side as class bodies, directives are kept as
// one token each. The page-level machinery (the block loop, the end hook of "%>", the second token
// queue) lives in the hand-written frames JspParserFrame and JspLexerFrame.

header "pre_include_hpp" {
#include "parsers/jsp/JspParserFrame.h"
#include "parsers/jsp/JspLexerFrame.h"
#include "parsers/java/RecoveryHandle.h"
#include "parsers/java/IncBlockScope.h"
#include "parsers/java/TSpNode.h"
#include <antlr/MismatchedTokenException.hpp>
#include <antlr/NoViableAltException.hpp>
#include <antlr/SemanticException.hpp>
#include <memory>
}

options {
	language = "Cpp";
}

class JSPParser extends JavaParser;
options {
	k = 2;
	buildAST = true;
	defaultErrorHandler = false;
	importVocab = JavaVocab;
	exportVocab = JSP;
	codeGenMakeSwitchThreshold = 2;
	// Token sets of up to 48 types are tested with comparisons in place: the runtime's set test
	// is a call at every decision of the expression rules.
	codeGenBitsetTestThreshold = 48;
}

tokens {
	VIRTUAL_JSP_CODE_END;
	JSP_CODE_END;
	VIRTUAL_JSP_CODE_BEGIN;
	ReadJspDirective;
}

{
#include "grammars/JavaParserMembers.inc"
	// The reuse keys of the inherited reuse points (statementList, expression, classField,
	// classBody, statement). A page is parsed without an incremental context, so they only
	// tell the points apart; nothing is reused.
	static constexpr int StatementListReuseKey = 256;
	static constexpr int ExpressionReuseKey = 382;
	static constexpr int ClassFieldReuseKey = 593;
	static constexpr int ClassBodyReuseKey = 3618;
	static constexpr int StatementReuseKey = 6648;
}

// ---------------------------------------------------------------------------------------------
// Page level

jspCompilationUnit
	:	{ unitAST = &currentAST; scriptletOpen = false; inExpressionBlock = false; nextJspBlock(); }
		statementList[false]
		(	{ reportStrayBrace(); } RCURLY! statementList[false] )*
		{ if (scriptletOpen) jspBlockEnd(); }
		EOF!
		{ #jspCompilationUnit = makeTree(SLIST, "SLIST", {#jspCompilationUnit}); }
	;

// "<%= expression %>": the end hook puts a VIRTUAL_JSP_CODE_END before the lexer's own "%>".
jspExpressionBlock
	:	{ pushSavedFields(); }
		expression VIRTUAL_JSP_CODE_END! JSP_CODE_END!
		{ popSavedFields(); }
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		reportError(ex);
		skipToBlockEnd(VIRTUAL_JSP_CODE_END);
		jspExpressionBlock_AST = buildSplitErrorExpr();
		popSavedFields();
	}

// "<%! members %>": a class body without braces.
jspDeclarationBlock
{ pushSavedFields();
  RecoveryHandle handle(&currentAST, "classFields", this, [this]() { return classFieldsResync(); }, true); }
	:	( options{generateAmbigWarnings=false;}: {isLoopToken(LA(1)) && !handle.stop}? classBlockItem[handle] )*
		( VIRTUAL_JSP_CODE_END! )? jspBlockEnd!
		{ #jspDeclarationBlock = makeTree(OBJBLOCK, "OBJBLOCK", {#jspDeclarationBlock}); popSavedFields(); }
	;
	exception catch [antlr::RecognitionException& ex] {
		// A '}' that stopped the member loop: reported, and the block is skipped to its "%>" so
		// that the page goes on.
		if (isGuessing()) throw;
		reportError(ex);
		skipToBlockEnd(JSP_CODE_END);
		jspDeclarationBlock_AST = antlr::RefAST(astFactory->create(OBJBLOCK, "OBJBLOCK"));
		jspDeclarationBlock_AST->setFirstChild(currentAST.root);
		popSavedFields();
	}

jspBlockEnd
	:	JSP_CODE_END
	|	{ reportMissingBlockEnd(JSP_CODE_END); } EOF
	;

// "<%@ directive %>": one token of the directive's text, read by the lexer.
readDirectiveBlock
	:	{ #readDirectiveBlock = readDirectiveNode(); }
	;

// =============================================================================================
// Lexer

class JSPLexer extends JavaLexer;
options {
	exportVocab = JSP;
	importVocab = JavaVocab;
	testLiterals = false;
	defaultErrorHandler = true;
	k = 4;
	charVocabulary = '\u0000'..'\u00FF';
	codeGenBitsetTestThreshold = 20;
}

// Never matched: gives the virtual end of an expression block its names-table entry.
protected VIRTUAL_JSP_CODE_END options{paraphrase = "'%>'";} : "%>" ;

JSP_CODE_END options{paraphrase = "'%>'";}
	:	"%>"
		{ if (!isGuessing() && jspCodeEnd()) _ttype = antlr::Token::SKIP; }
	;

// A "//" comment ends at a "%>", which ends the block, as a JSP container reads the page.
SL_COMMENT options{defaultErrorHandler=false;}
	:	"//"
		{ skipLineCommentBody(); }
		( options{greedy=true;}: '\n' | '\r' ( options{greedy=true;}: '\n' )? )?
		{ _ttype = antlr::Token::SKIP; if (!lineCommentCut) newline(); }
	;

protected VIRTUAL_JSP_CODE_BEGIN
	:	"<%" ( '!' | '=' | '@' )?
		{ _ttype = JSP_CODE_BEGIN; }
	;

// The directive's text and its "%>" (JspLexerFrame::readDirectiveText).
protected ReadJspDirective
	:	{ readDirectiveText(); }
	;
