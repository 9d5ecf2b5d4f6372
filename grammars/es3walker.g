// Tree walker of the ES3 parser's trees: puts what a script declares into the JavaScript model
// of its file (variables, functions with parameters and body scopes, object literals as classes,
// members made by assignments) and types it as far as it can be inferred.
//
// Every rule reports a node that does not fit and goes on with that node's next sibling. Chains
// that the parser builds without recursion (operator chains, member and call chains) are walked
// by loops in the members below, so that the walk's depth stays that of the parser's recursion.

header "pre_include_hpp" {
#include "webmodel/ES3WalkerBase.h"
#include "webmodel/JsField.h"
#include "webmodel/JsMethodType.h"
#include <deque>
#include <vector>
}

options {
	language = "Cpp";
}

class ES3Walker extends TreeParser("ES3WalkerBase");
options {
	importVocab = ES3;
	exportVocab = ES3Walker;
	buildAST = false;
	defaultErrorHandler = true;
}

{
private:
	// Fixed types by the id of a core type (one digit).
	static JsTypeRef fixedType(int id) { return JsTypeRef(coreTypeId(id)); }
	static const String& coreTypeId(int id);
	static void setType(JsTypeRef* target, int id)
	{
		if (target)
			target->assign(fixedType(id));
	}
	static bool isNullLiteral(const antlr::RefAST& node) { return node && node->getType() == LITERAL_null; }
	static bool isNumber(JsTypeRef& ref)
	{
		JsClass* number = numberClass();
		return number && ref.resolve() == number;
	}
	static JsClass* numberClass();
	static bool isExpressionStart(int type);

	JsClass* currentClass() const { return scope.currentClass(); }
	parsedinfo::Type* holderForExpression(const antlr::RefAST& node);
	parsedinfo::Type* holderForStatement(const antlr::RefAST& node);
	parsedinfo::Type* holderForBlock(const antlr::RefAST& node);
	JsTypeRef* declareVariable(const antlr::RefAST& name, JsField** member);
	JsTypeRef deferredType(const std::string& text, bool bindNow);
	void walkAssignment(const antlr::RefAST& node, JsTypeRef* resultType, JsField* declaredMember, bool plain);
	void walkOperatorChain(const antlr::RefAST& node, JsTypeRef* resultType, JsField* declaredMember);
	void walkMemberChain(const antlr::RefAST& node);
	void typeChain(const antlr::RefAST& node, JsTypeRef* resultType, JsField* declaredMember);
	void callExpression(const antlr::RefAST& node, JsTypeRef* resultType, bool* isFunctionValue);
	void typeNewInstance(JsTypeRef& operand, JsTypeRef* resultType);
	JsMethodType* enterFunction(ScopeGuard& guard, const antlr::RefAST& name, const antlr::RefAST& args,
		JsTypeRef* resultType, JsField* declaredMember);
	void addParameter(JsMethodType* fn, const antlr::RefAST& name, std::string& parameters);
	JsTypeRef* propertyTarget(const antlr::RefAST& name, JsTypeRef* resultType);

	// Calls whose callee is typed as well nest; beyond this depth callees are walked untyped.
	int calleeDepth = 0;
}

// A sibling chain of top-level statements, into the global (or, with local, the local) holder.
program [bool local]
{ enterFileScope(local); }
	:	( { checkStop(); } statement[nullptr] )*
	;

statement [JsTypeRef* returnTarget]
{ ScopeGuard guard(scope); }
	:	block[returnTarget]
	|	variableStatement
	|	SEMIC
	|	{ guard.enter(holderForExpression(_t)); } commaExpression[nullptr]
	|	{ guard.enter(holderForStatement(_t)); }
		(	ifStatement[returnTarget]
		|	doStatement[returnTarget]
		|	whileStatement[returnTarget]
		|	forStatement[returnTarget]
		|	continueStatement
		|	breakStatement
		|	returnStatement[returnTarget]
		|	withStatement[returnTarget]
		|	labelledStatement[returnTarget]
		|	switchStatement[returnTarget]
		|	throwStatement
		|	tryStatement[returnTarget]
		)
	;

block [JsTypeRef* returnTarget]
{ ScopeGuard guard(scope); }
	:	#( b:BLOCK { guard.enter(holderForBlock(b)); } ( statement[returnTarget] )* )
	;

