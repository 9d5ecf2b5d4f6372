// ECMAScript 3 recogniser: lexer rules and parser of script files, page scripts and event
// attributes.
//
// Line ends reach the parser as EOL tokens that its look-ahead hides (ES3ParserBase); rules that
// must see a line end ask for a virtual EOL_SP token. Recovery never stops a parse: failed rules
// leave BAD_EXPR, MISSING_COLON, BAD_STAT or NOT_A_STAT nodes of type ERROR_. Statements,
// functions, object literals and assignment expressions are reuse points of the incremental parse.
// The token dispatch of the lexer is hand-written (ES3Lexer); the rules below only match.

header "pre_include_hpp" {
#include "parsers/web/ES3ParserBase.h"
#include "parsers/web/ES3LexerBase.h"
#include "parsers/web/Es3BlockScope.h"
#include "parsers/java/TAdvNode.h"
#include <antlr/MismatchedTokenException.hpp>
#include <antlr/NoViableAltException.hpp>
#include <optional>
}

options {
	language = "Cpp";
}

class ES3Parser extends Parser("ES3ParserBase");
options {
	k = 2;
	buildAST = true;
	defaultErrorHandler = true;
	exportVocab = ES3;
	codeGenMakeSwitchThreshold = 2;
	codeGenBitsetTestThreshold = 3;
}

tokens {
	JSP_CODE_BEGIN; COMMENT_DATA_JSP;
	"null"; "true"; "false";
	"break"; "case"; "catch"; "continue"; "default";
	"delete"; "do"; "else"; "finally"; "for"; "function";
	"if"; "in"; "instanceof"; "new"; "return"; "switch";
	"this"; "throw"; "try"; "typeof"; "var"; "void";
	"while"; "with";
	"abstract"; "boolean"; "byte"; "char"; "class";
	"const"; "debugger"; "double"; "enum"; "export";
	"extends"; "final"; "float"; "goto"; "implements";
	"import"; "int"; "interface"; "long"; "native";
	"package"; "private"; "protected"; "public";
	"short"; "static"; "super"; "synchronized";
	"throws"; "transient"; "volatile";
	SHUASS=">>>=";
	ARGS; ARRAY; BLOCK; BYFIELD; BYINDEX; CALL; CEXPR; EXPR; FORITER; FORSTEP; ITEM;
	LABELLED; NAMEDVALUE; NEG; OBJECT; PAREXPR; PDEC; PINC; POS;
	ERROR_; ERROR_TOKEN;
	OctalIntegerLiteral; SCRIPT_END1; EOL; EOL_SP; Identifier; StringLiteral;
	LBRACE; RBRACE; LPAREN; RPAREN; LBRACK; RBRACK; DOT; SEMIC; COMMA;
	LT_; GT; LTE; GTE; EQ; NEQ; SAME; NSAME; ADD; SUB; MUL; MOD; INC; DEC; SHL; SHR; SHU;
	AND; OR; XOR; NOT; INV; LAND; LOR; QUE; COLON;
	ASSIGN; ADDASS; SUBASS; MULASS; MODASS; SHLASS; SHRASS; ANDASS; ORASS; XORASS; DIV; DIVASS;
	RegularExpressionLiteral; DecimalLiteral; HexIntegerLiteral; SCRIPT_END2; MultiLineComment;
}

{
public:
	antlr::RefAST& returnASTRef() override { return returnAST; }

	// The names table by type number (literal words in double quotes); null outside it.
	static const char* nameOfType(int type)
	{
		return type >= 0 && type < NUM_TOKENS ? tokenNames[type] : nullptr;
	}

private:
	// An operand that a token ending every expression follows ("f(x)" in "g(f(x), y)"): the rules
	// from the conditional expression down to the postfix one would hand its tree up unchanged,
	// so it is read at once, as deep as they would have read it. True with the operand's tree in
	// returnAST; false when no operand starts here or one was read and the chain goes on with it.
	bool loneOperand()
	{
		if (!isMemberExpressionStart(LA(1)) || !nestingRoom())
			return false;
		{
			NestingGuard nesting(this);
			leftHandSideExpression();
		}
		if (_errorCount == 0 && endsEveryOperatorChain(LA(1)) && isGrammarTokenType(LA(2)))
			return true;
		keepOperandReadAhead(returnAST);
		returnAST = antlr::nullAST;
		return false;
	}

	// Runs a rule called from an action and adds its tree.
	template <typename Rule>
	void addRule(antlr::ASTPair& currentAST, Rule rule)
	{
		(this->*rule)();
		astFactory->addASTChild(currentAST, returnAST);
	}
}

