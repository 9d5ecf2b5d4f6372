// HTML recogniser: the parser of a page's tag tokens and the lexer rules that cut them.
//
// The lexer makes three kinds of tokens: GENERIC_TAG (start and end tags), OSCRIPT_TAG (the start
// tag of a script element) and OTHER_TAGS ("<!" declarations and "<![" sections). Text, comments,
// processing instructions and JSP blocks are consumed without a token. Its token loop (a filter:
// malformed markup is reported and skipped) and the tag rules are hand-written (HTMLLexer); the
// rules below only match. The parser records each tag in the page's tag index, parses event
// attributes as scripts and lets the ES3 parser read each script body from the shared input.

header "pre_include_hpp" {
#include "parsers/web/HTMLParserBase.h"
#include "parsers/web/HTMLLexerBase.h"
}

options {
	language = "Cpp";
}

class HTMLParser extends Parser("HTMLParserBase");
options {
	k = 1;
	buildAST = false;
	defaultErrorHandler = false;
	exportVocab = HTML;
}

tokens {
	JSP_CODE_BEGIN; COMMENT_DATA_JSP;
	UNCLOSED_TAG; OSCRIPT_TAG; PCDATA; GENERIC_TAG; OTHER_TAGS; CDATA; PI_TAG;
}

{
public:
	// The names table by type number; null outside it.
	static const char* nameOfType(int type)
	{
		return type >= 0 && type < NUM_TOKENS ? tokenNames[type] : nullptr;
	}
}

document
	:	tagList EOF
	;
	exception
	catch [antlr::RecognitionException& ex] {
		reportError(ex);
		skipToEnd();
	}

tagList
	:	( tag )*
		{ endOfTags(); }
	;

tag
	{ antlr::RefToken t = LT(1); recordTag(t); parseEventHandlers(t); }
	:	GENERIC_TAG
	|	OTHER_TAGS
	|	UNCLOSED_TAG
	|	PCDATA
	|	CDATA
	|	PI_TAG
	|	OSCRIPT_TAG { scriptElement(t); }
	;
	exception
	catch [antlr::RecognitionException& ex] {
		reportError(ex);
		skipToTag();
	}

// =============================================================================================
// Lexer rules. HTMLLexer (hand-written, derived from this class) runs the token loop and the tag
// rules over them; none is reached through the generated token switch, so all are protected.

class HTMLLexerRules extends Lexer("HTMLLexerBase");
options {
	importVocab = HTML;
	exportVocab = HTMLLexer;
	k = 2;
	charVocabulary = '\3'..'\377';
	caseSensitive = true;
	testLiterals = false;
	defaultErrorHandler = false;
}

protected NAME
	:	NAME_START ( options { greedy = true; } : NAME_START | '-' | '.' | '0'..'9' )*
	;

protected NAME_START
	:	':' | '_' | 'A'..'Z' | 'a'..'z' | '\200'..'\377'
	;

protected NEWLINE
	:	( options { greedy = true; } : LINE_END )+
	;

protected WS
	:	( options { greedy = true; } : ' ' | '\t' | LINE_END )+
	;

protected LINE_END
	:	( '\r' ( options { greedy = true; } : '\n' )? | '\n' )
		{ newline(); }
	;

protected TEXT
	:	( options { greedy = true; } : LINE_END | ~( '"' | '<' | '>' | '\r' | '\n' ) )+
	;