variableStatement
{ JsField* member = nullptr; JsTypeRef* type = nullptr; }
	:	#( "var"
			(	id:Identifier { declareVariable(id, nullptr); }
			|	#( ASSIGN id2:Identifier { member = nullptr; type = declareVariable(id2, &member); }
					expression[type, member] )
			)+
		)
	;

commaExpression [JsTypeRef* resultType]
	:	expression[resultType, nullptr]
	|	#( CEXPR ( expression[nullptr, nullptr] )+ )
	;

ifStatement [JsTypeRef* returnTarget]
	:	#( "if" commaExpression[nullptr] ( statement[returnTarget] )+ )
	;

doStatement [JsTypeRef* returnTarget]
	:	#( "do" statement[returnTarget] commaExpression[nullptr] )
	;

whileStatement [JsTypeRef* returnTarget]
	:	#( "while" commaExpression[nullptr] statement[returnTarget] )
	;

forStatement [JsTypeRef* returnTarget]
	:	#( "for"
			(	#( FORSTEP ( variableStatement | optionalForExpression ) optionalForExpression optionalForExpression )
			|	#( FORITER ( variableStatement | forExpression ) forExpression )
			)
			statement[returnTarget]
		)
	;

optionalForExpression
	:	#( EXPR ( commaExpression[nullptr] )? )
	;

forExpression
	:	#( EXPR commaExpression[nullptr] )
	;

continueStatement
	:	#( "continue" ( Identifier )? )
	;

breakStatement
	:	#( "break" ( Identifier )? )
	;

returnStatement [JsTypeRef* returnTarget]
	:	#( "return" ( commaExpression[returnTarget] )? )
	;

withStatement [JsTypeRef* returnTarget]
	:	#( "with" commaExpression[nullptr] statement[returnTarget] )
	;

labelledStatement [JsTypeRef* returnTarget]
	:	#( LABELLED Identifier statement[returnTarget] )
	;

switchStatement [JsTypeRef* returnTarget]
	:	#( "switch" commaExpression[nullptr] ( defaultClause[returnTarget] )? ( caseClause[returnTarget] )* )
	;

defaultClause [JsTypeRef* returnTarget]
	:	#( "default" ( statement[returnTarget] )* )
	;

caseClause [JsTypeRef* returnTarget]
	:	#( "case" commaExpression[nullptr] ( statement[returnTarget] )* )
	;

throwStatement
	:	#( "throw" commaExpression[nullptr] )
	;

// A return inside the try block types the function as a return anywhere else does.
tryStatement [JsTypeRef* returnTarget]
	:	#( "try" block[returnTarget] ( catchClause[returnTarget] )? ( finallyClause[returnTarget] )? )
	;

// The exception variable is not declared.
catchClause [JsTypeRef* returnTarget]
	:	#( "catch" Identifier block[returnTarget] )
	;

finallyClause [JsTypeRef* returnTarget]
	:	#( "finally" block[returnTarget] )
	;

expression [JsTypeRef* resultType, JsField* declaredMember]
{ antlr::RefAST node = _t; antlr::RefAST first; antlr::RefAST second; }
	:	leftHandSideExpression[resultType, declaredMember, nullptr]
	|	ASSIGN { walkAssignment(node, resultType, declaredMember, true); }
	|	(	ADDASS | SUBASS | MULASS | DIVASS | MODASS | SHLASS | SHRASS | SHUASS | ANDASS | ORASS | XORASS )
		{ walkAssignment(node, resultType, declaredMember, false); }
	|	#( QUE expression[nullptr, nullptr]
			{ first = _t; } expression[resultType, declaredMember]
			{ second = _t; } expression[isNullLiteral(first) ? resultType : nullptr, declaredMember] )
		{ if (resultType && isNullLiteral(first) && isNullLiteral(second)) resultType->assign(JsTypeRef()); }
	|	(	LOR | LAND | EQ | NEQ | SAME | NSAME | LT_ | GT | LTE | GTE | "instanceof" | "in"
		|	ADD | SUB | MUL | DIV | MOD | SHL | SHR | SHU | AND | OR | XOR
		|	NOT | INV | NEG | POS | INC | DEC | PINC | PDEC | "delete" | "typeof" | "void" )
		{ walkOperatorChain(node, resultType, declaredMember); }
	|	ERROR_
	;

