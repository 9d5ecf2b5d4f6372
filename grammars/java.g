// Java 5 recogniser: lexer and parser of the Java editor and code model.
//
// The parser keeps partial subtrees of broken code (pending nodes flushed as SPLIT_ERROR_EXPR),
// gives declarations token ranges and reuses unchanged blocks of the previous parse. The
// machinery it leans on lives in hand-written base classes (JavaParserBase, JavaLexerBase) so
// that the JSP grammar, which extends this one, shares it instead of copying it.

header "pre_include_hpp" {
#include "parsers/java/JavaParserBase.h"
#include "parsers/java/JavaLexerBase.h"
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

class JavaParser extends Parser("JavaParserBase");
options {
	k = 2;
	buildAST = true;
	defaultErrorHandler = false;
	importVocab = JavaVocab;
	exportVocab = Java;
	codeGenMakeSwitchThreshold = 2;
	// Token sets of up to 48 types are tested with comparisons in place: the runtime's set test
	// is a call at every decision of the expression rules.
	codeGenBitsetTestThreshold = 48;
}

{
#include "grammars/JavaParserMembers.inc"
	// Keys of the reuse points that the JSP grammar inherits; it gives them keys of its own.
	static constexpr int StatementListReuseKey = 1471;
	static constexpr int ExpressionReuseKey = 1885;
	static constexpr int ClassFieldReuseKey = 980;
	static constexpr int ClassBodyReuseKey = 793;
	static constexpr int StatementReuseKey = 1516;
}

// ---------------------------------------------------------------------------------------------
// File level

compilationUnit
{ bool stalled = false; if (!isGuessing()) { checkKillThread(); ltCounter = 0; } }
	:	(	( annotations LITERAL_package ) => packageDefinition
		|	/* nothing */
		)
		( options{greedy=true;}: {LA(2) != EOF_TYPE}? importDefinition )*
		(	options{generateAmbigWarnings=false;}:
			{LA(1) != EOF_TYPE}? { checkKillThread(); } typeDefinition[stalled]
		)*
		EOF!
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		reportError(ex.getMessage());
		compilationUnit_AST = currentAST.root;
	}