// ---------------------------------------------------------------------------------------------
// Program and source elements

program
	:	{ _errorCount = 0; leadingSkip(); }
		( options { greedy = true; } : sourceElement )*
		{ while (LA(1) != EOF_TYPE) addRule(currentAST, &ES3Parser::sourceElement); }
	;

embeddedScript returns [antlr::RefToken end]
	:	program
		(	{ LA(2) == SCRIPT_END2 }? EOF! { end = LT(1); } SCRIPT_END2!
		|	EOF!
		)
	;

sourceElement
	:	(	{ LA(2) == Identifier }? functionDeclaration
		|	statement
		|	{ reportError(antlr::NoViableAltException(LT(1), getFilename())); } RBRACE!
		)
		{ wrapBadStat(currentAST); }
	;
	exception catch [antlr::RecognitionException& ex] {
		sourceElement_AST = notAStatement(ex, sourceElementRecovery());
	}

bodyElement
	:	(	{ LA(2) == Identifier }? functionDeclaration
		|	statement
		)
		{ wrapBadStat(currentAST); }
	;
	exception catch [antlr::RecognitionException& ex] {
		bodyElement_AST = notAStatement(ex, bodyElementRecovery());
	}

statement
{ NestingGuard nesting(this); Es3BlockScope scope(893, this); if (scope.tryReuse(returnAST)) return; }
	:	(	{ LA(2) != EOF_TYPE }? block
		|	emptyStatement
		|	nonBlockStatement
		)
		{ wrapBadStat(currentAST); }
		{ statement_AST = currentAST.root; scope.remember(statement_AST); closeTokenRange(scope.range, statement_AST); }
	;
	exception catch [antlr::RecognitionException& ex] {
		statement_AST = notAStatement(ex, statementFollow());
	}