leftHandSideExpression [JsTypeRef* resultType, JsField* declaredMember, bool* isFunctionValue]
{
	antlr::RefAST node = _t;
	bool functionValue = false;
	if (resultType && node && node != ASTNULL) {
		int type = node->getType();
		if (type == LITERAL_new && node->getFirstChild())
			type = node->getFirstChild()->getType();
		functionValue = type == LITERAL_function || type == PAREXPR;
		if (isFunctionValue)
			*isFunctionValue = functionValue;
	}
	JsTypeRef* primaryTarget = (isFunctionValue && !functionValue) ? nullptr : resultType;
	bool bindNow = declaredMember && node && node != ASTNULL && node->getType() == Identifier;
}
	:	primaryExpression[primaryTarget, declaredMember, bindNow]
	|	functionExpression[resultType, declaredMember]
	|	newExpression[resultType, functionValue]
		{ if (isFunctionValue && resultType) *isFunctionValue = functionValue; typeChain(node, resultType && !functionValue ? resultType : nullptr, declaredMember); }
	|	CALL
		{
			if (resultType)
				callExpression(node, resultType, &functionValue);
			else
				walkMemberChain(node);
			if (isFunctionValue && resultType)
				*isFunctionValue = functionValue;
			typeChain(node, resultType && !functionValue ? resultType : nullptr, declaredMember);
		}
	|	( BYFIELD | BYINDEX )
		{ walkMemberChain(node); typeChain(node, resultType && !functionValue ? resultType : nullptr, declaredMember); }
	;

primaryExpression [JsTypeRef* resultType, JsField* declaredMember, bool bindNow]
	:	id:Identifier { if (resultType) resultType->assign(deferredType(id->getText(), bindNow)); }
	// A parenthesised sequence, (a, b), has no type.
	|	#( PAREXPR
			(	expression[resultType, declaredMember]
			|	#( CEXPR ( expression[nullptr, nullptr] )+ )
			)
		)
	|	literal[resultType]
	;

newExpression [JsTypeRef* resultType, bool typeIt]
{ JsTypeRef local; JsTypeRef* operand = typeIt ? &local : nullptr; }
	:	#( "new"
			(	primaryExpression[operand, nullptr, false]
			|	functionExpression[operand, nullptr]
			)
		)
		{ if (typeIt) typeNewInstance(local, resultType); }
	;

functionExpression [JsTypeRef* resultType, JsField* declaredMember]
{ ScopeGuard guard(scope); JsMethodType* fn = nullptr; std::string parameters; }
	:	#( "function" ( name:Identifier )?
			{ fn = enterFunction(guard, name, _t, resultType, declaredMember); }
			#( ARGS ( p:Identifier { addParameter(fn, p, parameters); } )* )
			{ if (fn) fn->setParameterText(String::fromStdString(parameters)); }
			block[fn ? &fn->returnType() : nullptr]
		)
	;

literal [JsTypeRef* resultType]
	:	"this" { if (resultType) resultType->assign(makeDeferredJsType(String("this"), currentClass())); }
	|	"null"
	|	booleanLiteral { setType(resultType, 2); }
	|	numericLiteral { setType(resultType, 5); }
	|	StringLiteral { setType(resultType, 0); }
	|	RegularExpressionLiteral { setType(resultType, 1); }
	|	arrayLiteral { setType(resultType, 7); }
	|	{ setType(resultType, 3); } objectLiteral[resultType]
	;

booleanLiteral
	:	"true"
	|	"false"
	;

numericLiteral
	:	DecimalLiteral
	|	HexIntegerLiteral
	|	OctalIntegerLiteral
	;

arrayLiteral
	:	#( ARRAY ( #( ITEM ( expression[nullptr, nullptr] )? ) )* )
	;

objectLiteral [JsTypeRef* resultType]
{ JsTypeRef* target = nullptr; }
	:	#( OBJECT
			(	#( NAMEDVALUE { target = propertyTarget(_t, resultType); } propertyName expression[target, nullptr] )
			)*
		)
	;

propertyName
	:	Identifier
	|	StringLiteral
	|	numericLiteral
	;