annotations
	:	( options{greedy=true;}: annotation )*
		{ #annotations = makeTree(ANNOTATIONS, "ANNOTATIONS", {#annotations}); }
	;

packageDefinition
{ RecoveryHandle handle(&currentAST, "package-definition", this, nullptr, false); }
	:	annotations p:LITERAL_package^ { #p->setType(PACKAGE_DEF); } name:identifier! SEMI!
		{ astFactory->addASTChild(currentAST, #name); }
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		reportError(ex);
		recoveryDepth++;
		packageOrImportResync();
		recoveryDepth--;
		handle.flushPendingNodes();
		packageDefinition_AST = currentAST.root;
	}

importDefinition
{ IncBlockScope scope(314, this); if (scope.tryReuse(returnAST)) return;
  RecoveryHandle handle(&currentAST, "import-definition", this, nullptr, false); bool semiSeen = false; }
	:	i:LITERAL_import^ { #i->setType(IMPORT); }
		( LITERAL_static! { #i->setType(STATIC_IMPORT); } )?
		name:identifierStar! SEMI! { semiSeen = true; astFactory->addASTChild(currentAST, #name); }
		{ scope.remember(#importDefinition); closeTokenRange(scope.range, #importDefinition, false); }
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		reportError(ex);
		recoveryDepth++;
		packageOrImportResync();
		recoveryDepth--;
		handle.flushPendingNodes();
		if (!semiSeen) {
			antlr::RefAST missing = astFactory->create(MISSING_ERROR_EXPR, "MISSING_ERROR_EXPR");
			missing->addChild(astFactory->create(MISSING_ERROR_EXPR, "MISSING_ERROR_EXPR"));
			astFactory->addASTChild(currentAST, missing);
		}
		importDefinition_AST = currentAST.root;
		scope.remember(importDefinition_AST);
		closeTokenRange(scope.range, importDefinition_AST, false);
	}

typeDefinition[bool& stalled]
{ IncBlockScope scope(359, this); if (scope.tryReuse(returnAST)) return;
  RecoveryHandle handle(&currentAST, "type-definition(s)", this, nullptr, false); antlr::RefAST mods; }
	:	(	SEMI! { stalled = false; }
		|	m:modifiers! { mods = #m; }
			(	{isTypeDefinitionStart() || noViableAlt()}? typeDefinitionInternal[mods]
			)
			{ stalled = false; scope.remember(#typeDefinition); closeTokenRange(scope.range, #typeDefinition, false); }
		|	{noViableAlt()}? .
		)
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		checkKillThread();
		reportError(ex);
		recoveryDepth++;
		typeDefinitionResync(stalled);
		recoveryDepth--;
		handle.flushPendingNodes();
		typeDefinition_AST = currentAST.root;
	}

// ---------------------------------------------------------------------------------------------
// Modifiers and type declarations

modifiers
	:	(	options{greedy=true;}:
			{LA(2) != EOF_TYPE}? modifier
		|	{LA(1) == AT && LT(2)->getText() != "interface"}? annotation
		)*
		{ #modifiers = makeTree(MODIFIERS, "MODIFIERS", {#modifiers}); }
	;

modifier
	:	LITERAL_final | LITERAL_abstract | LITERAL_strictfp | LITERAL_static | LITERAL_private
	|	LITERAL_public | LITERAL_protected | LITERAL_transient | LITERAL_native
	|	LITERAL_threadsafe | LITERAL_synchronized | LITERAL_volatile
	;

typeDefinitionInternal[antlr::RefAST mods]
	:	classDefinition[mods]
	|	interfaceDefinition[mods]
	|	enumDefinition[mods]
	|	annotationDefinition[mods]
	;

classDefinition[antlr::RefAST mods]
	:	LITERAL_class! IDENT
		( typeParameters | {LA(1)==LITERAL_extends || LA(1)==LCURLY || LA(1)==LITERAL_implements || noViableAlt()}? )
		sc:superClassClause ic:implementsClause cb:classBlock
		{ #classDefinition = makeTree(CLASS_DEF, "CLASS_DEF", {mods, #classDefinition}); }
	;

interfaceDefinition[antlr::RefAST mods]
	:	LITERAL_interface! IDENT
		( typeParameters | {LA(1)==LITERAL_extends || LA(1)==LCURLY || noViableAlt()}? )
		interfaceExtends classBlock
		{ #interfaceDefinition = makeTree(INTERFACE_DEF, "INTERFACE_DEF", {mods, #interfaceDefinition}); }
	;

enumDefinition[antlr::RefAST mods]
	:	LITERAL_enum! IDENT implementsClause enumBlock
		{ #enumDefinition = makeTree(ENUM_DEF, "ENUM_DEF", {mods, #enumDefinition}); }
	;

annotationDefinition[antlr::RefAST mods]
	:	AT! LITERAL_interface! IDENT annotationBlock
		{ #annotationDefinition = makeTree(ANNOTATION_DEF, "ANNOTATION_DEF", {mods, #annotationDefinition}); }
	;

declaration[antlr::RefAST mods]
	:	t:typeSpec[false]! v:variableDefinitions[mods, #t]!
		{ #declaration = #v; }
	;

variableDefinitions[antlr::RefAST mods, antlr::RefAST t]
	:	variableDeclarator[copyTree(mods), copyList(t)]
		{ markTrees(mods, t); }
		( COMMA! variableDeclarator[copyTree(mods), copyList(t)] )*
	;

rcurly returns [antlr::RefToken tok]
{ tok = LT(1); }
	:	RCURLY { lastStatementEnd = tok; }
	|	{ reportError(antlr::MismatchedTokenException(getTokenNames(), getNumTokens(), LT(1), RCURLY, false, getFilename()));
		  lastStatementEnd = tok; }
		EOF
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		reportError(ex);
		reportError(std::string("Fatal error:  Unbalanced { } pair!"));
		if (isJspEndDelimiter(LA(1))) {
			rcurly_AST = astFactory->create(LT(1));
		} else {
			throw ParseAbortException();
		}
	}

// ---------------------------------------------------------------------------------------------
// Names and types

identifier
{ ChainLinks chain(this); }
	:	i:IDENT { pushPendingNode(#i); }
		( options{greedy=true;}: d:DOT^ IDENT { chain.add(); replacePendingNode(#d); } )*
	;

identifierStar
{ ChainLinks chain(this); }
	:	i:IDENT { pushPendingNode(#i); }
		( options{greedy=true;}: d:DOT^ IDENT { chain.add(); replacePendingNode(#d); } )*
		(	d2:DOT^ STAR { replacePendingNode(#d2); }
		|	{LA(1) == SEMI || noViableAlt()}?
		)
	;

typeSpec[bool addImagNode]
	:	classTypeSpec[addImagNode, false]
	|	builtInTypeSpec[addImagNode]
	;

classTypeSpec[bool addImagNode, bool withHandle]
	:	c:classOrInterfaceType[false, withHandle, true]!
		a:arrayTypeBrackets[#c]!
		{ #classTypeSpec = #a; if (addImagNode) #classTypeSpec = makeTree(TYPE, "TYPE", {#classTypeSpec}); }
	;

builtInTypeSpec[bool addImagNode]
	:	b:builtInType! a:arrayTypeBrackets[#b]!
		{ #builtInTypeSpec = #a; if (addImagNode) #builtInTypeSpec = makeTree(TYPE, "TYPE", {#builtInTypeSpec}); }
	;

arrayTypeBrackets[antlr::RefAST typ]
{ ChainLinks chain(this); }
	:	{ #arrayTypeBrackets = typ; }
		( options{greedy=true;}: {LA(2) == RBRACK}? lb:LBRACK^ { chain.add(); #lb->setType(ARRAY_DECLARATOR); } RBRACK! )*
	;

classOrInterfaceType[bool addImagNode, bool withHandle, bool closePending]
{ ChainLinks chain(this); std::unique_ptr<RecoveryHandle> handle;
  if (withHandle) handle.reset(new RecoveryHandle(&currentAST, "classOrInterfaceType", this, nullptr, false)); }
	:	i:IDENT
		( options{greedy=true;}: typeArguments )?
		{ pushPendingNode(#i); }
		(	options{greedy=true; generateAmbigWarnings=false;}:
			d:DOT^ { chain.add(); } IDENT ( options{greedy=true;}: typeArguments )? { replacePendingNode(#d); }
		|	{withHandle && LA(1) == DOT && LA(2) != IDENT && LA(2) != EOF_TYPE}?
			{!isGuessing()}? DOT! { trailingDotRecovery(currentAST); }
		)*
		{	if (closePending && recoveryDepth == 0) markFrameFresh();
			if (addImagNode) #classOrInterfaceType = makeTree(TYPE, "TYPE", {#classOrInterfaceType}); }
	;

typeArguments
{ NestingGuard nesting(this); int currentLtLevel = 0; }
	:	{ currentLtLevel = ltCounter; }
		LT_! { ltCounter++; }
		typeArgument
		( options{greedy=true;}: COMMA! typeArgument )*
		( options{greedy=true;}: typeArgumentsOrParametersEnd )?
		{(currentLtLevel != 0) || ltCounter == currentLtLevel}?
		{ #typeArguments = makeTree(TYPE_ARGUMENTS, "TYPE_ARGUMENTS", {#typeArguments}); }
	;

typeArgument
	:	(	typeArgumentSpec
		|	wildcardType
		)
		{ #typeArgument = makeTree(TYPE_ARGUMENT, "TYPE_ARGUMENT", {#typeArgument}); }
	;

typeArgumentSpec
	:	classTypeSpec[true, false]
	|	builtInTypeArraySpec
	;

builtInTypeArraySpec
	:	b:builtInType! a:arrayTypeBrackets[#b]!
		{ #builtInTypeArraySpec = makeTree(TYPE, "TYPE", {#a}); }
	;

wildcardType
	:	q:QUESTION^ { #q->setType(WILDCARD_TYPE); }
		( options{greedy=true;}: ( (LITERAL_extends | LITERAL_super) IDENT ) => typeArgumentBounds )?
	;

typeArgumentBounds
{ bool upper = false; }
	:	( LITERAL_extends! { upper = true; } | LITERAL_super! )
		classOrInterfaceType[false, true, true]
		{	if (upper) #typeArgumentBounds = makeTree(TYPE_UPPER_BOUNDS, "TYPE_UPPER_BOUNDS", {#typeArgumentBounds});
			else #typeArgumentBounds = makeTree(TYPE_LOWER_BOUNDS, "TYPE_LOWER_BOUNDS", {#typeArgumentBounds}); }
	;

typeArgumentsOrParametersEnd
	:	GT { ltCounter -= 1; }
	|	SR { ltCounter -= 2; }
	|	BSR { ltCounter -= 3; }
	;

builtInType
	:	LITERAL_void | LITERAL_boolean | LITERAL_byte | LITERAL_char | LITERAL_short
	|	LITERAL_int | LITERAL_float | LITERAL_long | LITERAL_double
	;

type
	:	classOrInterfaceType[false, false, false]
	|	builtInType
	;

// ---------------------------------------------------------------------------------------------
// Annotations

annotation
{ NestingGuard nesting(this); }
	:	AT! identifier
		( options{greedy=true;}: {isAnnotationArgumentsAhead()}? LPAREN! ( annotationArguments )? RPAREN! )?
		{ #annotation = makeTree(ANNOTATION, "ANNOTATION", {#annotation}); }
	;

annotationArguments
	:	( IDENT ASSIGN ) => annotationMemberValuePairs
	|	annotationMemberValueInitializer
	;

annotationMemberValuePairs
	:	annotationMemberValuePair ( COMMA! annotationMemberValuePair )*
	;

annotationMemberValuePair
	:	IDENT ASSIGN! annotationMemberValueInitializer
		{ #annotationMemberValuePair = makeTree(ANNOTATION_MEMBER_VALUE_PAIR, "ANNOTATION_MEMBER_VALUE_PAIR", {#annotationMemberValuePair}); }
	;

annotationMemberValueInitializer
	:	conditionalExpression
	|	annotation
	|	annotationMemberArrayInitializer
	;

annotationMemberArrayInitializer
{ antlr::RefToken endTok; }
	:	lc:LCURLY^ { #lc->setType(ANNOTATION_ARRAY_INIT); }
		(	options{generateAmbigWarnings=false;}:
			{LA(1) != EOF_TYPE && LA(1) != RCURLY}? annotationMemberArrayValueInitializer
			( options{greedy=true;}: {LA(2) != EOF_TYPE && LA(2) != RCURLY}? COMMA! annotationMemberArrayValueInitializer )*
			( COMMA! | {LA(1) == EOF_TYPE || LA(1) == RCURLY || noViableAlt()}? )
		)?
		endTok=rcurly! { lastBlockEnd = endTok; }
	;

annotationMemberArrayValueInitializer
	:	conditionalExpression
	|	annotation
	|	{noViableAlt()}? .
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		reportError(ex);
		recoveryDepth++;
		skipBalancedBlock();
		recoveryDepth--;
		annotationMemberArrayValueInitializer_AST = antlr::nullAST;
	}

// ---------------------------------------------------------------------------------------------
// Class headers and bodies

superClassClause
{ TokenRange range; if (!isGuessing()) beginTokenRange(range, false); }
	:	(	LITERAL_extends! classOrInterfaceType[false, true, true]
		|	{LA(1) == LCURLY || LA(1) == LITERAL_implements || noViableAlt()}?
		)
		{ #superClassClause = makeTree(EXTENDS_CLAUSE, "EXTENDS_CLAUSE", {#superClassClause});
		  closeTokenRange(range, #superClassClause, false); }
	;

implementsClause
{ TokenRange range; if (!isGuessing()) beginTokenRange(range, false); }
	:	(	LITERAL_implements! classOrInterfaceType[false, true, true]
			( COMMA! classOrInterfaceType[false, true, true] )*
		|	{LA(1) == LCURLY || noViableAlt()}?
		)
		{ #implementsClause = makeTree(IMPLEMENTS_CLAUSE, "IMPLEMENTS_CLAUSE", {#implementsClause});
		  closeTokenRange(range, #implementsClause, false); }
	;

interfaceExtends
{ TokenRange range; if (!isGuessing()) beginTokenRange(range, false); }
	:	(	LITERAL_extends! classOrInterfaceType[false, true, true]
			( COMMA! classOrInterfaceType[false, true, true] )*
		|	{LA(1) == LCURLY || noViableAlt()}?
		)
		{ #interfaceExtends = makeTree(EXTENDS_CLAUSE, "EXTENDS_CLAUSE", {#interfaceExtends});
		  closeTokenRange(range, #interfaceExtends, false); }
	;

typeParameters
{ int currentLtLevel = 0; }
	:	{ currentLtLevel = ltCounter; }
		LT_! { ltCounter++; }
		typeParameter ( COMMA typeParameter )*
		( typeArgumentsOrParametersEnd
		| {isTypeParametersFollow(LA(1)) || noViableAlt()}?
		)
		{(currentLtLevel != 0) || ltCounter == currentLtLevel}?
		{ #typeParameters = makeTree(TYPE_PARAMETERS, "TYPE_PARAMETERS", {#typeParameters}); }
	;

typeParameter
	:	IDENT ( options{greedy=true;}: {LA(2) == IDENT}? typeParameterBounds )?
		{ #typeParameter = makeTree(TYPE_PARAMETER, "TYPE_PARAMETER", {#typeParameter}); }
	;

typeParameterBounds
	:	LITERAL_extends! classOrInterfaceType[false, true, true]
		( BAND! classOrInterfaceType[false, true, true] )*
		{ #typeParameterBounds = makeTree(TYPE_UPPER_BOUNDS, "TYPE_UPPER_BOUNDS", {#typeParameterBounds}); }
	;

classBlock
{ NestingGuard nesting(this); IncBlockScope scope(ClassBodyReuseKey, this); if (scope.tryReuse(returnAST)) return;
  RecoveryHandle handle(&currentAST, "classFields", this, [this]() { return classFieldsResync(); }, false);
  IncMemberRuns members(this, &handle, &currentAST, ClassBodyReuseKey, scope.startIndex());
  antlr::RefToken open = LT(1); antlr::RefToken endTok; }
	:	LCURLY!
		( options{generateAmbigWarnings=false;}: {isLoopToken(LA(1)) && !handle.stop}? classBlockItem[handle] )*
		endTok=rcurly! { lastBlockEnd = endTok; }
		{	// The body's node becomes the rule's tree directly: assigned as the rule's tree, the
			// generated code would walk all its members once more to find the last one.
			antlr::RefAST body = makeTree(OBJBLOCK, "OBJBLOCK", {#classBlock});
			setNodeSection(body, open, lastBlockEnd);
			scope.remember(body);
			members.finish();
			closeTokenRange(scope.range, body, false);
			currentAST.root = body;
			currentAST.child = antlr::nullAST; }
	;

classBlockItem[RecoveryHandle& handle]
{ if (memberRuns && memberRuns->beginItem(handle, returnAST)) return; }
	:	{ handle.clearPendingNodes(); }
		(	SEMI!
		|	classField
		|	{noViableAlt()}? .
		)
		{ handle.progress++; if (memberRuns) memberRuns->endItem(handle); }
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		checkKillThread();
		handle.recover(ex);
	}

enumBlock
{ antlr::RefToken open = LT(1); antlr::RefToken endTok; }
	:	LCURLY!
		(	enumConstant
			( options{greedy=true;}: {LA(2) == IDENT || LA(2) == AT}? COMMA! enumConstant )*
			( COMMA! )?
			{LA(1) == EOF_TYPE || LA(1) == SEMI || LA(1) == RCURLY || noViableAlt()}?
		|	{LA(1) == EOF_TYPE || LA(1) == SEMI || LA(1) == RCURLY || noViableAlt()}?
		)
		(	SEMI! ( classField | SEMI! )*
		|	{LA(1) == EOF_TYPE || LA(1) == RCURLY || noViableAlt()}?
		)
		endTok=rcurly! { lastBlockEnd = endTok; }
		{	#enumBlock = makeTree(OBJBLOCK, "OBJBLOCK", {#enumBlock});
			setNodeSection(#enumBlock, open, lastBlockEnd); }
	;

annotationBlock
{ antlr::RefToken open = LT(1); antlr::RefToken endTok; }
	:	LCURLY!
		( annotationField | SEMI! )*
		endTok=rcurly! { lastBlockEnd = endTok; }
		{	#annotationBlock = makeTree(OBJBLOCK, "OBJBLOCK", {#annotationBlock});
			setNodeSection(#annotationBlock, open, lastBlockEnd); }
	;

enumConstant
	:	annotations IDENT
		(	LPAREN! argList RPAREN!
		|	{LA(1) == EOF_TYPE || LA(1) == SEMI || LA(1) == COMMA || LA(1) == LCURLY || LA(1) == RCURLY || noViableAlt()}?
		)
		(	enumConstantBlock
		|	{LA(1) == EOF_TYPE || LA(1) == SEMI || LA(1) == COMMA || LA(1) == RCURLY || noViableAlt()}?
		)
		{ #enumConstant = makeTree(ENUM_CONSTANT_DEF, "ENUM_CONSTANT_DEF", {#enumConstant}); }
	;

enumConstantBlock
{ antlr::RefToken open = LT(1); antlr::RefToken endTok; }
	:	LCURLY! { checkKillThread(); }
		( enumConstantField | SEMI! )*
		endTok=rcurly! { lastBlockEnd = endTok; }
		{	#enumConstantBlock = makeTree(OBJBLOCK, "OBJBLOCK", {#enumConstantBlock});
			setNodeSection(#enumConstantBlock, open, lastBlockEnd); }
	;

// ---------------------------------------------------------------------------------------------
// Members

classField
{ IncBlockScope scope(ClassFieldReuseKey, this); if (scope.tryReuse(returnAST)) return;
  TokenRange range; antlr::RefAST mods; antlr::RefAST tp; antlr::RefAST t; }
	:	(	{ markTokenRangeStart(range, false); }
			m:modifiers! { mods = #m; closeTokenRange(range, mods, false); }
			(	typeDefinitionInternal[mods]
			|	( p:typeParameters! { tp = #p; } )?
				(	h:ctorHead! cb:constructorBody!
					{ #classField = makeTree(CTOR_DEF, "CTOR_DEF", {mods, tp, #h, #cb}); }
				|	{ markTokenRangeStart(range, false); }
					ts:typeSpec[false]! { t = #ts; closeTokenRange(range, t, false); }
					(	{ setTokenRangeEnd(range); }
						name:IDENT! LPAREN! params:parameterDeclarationList! RPAREN!
						rt:declaratorBrackets[t, true]!
						( th:throwsClause! )?
						( body:compoundStatement! | SEMI! )
						{	antlr::RefAST typeNode = makeTree(TYPE, "TYPE", {#rt});
							applyTokenRange(typeNode, range);
							#classField = makeTree(METHOD_DEF, "METHOD_DEF", {mods, tp, typeNode, #name, #params, #th, #body}); }
					|	v:variableDefinitions[mods, t]! SEMI!
						{ #classField = #v; }
					)
				)
			)
		|	LITERAL_static! s:compoundStatement!
			{ #classField = makeTree(STATIC_INIT, "STATIC_INIT", {#s}); }
		|	i:compoundStatement!
			{ #classField = makeTree(INSTANCE_INIT, "INSTANCE_INIT", {#i}); }
		)
		{ scope.remember(#classField); closeTokenRange(scope.range, #classField, false); }
	;

ctorHead
	:	IDENT LPAREN! parameterDeclarationList RPAREN! ( throwsClause )?
	;

throwsClause
{ TokenRange range; if (!isGuessing()) beginTokenRange(range, false); }
	:	LITERAL_throws^ identifier ( COMMA! identifier )*
		{ closeTokenRange(range, #throwsClause, false); }
	;

constructorBody
{ antlr::RefToken open = LT(1); antlr::RefToken endTok; }
	:	lc:LCURLY^ { checkKillThread(); #lc->setType(SLIST); }
		( options{greedy=true;}: {isExplicitConstructorInvocationAhead()}? explicitConstructorInvocation )?
		statementList[false]
		endTok=rcurly! { lastBlockEnd = endTok; }
		{ setNodeSection(#constructorBody, open, endTok); }
	;

explicitConstructorInvocation
{ TokenRange range; int pendingMark = -1; if (!isGuessing()) { beginTokenRange(range, false); pendingMark = pendingFrameSize(); } }
	:	( typeArguments )?
		(	LITERAL_this! p1:LPAREN^
			{ #p1->setType(CTOR_CALL); truncatePendingNodes(pendingMark); pushPendingNode(#p1); if (recoveryDepth == 0) markFrameFresh(); }
		|	LITERAL_super! p2:LPAREN^
			{ #p2->setType(SUPER_CTOR_CALL); truncatePendingNodes(pendingMark); pushPendingNode(#p2); if (recoveryDepth == 0) markFrameFresh(); }
		)
		argList RPAREN! SEMI!
		{ #explicitConstructorInvocation = makeTree(EXPR, "EXPR", {#explicitConstructorInvocation});
		  closeTokenRange(range, #explicitConstructorInvocation, false); }
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		checkKillThread();
		reportError(ex);
		explicitConstructorInvocation_AST = astFactory->create(EXPR, "EXPR");
		explicitConstructorInvocation_AST->setFirstChild(currentAST.root);
	}

annotationField
{ antlr::RefAST mods; antlr::RefAST t; }
	:	m:modifiers! { mods = #m; }
		(	typeDefinitionInternal[mods]
		|	ts:typeSpec[false]! { t = #ts; }
			(	name:IDENT! LPAREN! RPAREN! rt:declaratorBrackets[t, false]!
				( LITERAL_default! dv:annotationMemberValueInitializer! )?
				SEMI!
				{ #annotationField = makeTree(ANNOTATION_FIELD_DEF, "ANNOTATION_FIELD_DEF", {mods, makeTree(TYPE, "TYPE", {#rt}), #name, #dv}); }
			|	v:variableDefinitions[mods, t]! SEMI!
				{ #annotationField = #v; }
			)
		)
	;

enumConstantField
{ TokenRange range; antlr::RefAST mods; antlr::RefAST tp; antlr::RefAST t; }
	:	(	{ markTokenRangeStart(range, false); }
			m:modifiers! { mods = #m; closeTokenRange(range, mods, false); }
			(	typeDefinitionInternal[mods]
			|	( p:typeParameters! { tp = #p; } )?
				{ markTokenRangeStart(range, false); }
				ts:typeSpec[false]! { t = #ts; closeTokenRange(range, t, false); }
				(	{ setTokenRangeEnd(range); }
					name:IDENT! LPAREN! params:parameterDeclarationList! RPAREN!
					rt:declaratorBrackets[t, false]!
					( th:throwsClause! )?
					( body:compoundStatement! | SEMI! )
					{	antlr::RefAST typeNode = makeTree(TYPE, "TYPE", {#rt});
						applyTokenRange(typeNode, range);
						#enumConstantField = makeTree(METHOD_DEF, "METHOD_DEF", {mods, tp, typeNode, #name, #params, #th, #body}); }
				|	v:variableDefinitions[mods, t]! SEMI!
					{ #enumConstantField = #v; }
				)
			)
		|	i:compoundStatement!
			{ #enumConstantField = makeTree(INSTANCE_INIT, "INSTANCE_INIT", {#i}); }
		)
	;

// ---------------------------------------------------------------------------------------------
// Parameters, variables, initialisers

parameterDeclarationList
{ TokenRange range; if (!isGuessing()) beginTokenRange(range, true); }
	:	(	( parameterDeclarationStart ) => parameterDeclaration
			( options{generateAmbigWarnings=false;}: {LA(1) == COMMA && isParameterAfterComma()}? COMMA! parameterDeclaration )*
			( COMMA! variableLengthParameterDeclaration )?
		|	variableLengthParameterDeclaration
		|	{LA(1) == RPAREN || noViableAlt()}?
		)
		{ #parameterDeclarationList = makeTree(PARAMETERS, "PARAMETERS", {#parameterDeclarationList});
		  closeTokenRange(range, #parameterDeclarationList, true); }
	;

parameterDeclarationStart
	:	parameterModifier typeSpec[false] ( IDENT | DOT )
	;

parameterDeclaration
{ TokenRange range; if (!isGuessing()) beginTokenRange(range, false); }
	:	pm:parameterModifier! t:typeSpec[false]! id:IDENT! d:declaratorBrackets[#t, false]!
		{ #parameterDeclaration = makeTree(PARAMETER_DEF, "PARAMETER_DEF", {#pm, makeTree(TYPE, "TYPE", {#d}), #id});
		  closeTokenRange(range, #parameterDeclaration, false); }
	;

variableLengthParameterDeclaration
{ TokenRange range; if (!isGuessing()) beginTokenRange(range, false); }
	:	pm:parameterModifier! t:typeSpec[false]! TRIPLE_DOT! id:IDENT! d:declaratorBrackets[#t, false]!
		{ #variableLengthParameterDeclaration = makeTree(VARIABLE_PARAMETER_DEF, "VARIABLE_PARAMETER_DEF", {#pm, makeTree(TYPE, "TYPE", {#d}), #id});
		  closeTokenRange(range, #variableLengthParameterDeclaration, false); }
	;

parameterModifier
	:	( options{greedy=true;}: {LA(2) == IDENT}? annotation )*
		( LITERAL_final )?
		( options{greedy=true;}: annotation )*
		{ #parameterModifier = makeTree(MODIFIERS, "MODIFIERS", {#parameterModifier}); }
	;

declaratorBrackets[antlr::RefAST typ, bool setRange]
{ ChainLinks chain(this); antlr::RefToken first; }
	:	{ #declaratorBrackets = typ; }
		(	options{greedy=true;}:
			lb:LBRACK^ { chain.add(); #lb->setType(ARRAY_DECLARATOR); if (!first) first = lb; }
			RBRACK!
			{ if (setRange) setNodeTokenRange(#lb, first, previousToken()); }
		)*
	;

variableDeclarator[antlr::RefAST mods, antlr::RefAST t]
	:	id:IDENT! d:declaratorBrackets[t, true]! v:varInitializer!
		{ #variableDeclarator = makeTree(VARIABLE_DEF, "VARIABLE_DEF", {mods, makeTree(TYPE, "TYPE", {#d}), #id, #v}); }
	;

varInitializer
	:	(	ASSIGN^ initializer
		|	{LA(1) == SEMI || LA(1) == COMMA || noViableAlt()}?
		)
	;

initializer
	:	expression
	|	arrayInitializer
	;

arrayInitializer
{ NestingGuard nesting(this); antlr::RefToken open = LT(1); antlr::RefToken endTok; int resynced = 0; }
	:	lc:LCURLY^ { checkKillThread(); #lc->setType(ARRAY_INIT); }
		(	{isLoopToken(LA(1))}? arrayInitializerElement[resynced]
			( options{greedy=true;}: {isLoopToken(LA(2))}? COMMA! arrayInitializerElement[resynced] )*
			( COMMA! | {LA(1) == EOF_TYPE || LA(1) == RCURLY || noViableAlt()}? )
		|	{LA(1) == EOF_TYPE || LA(1) == RCURLY || noViableAlt()}?
		)
		endTok=rcurly! { lastBlockEnd = endTok; }
		{ setNodeTokenRange(#arrayInitializer, open, endTok); }
	;

arrayInitializerElement[int& resynced]
{ resynced = 0; bool guessedOnEntry = isGuessing(); }
	:	arrayInitializerFirst[resynced]
		(	options{greedy=true;}: {LA(1) == LCURLY && !guessedOnEntry}?
			arrayInitializerNested[resynced]
		)*
		{isValidDelimiter(getDelimiterType(LA(1)))}?
	;

arrayInitializerFirst[int& resynced]
	:	(	arrayInitializer
		|	expression
		)
		{isValidDelimiter(getDelimiterType(LA(1))) || failDelimiter()}?
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		reportError(ex);
		recoveryDepth++;
		skipToDelimiter();
		resynced = 1;
		recoveryDepth--;
		arrayInitializerFirst_AST = currentAST.root;
	}

arrayInitializerNested[int& resynced]
	:	{	if (resynced == 0) {
				try { match(COMMA); } catch (antlr::RecognitionException& missing) { reportError(missing); }
			} }
		arrayInitializer
		{isValidDelimiter(getDelimiterType(LA(1))) || failDelimiter()}?
		{ resynced = 0; }
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		checkKillThread();
		reportError(ex);
		recoveryDepth++;
		skipToDelimiter();
		resynced = 1;
		recoveryDepth--;
		arrayInitializerNested_AST = currentAST.root;
	}

argList
{ TokenRange range; if (!isGuessing()) beginTokenRange(range, true); }
	:	(	expressionList
		|	{LA(1) == RPAREN || noViableAlt()}?
			{ #argList = #[ELIST,"ELIST"]; }
		)
		{ closeTokenRange(range, #argList, true); }
	;

expression
{ IncBlockScope scope(ExpressionReuseKey, this); if (scope.tryReuse(returnAST)) return; }
	:	assignmentExpression
		{ #expression = makeTree(EXPR, "EXPR", {#expression});
		  scope.remember(#expression);
		  closeTokenRange(scope.range, #expression, false); }
	;

expressionList
	:	expression ( COMMA! expression )*
		{ #expressionList = makeTree(ELIST, "ELIST", {#expressionList}); }
	;

// ---------------------------------------------------------------------------------------------
// Blocks and statement lists

compoundStatement
{ antlr::RefToken open = LT(1); antlr::RefToken endTok; }
	:	lc:LCURLY^ { checkKillThread(); #lc->setType(SLIST); }
		statementList[false]
		endTok=rcurly! { lastBlockEnd = endTok; }
		{ setNodeSection(#compoundStatement, open, endTok); }
	;

statementList[bool stopAtCase]
{ IncBlockScope scope(StatementListReuseKey, this); if (scope.tryReuse(returnAST)) return;
  RecoveryHandle handle(&currentAST, "statementList", this, [this]() { return statementListResync(); }, false);
  antlr::ASTPair* savedList = currentStatementList; if (!isGuessing()) currentStatementList = &currentAST; }
	:	(	{isLoopToken(LA(1)) && !handle.stop && !(stopAtCase && (LA(1) == LITERAL_case || LA(1) == LITERAL_default))}?
			statementListItem[handle]
		)*
		{ currentStatementList = savedList; scope.remember(#statementList); }
	;
	exception catch [antlr::RecognitionException& ex] {
		if (!isGuessing()) currentStatementList = savedList;
		throw;
	}

statementListItem[RecoveryHandle& handle]
{ TokenRange range; }
	:	{ handle.clearPendingNodes(); markTokenRangeStart(range, false); }
		(	{isStatementStart(LA(1))}? b:blockStatement
		|	{noViableAlt()}? .
		)
		{ closeTokenRange(range, #b, false); handle.progress++; }
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		checkKillThread();
		handle.recover(ex);
	}

blockStatement
{ NestingGuard nesting(this); antlr::RefAST mods; }
	:	{isLocalDeclarationStart() && isDeclarationAhead()}?
		m:modifiers! { mods = #m; }
		(	declaration[mods] s1:SEMI! { statementEnded(s1); }
		|	classDefinition[mods]
		)
	|	{isKeywordStatementStart(LA(1))}? keywordStatement
	|	{LA(1) == IDENT && LA(2) == COLON}? li:IDENT c:COLON^
		{ #li->setType(LABEL_IDENT); #c->setType(LABELED_STAT); }
		statement
	|	{isExpressionStart(LA(1))}? expression s2:SEMI! { statementEnded(s2); }
	;

localClassOrStatement
{ antlr::RefAST mods; }
	:	{(LA(1) == AT || LA(1) == LITERAL_class || isModifierToken(LA(1)))
		 && !(LA(1) == LITERAL_synchronized && LA(2) == LPAREN) && !(LA(1) == LITERAL_static && LA(2) == LCURLY)}?
		m:modifiers! { mods = #m; } classDefinition[mods]
	|	keywordStatement
	;

// A statement in the body of another statement: reusable, and recovering on its own.
statement
{ NestingGuard nesting(this); IncBlockScope scope(StatementReuseKey, this); if (scope.tryReuse(returnAST)) return;
  RecoveryHandle handle(&currentAST, "statement", this, [this]() { return resyncStatement(); }, true); }
	:	{ clearCurrentPendingFrame(); }
		blockStatement
		{ handle.progress++; scope.remember(#statement); closeTokenRange(scope.range, #statement, false); }
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		checkKillThread();
		handle.recover(ex);
		antlr::RefAST result;
		for (;;) {
			if (handle.stop || LA(1) == RCURLY || LA(1) == EOF_TYPE) {
				reportError(antlr::NoViableAltException(LT(1), getFilename()));
				antlr::RefAST empty = astFactory->create(EMPTY_STAT, ";");
				empty->setNextSibling(currentAST.root);
				result = empty;
				lastStatementEnd = LT(1);
				break;
			}
			try {
				clearCurrentPendingFrame();
				blockStatement();
				antlr::RefAST again = returnAST;
				if (again) {
					getLastSibling(again)->setNextSibling(currentAST.root);
					result = again;
				} else {
					result = currentAST.root;
				}
				handle.progress++;
				break;
			} catch (antlr::RecognitionException& ex2) {
				checkKillThread();
				handle.recover(ex2);
			}
		}
		statement_AST = result;
		scope.remember(statement_AST);
		closeTokenRange(scope.range, statement_AST, false);
	}

keywordStatement
{ antlr::RefToken startTok = LT(1); antlr::RefToken endTok; }
	:	compoundStatement
	|	i:LITERAL_if^ LPAREN! expression RPAREN! statement
		(	options{greedy=true;}: {isStatementStart(LA(2))}? LITERAL_else! statement )?
		{ setNodeSection(#i, startTok, lastStatementEnd); }
	|	forStatement
	|	w:LITERAL_while^ LPAREN! expression RPAREN! statement
		{ setNodeSection(#w, startTok, lastStatementEnd); }
	|	doStatement
	|	( LITERAL_break^ | LITERAL_continue^ )
		( l:IDENT { #l->setType(LABEL_IDENT); } | {LA(1) == SEMI || noViableAlt()}? )
		s1:SEMI! { statementEnded(s1); }
	|	LITERAL_return^
		( expression | {LA(1) == SEMI || noViableAlt()}? )
		s2:SEMI! { statementEnded(s2); }
	|	sw:LITERAL_switch^ { checkKillThread(); }
		LPAREN! expression RPAREN! LCURLY!
		( options{generateAmbigWarnings=false;}: {LA(1) == LITERAL_case || LA(1) == LITERAL_default}? casesGroup )*
		endTok=rcurly! { lastClosingBrace = endTok; setNodeSection(#sw, startTok, lastClosingBrace); }
	|	tryStatement
	|	LITERAL_throw^ expression s3:SEMI! { statementEnded(s3); }
	|	sy:LITERAL_synchronized^ LPAREN! expression RPAREN! compoundStatement
		{ setNodeSection(#sy, startTok, lastStatementEnd); }
	|	LITERAL_assert^ expression
		( COLON! expression | {LA(1) == SEMI || noViableAlt()}? )
		s4:SEMI! { statementEnded(s4); }
	|	e:SEMI { #e->setType(EMPTY_STAT); lastStatementEnd = e; }
	;

doStatement
{ antlr::RefToken startTok = LT(1); std::unique_ptr<RecoveryHandle> handle; antlr::RefAST body; }
	:	d:LITERAL_do^ b:statement { body = #b; }
		LITERAL_while! LPAREN!
		{ handle.reset(new RecoveryHandle(&currentAST, "do-while condition", this, nullptr, false)); handle->clearPendingNodes(); }
		expression { handle->progress++; }
		RPAREN! s:SEMI!
		{ setNodeSection(#d, startTok, s); statementEnded(s); }
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		checkKillThread();
		antlr::ASTPair result;
		if (body) {
			antlr::RefAST parent = currentAST.root;
			if (parent) parent->setFirstChild(antlr::nullAST);
			body->setNextSibling(antlr::nullAST);
			astFactory->addASTChild(result, body);
		}
		reportError(ex);
		recoveryDepth++;
		resyncStatement();
		if (LA(1) == SEMI) consume();
		recoveryDepth--;
		if (handle) flushPendingNodes(result);
		doStatement_AST = result.root;
	}

tryStatement
{ antlr::RefToken startTok = LT(1); }
	:	t:LITERAL_try^ compoundStatement
		tryHandlers
		{ setNodeSection(#t, startTok, lastStatementEnd); }
	;

tryHandlers
	:	( options{greedy=true;}: {LA(2) == LPAREN}? catchClause )*
		( options{greedy=true;}: {LA(2) == LCURLY}? finallyClause )?
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		reportError(ex);
		if (currentStatementList) flushPendingNodes(*currentStatementList);
		clearCurrentPendingFrame();
		tryHandlers_AST = currentAST.root;
	}

catchClause
{ antlr::RefToken startTok = LT(1); }
	:	c:LITERAL_catch^ LPAREN! parameterDeclaration RPAREN! compoundStatement
		{ setNodeSection(#c, startTok, lastStatementEnd); }
	;

finallyClause
	:	LITERAL_finally^ compoundStatement
	;

// for and for-each
forStatement
{ antlr::RefToken startTok = LT(1); }
	:	f:LITERAL_for^ LPAREN!
		(	{isPlainForInitAhead()}? forControl
		|	( forInit SEMI ) => forControl
		|	{isForEachStart()}? forEachClause
		)
		forCloseParen
		statement
		{ setNodeSection(#f, startTok, lastStatementEnd); }
	;

forCloseParen
	:	RPAREN!
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		reportError(ex);
	}

forControl
{ antlr::ASTPair errorPair;
  RecoveryHandle handle(&errorPair, "forCond-and-forIter", this, nullptr, false); }
	:	forInit SEMI!
		{ handle.clearPendingNodes(); }
		forCondition[handle]
		forSecondSemi
		{ handle.progress++; handle.clearPendingNodes(); }
		forIterator[handle, errorPair]
	;

forSecondSemi
	:	SEMI!
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		reportError(ex);
	}

forInit
	:	(	{isForInitDeclarationStart() && isDeclarationAhead()}?
			m:modifiers! declaration[#m]
		|	{isExpressionStart(LA(1))}? expressionList
		|	{LA(1) == SEMI || noViableAlt()}?
		)
		{ #forInit = makeTree(FOR_INIT, "FOR_INIT", {#forInit}); }
	;

forCondition[RecoveryHandle& handle]
	:	forConditionBody[handle]
		{ #forCondition = makeTree(FOR_CONDITION, "FOR_CONDITION", {#forCondition}); }
	;

forConditionBody[RecoveryHandle& handle]
	:	(	{isExpressionStart(LA(1))}? expression
		|	{LA(1) == SEMI || noViableAlt()}?
		)
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		reportError(ex);
		handle.flushPendingNodes();
		forConditionBody_AST = currentAST.root;
	}

forIterator[RecoveryHandle& handle, antlr::ASTPair& errorPair]
	:	forIteratorBody[handle, errorPair]
		{ #forIterator = makeTree(FOR_ITERATOR, "FOR_ITERATOR", {#forIterator}); }
	;

forIteratorBody[RecoveryHandle& handle, antlr::ASTPair& errorPair]
	:	(	{isExpressionStart(LA(1))}? el:expressionList
			{	if (errorPair.root) {
					antlr::ASTPair tail;
					tail.root = #el;
					tail.child = getLastChild(#el);
					astFactory->addASTChild(tail, errorPair.root);
				} }
		|	{LA(1) == RPAREN || noViableAlt()}?
		)
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		reportError(ex);
		handle.flushPendingNodes();
		astFactory->addASTChild(currentAST, errorPair.root);
		antlr::RefAST elist = astFactory->create(ELIST, "ELIST");
		elist->setFirstChild(currentAST.root);
		forIteratorBody_AST = elist;
	}

forEachClause
	:	parameterDeclaration COLON! forEachExpression
		{ #forEachClause = makeTree(FOR_EACH_CLAUSE, "FOR_EACH_CLAUSE", {#forEachClause}); }
	;

forEachExpression
	:	expression
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		astFactory->addASTChild(currentAST, astFactory->create(SPLIT_ERROR_EXPR, "SPLIT_ERROR_EXPR"));
		flushPendingNodes(currentAST);
		clearCurrentPendingFrame();
		forEachExpression_AST = currentAST.root;
	}

// switch
casesGroup
{ RecoveryHandle handle(&currentAST, "switch-cases", this, nullptr, false); bool shouldConsume = false; int labels = 0; }
	:	(	options{greedy=true;}: {isCaseLabelAhead()}?
			caseLabelItem[handle, shouldConsume] { labels++; }
		)*
		{labels > 0 || noViableAlt()}?
		caseStatementList
		{ #casesGroup = makeTree(CASE_GROUP, "CASE_GROUP", {#casesGroup}); }
	;

caseLabelItem[RecoveryHandle& handle, bool& shouldConsume]
	:	{ handle.clearPendingNodes(); }
		caseLabel { shouldConsume = false; }
	;
	exception catch [antlr::RecognitionException& ex] {
		if (isGuessing()) throw;
		checkKillThread();
		reportError(ex);
		recoveryDepth++;
		try {
			caseErrorRecovery(shouldConsume);
		} catch (...) {
			recoveryDepth--;
			throw;
		}
		recoveryDepth--;
		antlr::RefAST caseError = astFactory->create(CASE_ERROR, "CASE_ERROR");
		caseError->setFirstChild(buildSplitErrorExpr());
		caseLabelItem_AST = caseError;
	}

caseLabel
	:	(	LITERAL_default
		|	LITERAL_case^ expression
		)
		COLON!
	;

caseStatementList
	:	statementList[true]
		{ #caseStatementList = makeTree(SLIST, "SLIST", {#caseStatementList}); }
	;

// ---------------------------------------------------------------------------------------------
// Expressions

assignmentExpression
{ NestingGuard nesting(this); if (loneOperand()) return;
  int pendingMark = isGuessing() ? -1 : pendingFrameSize(); }
	:	conditionalExpression
		(	(	ASSIGN^ | PLUS_ASSIGN^ | MINUS_ASSIGN^ | STAR_ASSIGN^ | DIV_ASSIGN^ | MOD_ASSIGN^
			|	SR_ASSIGN^ | BSR_ASSIGN^ | SL_ASSIGN^ | BAND_ASSIGN^ | BXOR_ASSIGN^ | BOR_ASSIGN^
			)
			assignmentExpression
			{ truncatePendingNodes(pendingMark); pushPendingNode(#assignmentExpression); if (recoveryDepth == 0) markFrameFresh(); }
		|	{isAssignmentEnd(LA(1)) || noViableAlt()}?
		)
	;

conditionalExpression
{ NestingGuard nesting(this); }
	:	binaryExpression
		(	q:QUESTION^ assignmentExpression c:COLON! conditionalExpression
			{ linkSpNode(#q, #c); }
		|	{isConditionalFollow(LA(1)) || noViableAlt()}?
		)
	;

binaryExpression
{ int operators = 0; }
	:	unaryExpression[true]
		(	options{greedy=true;}:
			{ countBinaryOperator(operators); }
			(	LOR | LAND | BOR | BXOR | BAND | NOT_EQUAL | EQUAL | LT_ | GT | LE | GE
			|	SL | SR | BSR | PLUS | MINUS | STAR | DIV | MOD
			)
			unaryExpression[true]
		|	{ countBinaryOperator(operators); }
			LITERAL_instanceof typeSpec[true]
		)*
		{isBinaryEnd(LA(1)) || noViableAlt()}?
		{ #binaryExpression = buildBinaryExpression(#binaryExpression); }
	;

// A class cast's operand takes no prefix + - ++ -- (arithmeticPrefix false): "(T) -x" is a binary
// expression. The operand alternatives (logical and bitwise not, casts, postfix expressions) are
// kept in this rule, saving a rule call for every operand, and hold a nesting level of their own
// (operandLevel) as a rule of their own would: the nesting bound is met at the same depth.
unaryExpression[bool arithmeticPrefix]
{ NestingGuard nesting(this); std::optional<NestingGuard> operandLevel; int pendingMark = -1;
  if (arithmeticPrefix && isUnaryOperandStart(LA(1))) operandLevel.emplace(this); }
	:	{arithmeticPrefix}? INC^ unaryExpression[true]
	|	{arithmeticPrefix}? DEC^ unaryExpression[true]
	|	{arithmeticPrefix}? m:MINUS^ { #m->setType(UNARY_MINUS); } unaryExpression[true]
	|	{arithmeticPrefix}? p:PLUS^ { #p->setType(UNARY_PLUS); } unaryExpression[true]
	|	BNOT^ unaryExpression[true]
	|	LNOT^ unaryExpression[true]
	|	{LA(1) == LPAREN && isBuiltInTypeToken(LA(2)) && isCastAhead(true)}?
		{ pendingMark = pendingFrameSize(); }
		lp:LPAREN^ { #lp->setType(TYPECAST); } builtInTypeSpec[true] rp:RPAREN!
		{ linkSpNode(#lp, #rp); }
		unaryExpression[true]
		{ truncatePendingNodes(pendingMark); pushPendingNode(#unaryExpression); if (recoveryDepth == 0) markFrameFresh(); }
	|	{LA(1) == LPAREN && LA(2) == IDENT && isCastAhead(false)}?
		{ pendingMark = pendingFrameSize(); }
		lp2:LPAREN^ { #lp2->setType(TYPECAST); } classTypeSpec[true, false] rp2:RPAREN!
		{ linkSpNode(#lp2, #rp2); }
		unaryExpression[false]
		{ truncatePendingNodes(pendingMark); pushPendingNode(#unaryExpression); if (recoveryDepth == 0) markFrameFresh(); }
	|	{isPostfixSecondToken(LA(2))}? postfixExpression
	;

postfixExpression
{ ChainLinks chain(this); int pendingMark = isGuessing() ? -1 : pendingFrameSize(); }
	:	primaryExpression
		(	options{greedy=true;}:
			d:DOT^ { chain.add(); } ( typeArguments )?
			(	IDENT { truncatePendingNodes(pendingMark); pushPendingNode(#postfixExpression); }
				(	options{greedy=true;}:
					lp:LPAREN^ { chain.add(); #lp->setType(METHOD_CALL); truncatePendingNodes(pendingMark); pushPendingNode(#postfixExpression); }
					argList rp:RPAREN!
					{ setNodeSection(#lp, lp, rp); }
				)?
			|	LITERAL_super { truncatePendingNodes(pendingMark); pushPendingNode(#postfixExpression); }
				(	sp:LPAREN^ { #sp->setType(SUPER_CTOR_CALL); } argList RPAREN!
				|	DOT^ ( typeArguments )? IDENT { replacePendingNode(#postfixExpression); }
					(	options{greedy=true;}:
						mp:LPAREN^ { #mp->setType(METHOD_CALL); } argList RPAREN!
					)?
				)
			)
		|	DOT^ LITERAL_this { chain.add(); truncatePendingNodes(pendingMark); pushPendingNode(#postfixExpression); }
		|	DOT^ { chain.add(); } newExpression { truncatePendingNodes(pendingMark); pushPendingNode(#postfixExpression); }
		|	lb:LBRACK^ { chain.add(); #lb->setType(INDEX_OP); } expression rb:RBRACK!
			{ setNodeTokenRange(#lb, lb, rb); }
		)*
		(	in:INC^ { #in->setType(POST_INC); }
		|	de:DEC^ { #de->setType(POST_DEC); }
		|	{isSelectorEnd(LA(1)) || noViableAlt()}?
		)
	;

primaryExpression
{ ChainLinks chain(this); }
	:	identifierPrimary
		(	options{greedy=true;}: {LA(2) == LITERAL_class}? DOT^ LITERAL_class { replacePendingNode(#primaryExpression); } )?
		{isPrimaryEnd(LA(1)) || noViableAlt()}?
	|	literal
	|	LITERAL_true
	|	LITERAL_false
	|	LITERAL_null
	|	LITERAL_super
	|	t:LITERAL_this { pushPendingNode(#t); }
	|	newExpression
	|	lp:LPAREN! e:assignmentExpression rp:RPAREN!
		{	TNode::setParentheses(#e, #lp, #rp);
			int et = #e->getType();
			if ((et == TYPECAST || et == ASSIGN || et == PLUS_ASSIGN) && startLineOf(#e) == 0)
				setNodeSection(#e, lp, rp); }
	|	builtInType
		( lb:LBRACK^ { chain.add(); #lb->setType(ARRAY_DECLARATOR); } RBRACK! )*
		DOT^ LITERAL_class
	;

identifierPrimary
{ ChainLinks chain(this); int pendingMark = isGuessing() ? -1 : pendingFrameSize(); antlr::RefAST targs; antlr::RefAST lastTargs; }
	:	( ta:typeArguments! { targs = #ta; } )?
		i:IDENT { pushPendingNode(#i); }
		(	options{greedy=true;}:
			{LA(2) == IDENT}? DOT^ IDENT { chain.add(); replacePendingNode(#identifierPrimary); lastTargs = antlr::nullAST; }
		|	( DOT typeArguments IDENT ) =>
			DOT^ sta:typeArguments! IDENT { chain.add(); lastTargs = #sta; replacePendingNode(#identifierPrimary); }
		)*
		(	lp:LPAREN^ { #lp->setType(METHOD_CALL); truncatePendingNodes(pendingMark); pushPendingNode(#identifierPrimary); if (recoveryDepth == 0) markFrameFresh();
				if (lastTargs) astFactory->addASTChild(currentAST, lastTargs); else if (targs) astFactory->addASTChild(currentAST, targs); }
			argList rp:RPAREN!
			{ setNodeSection(#lp, lp, rp); }
		|	{LA(2) == RBRACK}? ( options{greedy=true;}: {LA(2) == RBRACK}? lb:LBRACK^ { chain.add(); #lb->setType(ARRAY_DECLARATOR); } RBRACK! )+
		|	{isPrimaryEnd(LA(1)) || noViableAlt()}?
		)
	;

newExpression
{ int pendingMark = isGuessing() ? -1 : pendingFrameSize(); antlr::RefAST newNode; }
	:	n:LITERAL_new^
		( typeArguments )?
		creatorType
		{ newNode = #n; truncatePendingNodes(pendingMark); pushPendingNode(#newExpression); if (recoveryDepth == 0) markFrameFresh(); }
		(	lp:LPAREN! argList rp:RPAREN!
			{ linkSpNode(#n, #lp); setNodeSection(#n, n, rp); }
			( options{greedy=true;}: classBlock )?
		|	newArrayDeclarator ( options{greedy=true;}: arrayInitializer )?
		)
		{isPrimaryEnd(LA(1)) || noViableAlt()}?
	;
	exception catch [antlr::RecognitionException& ex] {
		if (!isGuessing() && newNode && newNode->getFirstChild()) {
			newNode->getFirstChild()->setNextSibling(astFactory->create(MISSING_ERROR_EXPR, "MISSING_ERROR_EXPR"));
		}
		throw;
	}

creatorType
	:	classOrInterfaceType[false, false, false]
	|	builtInType
	;

newArrayDeclarator
{ ChainLinks chain(this); }
	:	(	options{greedy=true;}:
			{LA(2) == RBRACK || isExpressionStart(LA(2))}?
			lb:LBRACK^ { chain.add(); #lb->setType(ARRAY_DECLARATOR); }
			( expression )?
			RBRACK!
		)+
	;

literal
	:	NUM_INT | CHAR_LITERAL | s:STRING_LITERAL { pushPendingNode(#s); } | NUM_FLOAT | NUM_LONG | NUM_DOUBLE
	;


// =============================================================================================
// Lexer

class JavaLexer extends Lexer("JavaLexerBase");
options {
	exportVocab = Java;
	importVocab = JavaVocab;
	testLiterals = false;
	defaultErrorHandler = true;
	k = 4;
	charVocabulary = '\u0000'..'\u00FF';
	codeGenBitsetTestThreshold = 20;
}

LPAREN options{defaultErrorHandler=false;} : '(' ;
RPAREN options{defaultErrorHandler=false;} : ')' ;
LBRACK options{defaultErrorHandler=false;} : '[' ;
RBRACK options{defaultErrorHandler=false;} : ']' ;
LCURLY options{defaultErrorHandler=false;} : '{' ;
RCURLY options{defaultErrorHandler=false;} : '}' ;
COMMA options{defaultErrorHandler=false;} : ',' ;
COLON options{defaultErrorHandler=false;} : ':' ;
SEMI options{defaultErrorHandler=false;} : ';' ;
QUESTION options{defaultErrorHandler=false;} : '?' ;
AT options{defaultErrorHandler=false;} : '@' ;
BNOT options{defaultErrorHandler=false;} : '~' ;

ASSIGN options{defaultErrorHandler=false;} : '=' ;
EQUAL options{defaultErrorHandler=false;} : "==" ;
LNOT options{defaultErrorHandler=false;} : '!' ;
NOT_EQUAL options{defaultErrorHandler=false;} : "!=" ;
DIV options{defaultErrorHandler=false;} : '/' ;
DIV_ASSIGN options{defaultErrorHandler=false;} : "/=" ;
PLUS options{defaultErrorHandler=false;} : '+' ;
PLUS_ASSIGN options{defaultErrorHandler=false;} : "+=" ;
INC options{defaultErrorHandler=false;} : "++" ;
MINUS options{defaultErrorHandler=false;} : '-' ;
MINUS_ASSIGN options{defaultErrorHandler=false;} : "-=" ;
DEC options{defaultErrorHandler=false;} : "--" ;
STAR options{defaultErrorHandler=false;} : '*' ;
STAR_ASSIGN options{defaultErrorHandler=false;} : "*=" ;
MOD options{defaultErrorHandler=false;} : '%' ;
MOD_ASSIGN options{defaultErrorHandler=false;} : "%=" ;
SR options{defaultErrorHandler=false;} : ">>" ;
SR_ASSIGN options{defaultErrorHandler=false;} : ">>=" ;
BSR options{defaultErrorHandler=false;} : ">>>" ;
BSR_ASSIGN options{defaultErrorHandler=false;} : ">>>=" ;
GE options{defaultErrorHandler=false;} : ">=" ;
GT options{defaultErrorHandler=false;} : ">" ;
SL options{defaultErrorHandler=false;} : "<<" ;
SL_ASSIGN options{defaultErrorHandler=false;} : "<<=" ;
LE options{defaultErrorHandler=false;} : "<=" ;
LT_ options{defaultErrorHandler=false;} : '<' ;
BXOR options{defaultErrorHandler=false;} : '^' ;
BXOR_ASSIGN options{defaultErrorHandler=false;} : "^=" ;
BOR options{defaultErrorHandler=false;} : '|' ;
BOR_ASSIGN options{defaultErrorHandler=false;} : "|=" ;
LOR options{defaultErrorHandler=false;} : "||" ;
BAND options{defaultErrorHandler=false;} : '&' ;
BAND_ASSIGN options{defaultErrorHandler=false;} : "&=" ;
LAND options{defaultErrorHandler=false;} : "&&" ;

WS options{defaultErrorHandler=false;}
	:	(	options{greedy=true;}:
			' '
		|	'\t'
		|	'\f'
		|	(	options{generateAmbigWarnings=false;}:
				"\r\n"
			|	'\r'
			|	'\n'
			)
			{ newline(); }
		)+
		{ _ttype = antlr::Token::SKIP; }
	;

SL_COMMENT options{defaultErrorHandler=false;}
	:	"//"
		{ skipLineCommentBody(); }
		( options{greedy=true;}: '\n' | '\r' ( options{greedy=true;}: '\n' )? )?
		{ _ttype = antlr::Token::SKIP; newline(); }
	;

ML_COMMENT options{defaultErrorHandler=false;}
	:	"/*"
		{ _ttype = skipBlockCommentBody() ? antlr::Token::SKIP : ERROR_TOKEN; }
	;

// Control characters inside a name are part of it but not of its spelling, as the compiler reads
// them: "a\u0001b" is the name "ab". A name cannot begin with one.
IDENT options{defaultErrorHandler=false; testLiterals=true;}
	:	('a'..'z'|'A'..'Z'|'_'|'$'|'\u0080'..'\u00FF')
		// The rest in one step; the loop after it takes what is left only while guessing.
		{ consumeIdentifierTail(); }
		( options{greedy=true;}: 'a'..'z'|'A'..'Z'|'_'|'$'|'0'..'9'|'\u0080'..'\u00FF'
		|	'\u0000'..'\u0008'! | '\u000E'..'\u001B'! | '\u007F'! )*
	;

CHAR_LITERAL options{defaultErrorHandler=false;}
{ bool bad = false; }
	:	'\''
		(	ESC
		|	~('\''|'\n'|'\r'|'\\')
		|	{ literalByteError(); bad = true; _ttype = ERROR_TOKEN; }
		)
		{	if (!bad) {
				if (LA(1) == '\'') match('\'');
				else _ttype = ERROR_TOKEN;
			} }
	;

STRING_LITERAL options{defaultErrorHandler=false;}
	:	'"'
		( options{greedy=true;}: ESC | ~('"'|'\\'|'\n'|'\r') )*
		{	if (LA(1) == '"') match('"');
			else _ttype = ERROR_TOKEN; }
	;

protected
ESC options{defaultErrorHandler=false;}
	:	'\\'
		(	options{generateAmbigWarnings=false;}:
			'n' | 'r' | 't' | 'b' | 'f' | '"' | '\'' | '\\'
		|	( options{greedy=true;}: 'u' )+
			{	for (int i = 0; i < 4; ++i) {
					if (isHexDigit(LA(1))) mHEX_DIGIT(false);
					else { literalByteReport(); break; }
				} }
		|	'0'..'3'
			(	options{greedy=true;}:
				'0'..'7' ( options{greedy=true;}: '0'..'7' )?
			)?
		|	'4'..'7' ( options{greedy=true;}: '0'..'7' )?
		|	{ literalByteError(); }
		)
	;

protected
HEX_DIGIT options{defaultErrorHandler=false;}
	:	('0'..'9'|'A'..'F'|'a'..'f')
	;

protected
EXPONENT
	:	('e'|'E') ( options{greedy=true;}: '+' | '-' )? ( options{greedy=true;}: '0'..'9' )+
	;
	exception catch [antlr::RecognitionException& ex] {
		if (inputState->guessing > 0) throw;
		reportError(ex);
		recoverToFloatSuffix();
	}

protected
FLOAT_SUFFIX options{defaultErrorHandler=false;}
	:	'f' | 'F' | 'd' | 'D'
	;

NUM_INT options{defaultErrorHandler=false;}
{ bool isDecimal = false; bool bad = false; antlr::RefToken t; }
	:	'.' { _ttype = DOT; }
		(	options{greedy=true;}:
			{LA(2) == '.'}? ".." { _ttype = TRIPLE_DOT; }
		|	( options{greedy=true;}: '0'..'9' )+
			( options{greedy=true;}: EXPONENT )?
			( options{greedy=true;}: f1:FLOAT_SUFFIX { t = f1; } )?
			{ _ttype = floatType(t); }
		)?
	|	(	'0' { isDecimal = true; }
			(	options{greedy=true;}:
				('x'|'X')
				{	isDecimal = false; _ttype = lexHexLiteralRest(); bad = _ttype != NUM_INT; }
			|	( ('0'..'9')+ ('.' | 'e' | 'E' | 'f' | 'F' | 'd' | 'D') ) =>
				( options{greedy=true;}: '0'..'9' )+
			|	( options{greedy=true;}: '0'..'7' )+
			)?
		|	('1'..'9') ( options{greedy=true;}: '0'..'9' )* { isDecimal = true; }
		)
		(	options{greedy=true;}:
			{!bad}? ('l'|'L') { _ttype = NUM_LONG; }
		|	{!bad && isDecimal}?
			(	'.' ( options{greedy=true;}: '0'..'9' )*
				( options{greedy=true;}: EXPONENT )?
				( options{greedy=true;}: f2:FLOAT_SUFFIX { t = f2; } )?
			|	EXPONENT ( options{greedy=true;}: f3:FLOAT_SUFFIX { t = f3; } )?
			|	f4:FLOAT_SUFFIX { t = f4; }
			)
			{ _ttype = floatType(t); }
		)?
	;