block
{ antlr::RefToken firstSkipped; }
	:	lb:LBRACE^
		(	options { greedy = true; } :
			{ !isStatementStart(LA(1)) && LA(1) != RBRACE && LA(1) != EOF_TYPE && LA(2) != EOF_TYPE }?
			{ if (!firstSkipped) firstSkipped = LT(1); }
			.!
		)*
		{
			if (firstSkipped)
				reportError(antlr::NoViableAltException(firstSkipped, getFilename()));
		}
		( options { greedy = true; } : bodyElement )*
		{
			while (LA(1) != RBRACE && LA(1) != EOF_TYPE)
				addRule(currentAST, &ES3Parser::statement);
		}
		rbrace[#lb, lb]
		{ #lb->setType(BLOCK); }
	;

emptyStatement
	:	SEMIC
	;

statementEnd
	:	{ insertEolSp(); }
		(	EOL_SP
		|	{ takeStatementEnd(); }
		)
	;

// ---------------------------------------------------------------------------------------------
// Simple and compound statements

nonBlockStatement
	:	variableStatement
	|	ifStatement
	|	iterationStatement
	|	continueStatement
	|	breakStatement
	|	returnStatement
	|	withStatement
	|	switchStatement
	|	throwStatement
	|	tryStatement
	|	{ LA(2) != COLON && isStatementSecond(LA(2)) }? expressionStatement
	|	labelledStatement
	;

variableStatement
	:	"var"^ variableDeclaration ( COMMA! variableDeclaration )* statementEnd!
	;

variableDeclaration
	:	Identifier ( ASSIGN^ assignmentExpression )?
	;

expressionStatement
	:	expression statementEnd!
	;

ifStatement
	:	"if"^ LPAREN! expression RPAREN! statement
		(	options { greedy = true; } :
			{ isStatementStart(LA(2)) }? "else"! statement
		|
		)
	;

continueStatement
	:	"continue"^ { if (LA(1) == Identifier) insertEolSp(); }
		(	{ isStatementFollowOrEol(LA(2)) }? Identifier
		|
		)
		statementEnd!
	;

breakStatement
	:	"break"^ { if (LA(1) == Identifier) insertEolSp(); }
		(	{ isStatementFollowOrEol(LA(2)) }? Identifier
		|
		)
		statementEnd!
	;

returnStatement
	:	"return"^ { insertEolSp(); }
		(	{ isExpressionStart(LA(1)) && isStatementSecond(LA(2)) && LA(2) != COLON }? expression
		|
		)
		statementEnd!
	;

withStatement
	:	"with"^ LPAREN! expression RPAREN! statement
	;

labelledStatement
	:	Identifier COLON! statement
		{ ## = #(#[LABELLED,"LABELLED"], ##); }
	;

switchStatement
{ antlr::RefAST s; antlr::RefAST e; antlr::RefAST d; bool seenDefault = false; }
	:	sw:"switch"! { s = #sw; } LPAREN! x:expression! { e = #x; } RPAREN! LBRACE!
		(	options { greedy = true; } :
			{ !seenDefault }? dc:defaultClause! { d = #dc; seenDefault = true; }
		|	caseClause
		)*
		rbrace[antlr::nullAST, antlr::RefToken()]
		{
			antlr::RefAST cases = ##;
			s->setFirstChild(antlr::nullAST);
			s->addChild(e);
			if (d)
				s->addChild(d);
			if (cases)
				s->addChild(cases);
			## = s;
		}
	;

caseClause
	:	"case"^ expression COLON! ( options { greedy = true; } : statement )*
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		recover(ex, statementFollow());
	}

defaultClause
	:	"default"^ COLON! ( options { greedy = true; } : statement )*
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		recover(ex, statementFollow());
	}

throwStatement
	:	"throw"^ { insertEolSp(); } expression statementEnd!
	;

tryStatement
	:	"try"^ block
		(	catchClause ( finallyClause | )
		|	finallyClause
		)
	;

catchClause
	:	"catch"^ LPAREN! Identifier RPAREN! block
	;

finallyClause
	:	"finally"^ block
	;

// ---------------------------------------------------------------------------------------------
// Iteration statements

iterationStatement
	:	doStatement
	|	forStatement
	|	whileStatement
	;

doStatement
	:	"do"^ statement "while"! LPAREN! expression RPAREN! statementEnd!
	;

whileStatement
	:	"while"^ LPAREN! expression RPAREN! statement
	;

forStatement
	:	"for"^ LPAREN! forHead RPAREN! statement
	;

forHead
	:	forHeadVar
	|	forHeadEmpty
	|	forHeadExpression
	;

forHeadVar
{ antlr::RefAST cond, update; }
	:	v:"var"^ variableDeclarationNoIn
		(	"in"! o:expression!
			{ ## = #(#[FORITER,"FORITER"], #v, #(#[EXPR,"EXPR"], #o)); }
		|	( COMMA! variableDeclarationNoIn )* SEMIC!
			forCondition[cond] forUpdate[update]
			{ ## = #(#[FORSTEP,"FORSTEP"], #v, #(#[EXPR,"EXPR"], cond), #(#[EXPR,"EXPR"], update)); }
		)
	;

forHeadExpression
{ antlr::RefAST cond, update; int cache = -1; }
	:	x:expressionNoIn!
		(	{ isForIn(#x, cache) }? "in"! o:expression!
			{ ## = #(#[FORITER,"FORITER"], #(#[EXPR,"EXPR"], #x), #(#[EXPR,"EXPR"], #o)); }
		|	SEMIC! forCondition[cond] forUpdate[update]
			{ ## = #(#[FORSTEP,"FORSTEP"], #(#[EXPR,"EXPR"], #x), #(#[EXPR,"EXPR"], cond), #(#[EXPR,"EXPR"], update)); }
		)
	;

forHeadEmpty
{ antlr::RefAST cond, update; }
	:	SEMIC! forCondition[cond] forUpdate[update]
		{ ## = #(#[FORSTEP,"FORSTEP"], #[EXPR,"EXPR"], #(#[EXPR,"EXPR"], cond), #(#[EXPR,"EXPR"], update)); }
	;

// The condition and update parts of a three-part for head; their trees go to the head rule, and
// so do their failures (no handler of their own).
forCondition![antlr::RefAST& cond]
options { defaultErrorHandler = false; }
	:	(	c:expression { cond = #c; }
		|
		)
		SEMIC
	;

forUpdate![antlr::RefAST& update]
options { defaultErrorHandler = false; }
	:	(	u:expression { update = #u; }
		|
		)
	;

expressionNoIn
	:	assignmentExpressionNoIn ( COMMA! assignmentExpressionNoIn )*
		{ if (## && ##->getNextSibling()) ## = #(#[CEXPR,"CEXPR"], ##); }
	;

variableDeclarationNoIn
	:	Identifier ( ASSIGN^ assignmentExpressionNoIn )?
	;

// ---------------------------------------------------------------------------------------------
// Functions

// A declaration nests a level: functions declared in functions in functions (a generated or
// minified script) meet the bound as statements in statements do. (A function expression
// stands in an expression, which nests a level already.)
functionDeclaration
{ NestingGuard nesting(this); Es3BlockScope scope(1063, this); if (scope.tryReuse(returnAST)) return; }
	:	"function"^ Identifier formalParameterList functionBody
		{ functionDeclaration_AST = currentAST.root; scope.remember(functionDeclaration_AST); closeTokenRange(scope.range, functionDeclaration_AST); }
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		recover(ex, sourceElementRecovery());
	}

formalParameterList
	:	LPAREN! ( Identifier ( COMMA! Identifier )* )? RPAREN!
		{ ## = #(#[ARGS,"ARGS"], ##); }
	;

functionBody
{ Es3BlockScope scope(1079, this); if (scope.tryReuse(returnAST)) return; }
	:	lb:LBRACE^
		( options { greedy = true; } : bodyElement )*
		{
			while (LA(1) != RBRACE && LA(1) != EOF_TYPE)
				addRule(currentAST, &ES3Parser::bodyElement);
		}
		rbrace[#lb, lb]
		{
			#lb->setType(BLOCK);
			functionBody_AST = currentAST.root;
			scope.remember(functionBody_AST);
			closeTokenRange(scope.range, functionBody_AST);
		}
	;

assignmentOperator
	:	ASSIGN | MULASS | DIVASS | MODASS | ADDASS | SUBASS | SHLASS | SHRASS | SHUASS
	|	ANDASS | XORASS | ORASS
	;

// ---------------------------------------------------------------------------------------------
// Assignment, conditional and comma expressions

expression
	:	assignmentExpression ( COMMA! assignmentExpression )*
		{ if (## && ##->getNextSibling()) ## = #(#[CEXPR,"CEXPR"], ##); }
	;

assignmentExpression
{
	Es3BlockScope scope(840, this); if (scope.tryReuse(returnAST)) return; std::optional<NestingGuard> nesting; int cache = -1; antlr::RefAST l;
	if (loneOperand()) { scope.remember(returnAST); closeTokenRange(scope.range, returnAST); return; }
}
	:	c:conditionalExpression { l = #c; }
		{ wrapCount(currentAST, "MISSING_COLON"); }
		(	{ isAssignmentOperator(LA(1)) && isExpressionStart(LA(2)) && isAssignment(l, cache) }?
			o:assignmentOperator! { nesting.emplace(this); } r:assignmentExpression!
			{ ## = makeOperatorTree(#o, ##, #r); }
		|
		)
		{ assignmentExpression_AST = currentAST.root; scope.remember(assignmentExpression_AST); closeTokenRange(scope.range, assignmentExpression_AST); }
	;

assignmentExpressionNoIn
{ Es3BlockScope scope(855, this); if (scope.tryReuse(returnAST)) return; std::optional<NestingGuard> nesting; int cache = -1; antlr::RefAST l; }
	:	c:conditionalExpressionNoIn { l = #c; }
		{ wrapCount(currentAST, "MISSING_COLON"); }
		(	{ isAssignmentOperator(LA(1)) && isExpressionStart(LA(2)) && isAssignment(l, cache) }?
			o:assignmentOperator! { nesting.emplace(this); } r:assignmentExpressionNoIn!
			{ ## = makeOperatorTree(#o, ##, #r); }
		|
		)
		{ assignmentExpressionNoIn_AST = currentAST.root; scope.remember(assignmentExpressionNoIn_AST); closeTokenRange(scope.range, assignmentExpressionNoIn_AST); }
	;

// A chain of assignments or of conditionals ("a = b = c", "a ? b : c ? d : e") nests a level
// for each link.
conditionalExpression
{ std::optional<NestingGuard> nesting; }
	:	binaryExpression
		(	QUE^ { nesting.emplace(this); } assignmentExpression { conditionalExpression_AST = currentAST.root; }
			COLON! assignmentExpression
		|
		)
	;

conditionalExpressionNoIn
{ std::optional<NestingGuard> nesting; }
	:	binaryExpressionNoIn
		(	QUE^ { nesting.emplace(this); } assignmentExpressionNoIn { conditionalExpressionNoIn_AST = currentAST.root; }
			COLON! assignmentExpressionNoIn
		|
		)
	;

// ---------------------------------------------------------------------------------------------
// Binary expressions: a flat operand/operator list, arranged by precedence afterwards

binaryExpression
	:	unaryExpression
		{ wrapCount(currentAST, "BAD_EXPR"); }
		(	options { greedy = true; } :
			{ isExpressionStart(LA(2)) }? binaryOperator b:unaryExpression!
			{ astFactory->addASTChild(currentAST, wrapTree(#b, "BAD_EXPR")); }
		)*
		{ if (## && ##->getNextSibling()) ## = buildBinaryExpression(##); }
	;

binaryExpressionNoIn
	:	unaryExpression
		{ wrapCount(currentAST, "BAD_EXPR"); }
		(	options { greedy = true; } :
			binaryOperatorNoIn b:unaryExpression!
			{ astFactory->addASTChild(currentAST, wrapTree(#b, "BAD_EXPR")); }
		)*
		{ if (## && ##->getNextSibling()) ## = buildBinaryExpression(##); }
	;

binaryOperator
	:	binaryOperatorNoIn | "in"
	;

binaryOperatorNoIn
	:	MUL | DIV | MOD | ADD | SUB | SHL | SHR | SHU | LT_ | GT | LTE | GTE | "instanceof"
	|	EQ | NEQ | SAME | NSAME | AND | XOR | OR | LAND | LOR
	;

// ---------------------------------------------------------------------------------------------
// Unary, postfix, member, call, new and function expressions

unaryExpression
{ NestingGuard nesting(this); if (hasOperandReadAhead()) { postfixExpression(); return; } }
	:	postfixExpression
	|	(	"delete"^ | "void"^ | "typeof"^ | INC^ | DEC^ | INV^ | NOT^
		|	a:ADD^ { #a->setType(POS); }
		|	s:SUB^ { #s->setType(NEG); }
		)
		unaryExpression
	;

postfixExpression
	:	leftHandSideExpression
		{ if (LA(1) == INC || LA(1) == DEC) insertEolSp(); }
		(	options { greedy = true; } :
			{ isMemberFollowNoDot(LA(2)) }?
			(	i:INC^ { #i->setType(PINC); }
			|	d:DEC^ { #d->setType(PDEC); }
			)
		|
		)
	;

leftHandSideExpression
{ if (hasOperandReadAhead()) { returnAST = takeOperandReadAhead(); return; } }
	:	memberExpression
		(	options { greedy = true; } :
			{ isExpressionStart(LA(2)) || LA(2) == RPAREN }? a:arguments!
			{ ## = #(#[CALL,"CALL"], ##, #a); }
		|	{ isExpressionStart(LA(2)) }? LBRACK! e:expression! RBRACK!
			{ ## = #(#[BYINDEX,"BYINDEX"], ##, #e); }
		|	DOT! n:Identifier!
			{ ## = #(#[BYFIELD,"BYFIELD"], ##, #n); }
		)*
	;

memberExpression
	:	primaryExpression
	|	functionExpression
	|	newExpression
	;

newExpression
	:	"new"^ ( primaryExpression | functionExpression )
	;

functionExpression
{ Es3BlockScope scope(1069, this); if (scope.tryReuse(returnAST)) return; }
	:	"function"^ ( Identifier )? formalParameterList functionBody
		{ functionExpression_AST = currentAST.root; scope.remember(functionExpression_AST); closeTokenRange(scope.range, functionExpression_AST); }
	;

arguments
	:	lp:LPAREN^ { #lp->setType(ARGS); }
		( assignmentExpression ( COMMA! assignmentExpression )* )?
		RPAREN!
	;

// ---------------------------------------------------------------------------------------------
// Primary expressions and literals

primaryExpression
	:	"this"
	|	Identifier
	|	literal
	|	arrayLiteral
	|	objectLiteral
	|	lp:LPAREN^ expression RPAREN! { #lp->setType(PAREXPR); }
	;

literal
	:	"null"
	|	booleanLiteral
	|	numericLiteral
	|	StringLiteral
	|	RegularExpressionLiteral
	;

booleanLiteral
	:	"true" | "false"
	;

numericLiteral
	:	OctalIntegerLiteral | DecimalLiteral | HexIntegerLiteral
	;

arrayLiteral
	:	lb:LBRACK^ { #lb->setType(ARRAY); }
		arrayItem ( COMMA! arrayItem )*
		RBRACK!
	;

arrayItem
	:	(	assignmentExpression
		|
		)
		{
			if (##)
				## = #(#[ITEM,"ITEM"], ##);
			else if (LA(1) == COMMA)
				## = #[ITEM,"ITEM"];
		}
	;

objectLiteral
{ Es3BlockScope scope(678, this); if (scope.tryReuse(returnAST)) return; }
	:	lb:LBRACE^ { #lb->setType(OBJECT); }
		(	nameValue
			( options { greedy = true; } : { isPropertyNameStart(LA(2)) }? COMMA! nameValue )*
			( COMMA! )?
		|
		)
		rbrace[#lb, lb]
		{ objectLiteral_AST = currentAST.root; scope.remember(objectLiteral_AST); closeTokenRange(scope.range, objectLiteral_AST); }
	;

nameValue
	:	propertyName COLON! assignmentExpression
		{ ## = #(#[NAMEDVALUE,"NAMEDVALUE"], ##); }
	;

propertyName
	:	Identifier
	|	StringLiteral
	|	numericLiteral
	;

// The closing brace of a block, object, switch or function body; records the brace pair as the
// section of the opening node.
rbrace![antlr::RefAST node, antlr::RefToken start]
{ antlr::RefToken stop; }
	:	{ stop = LT(1); } RBRACE
		{ if (node) setNodeSection(node, start, stop); }
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		if (LA(1) != EOF_TYPE)
			skipToMatchingBrace();
	}

// =============================================================================================
// Lexer rules. ES3Lexer (hand-written, derived from this class) dispatches to them; none is
// reached through the generated token switch, so all are protected.

class ES3LexerRules extends Lexer("ES3LexerBase");
options {
	importVocab = ES3;
	exportVocab = ES3Lexer;
	k = 4;
	charVocabulary = '\3'..'\377';
	caseSensitive = true;
	testLiterals = false;
	defaultErrorHandler = true;
}

protected LBRACE : '{' ;
protected RBRACE : '}' ;
protected LPAREN : '(' ;
protected RPAREN : ')' ;
protected LBRACK : '[' ;
protected RBRACK : ']' ;
protected SEMIC : ';' ;
protected COMMA : ',' ;
protected LT_ : '<' ;
protected GT : '>' ;
protected ADD : '+' ;
protected SUB : '-' ;
protected MUL : '*' ;
protected MOD : '%' ;
protected AND : '&' ;
protected OR : '|' ;
protected XOR : '^' ;
protected NOT : '!' ;
protected INV : '~' ;
protected QUE : '?' ;
protected COLON : ':' ;
protected ASSIGN : '=' ;
protected DIV : '/' ;

protected LTE : "<=" ;
protected GTE : ">=" ;
protected EQ : "==" ;
protected NEQ : "!=" ;
protected SAME : "===" ;
protected NSAME : "!==" ;
protected INC : "++" ;
protected DEC : "--" ;
protected SHL : "<<" ;
protected SHR : ">>" ;
protected LAND : "&&" ;
protected LOR : "||" ;
protected ADDASS : "+=" ;
protected SUBASS : "-=" ;
protected MULASS : "*=" ;
protected MODASS : "%=" ;
protected SHLASS : "<<=" ;
protected SHRASS : ">>=" ;
protected ANDASS : "&=" ;
protected ORASS : "|=" ;
protected XORASS : "^=" ;
protected DIVASS : "/=" ;

protected SHU
	:	">>>" ( '=' { $setType(SHUASS); } )?
	;

protected DOT
	:	'.'
		(	( DecimalDigit )+ ( ExponentPart )?
			{ const int numberType = badNumber() ? ERROR_TOKEN : DecimalLiteral; $setType(numberType); }
		)?
	;

protected DecimalDigit : '0'..'9' ;

// A broken exponent makes the number an error token of what was read (see badNumber).
protected ExponentPart
	:	('e' | 'E') ( '+' | '-' )? ( options { greedy = true; } : DecimalDigit )+
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		noteBadNumber();
	}

protected WhiteSpace
	:	( options { greedy = true; } : '\t' | '\u000B' | '\f' | ' ' )+
		{ $setType(antlr::Token::SKIP); }
	;

protected EOL
	:	(	"\r\n"
		|	'\r'
		|	'\n'
		)
		{ newline(); }
	;

// A comment holding a line end stands for that line end (automatic semicolons, restricted
// productions); a closed comment without one is dropped, an unclosed one is an error token.
protected MultiLineComment
	:	"/*" { $setType(blockCommentBody()); }
	;

protected SingleLineComment
	:	"//" { skipToLineEnd(); $setType(antlr::Token::SKIP); }
	;

protected HtmlCommentLine
	:	{ LA(3) == '-' && LA(4) == '-' }? "<!--" { skipToLineEnd(); $setType(antlr::Token::SKIP); }
	;

protected Identifier
	:	( IdentifierStartASCII | '\200'..'\377' )
		( options { greedy = true; } : IdentifierStartASCII | DecimalDigit | '\200'..'\377' )*
	;

protected IdentifierStartASCII
	:	'a'..'z' | 'A'..'Z' | '$' | '_'
	|	BSLASH 'u' HexDigit HexDigit HexDigit HexDigit
	;

protected IdentifierPart
	:	IdentifierStartASCII | DecimalDigit
	;

protected HexDigit
options { defaultErrorHandler = false; }
	:	DecimalDigit | 'A'..'F' | 'a'..'f'
	;

protected BSLASH : '\\' ;

protected RegularExpressionLiteral
	:	{ areRegularExpressionsEnabled() }?
		'/' RegularExpressionFirstChar
		( options { greedy = true; } : RegularExpressionChar )*
		'/'
		( options { greedy = true; } : IdentifierPart )*
	;
	exception catch [antlr::RecognitionException& ex] {
		(void)ex;
		skipBrokenRegularExpression();
		_ttype = ERROR_TOKEN;
	}

protected RegularExpressionFirstChar
	:	~( '\n' | '\r' | '*' | '/' | '\\' )
	|	BackslashSequence
	;

protected RegularExpressionChar
	:	~( '\n' | '\r' | '/' | '\\' )
	|	BackslashSequence
	;

protected BackslashSequence
	:	BSLASH ~( '\n' | '\r' )
	;

protected DecimalLiteral
	:	'0'
		(	( options { greedy = true; } : OctalDigit )+ { $setType(OctalIntegerLiteral); }
		|	( '.' ( options { greedy = true; } : DecimalDigit )* )? ( ExponentPart )?
		)
		{ if (badNumber()) $setType(ERROR_TOKEN); }
	|	'1'..'9' ( options { greedy = true; } : DecimalDigit )*
		( '.' ( options { greedy = true; } : DecimalDigit )* )?
		( ExponentPart )?
		{ if (badNumber()) $setType(ERROR_TOKEN); }
	;

protected OctalDigit : '0'..'7' ;

protected HexIntegerLiteral
	:	'0' ( 'x' | 'X' ) ( options { greedy = true; } : HexDigit )+
	;
	exception catch [antlr::RecognitionException& ex] {
		_ttype = ERROR_TOKEN;
	}

protected StringLiteral
	:	(	DQUOTE
			(	options { greedy = true; } :
				EscapeSequence
			|	LineContinuation
			|	~( '"' | '\\' | '\n' | '\r' )
			)*
			(	DQUOTE
			|	{ $setType(ERROR_TOKEN); }
			)
		|	SQUOTE
			(	options { greedy = true; } :
				EscapeSequence
			|	LineContinuation
			|	~( '\'' | '\\' | '\n' | '\r' )
			)*
			(	SQUOTE
			|	{ $setType(ERROR_TOKEN); }
			)
		)
	;

protected DQUOTE : '"' ;
protected SQUOTE : '\'' ;

protected EscapeSequence
	:	BSLASH
		(	OctalEscapeSequence
		|	UnicodeEscapeSequence
		|	HexEscapeSequence
		|	CharacterEscapeSequence
		)
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		if (LA(1) != EOF_CHAR)
			consume();
	}

protected CharacterEscapeSequence
	:	~( '\n' | '\r' | '0'..'9' | 'u' | 'x' )
	;

protected OctalEscapeSequence
	:	'4'..'7' ( options { greedy = true; } : OctalDigit )?
	|	ZeroToThree ( options { greedy = true; } : OctalDigit ( options { greedy = true; } : OctalDigit )? )?
	;

protected ZeroToThree : '0'..'3' ;

protected HexEscapeSequence
	:	'x' HexDigit HexDigit
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
	}

protected UnicodeEscapeSequence
	:	'u' HexDigit HexDigit HexDigit HexDigit
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
	}

protected LineContinuation
	:	BSLASH ( "\r\n" | '\r' | '\n' ) { newline(); }
	;

// The end tag of a page script; any other "</" is a less-than whose '/' is read again.
protected SCRIPT_END2
	:	{ _embedScript }?
		'<'
		(	{ scriptEndNameAfterLess() }?
			'/' ( 's' | 'S' ) ( 'c' | 'C' ) ( 'r' | 'R' ) ( 'i' | 'I' ) ( 'p' | 'P' ) ( 't' | 'T' )
			// Line ends inside the tag are counted, so the page goes on at the right line.
			(	options { greedy = true; } :
				' ' | '\t'
			|	'\n' { newline(); }
			|	'\r' { if (LA(1) != '\n') newline(); }
			|	{ LA(2) == '%' }? JSP_CODE_BEGIN[true]
			)*
			(	'>'
			|	{ reportMissingTagEnd(); }
			)
			{ queueEofToken(); }
		|	{ $setType(LT_); }
		)
	;

// A JSP block or JSP comment inside script text: dropped, or blanked out inside an end tag.
protected JSP_CODE_BEGIN[bool blankOut]
{ std::string::size_type start = text.length(); }
	:	"<%" { skipJspBody(); if (blankOut) blankText(start); $setType(antlr::Token::SKIP); }
	;
