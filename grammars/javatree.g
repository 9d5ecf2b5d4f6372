// Tree walker of the Java parser's trees: builds the code model of one source file (package,
// imports, classes, members, statement scopes) and offers every matched node to the file's
// node index. Model steps live in the hand-written base class JavaTreeParserBase.
//
// Loops over members and statements continue after a node they cannot walk instead of
// stopping there, so that a broken member does not take the members after it out of the model.

header "pre_include_hpp" {
#include "analysis/JavaTreeParserBase.h"
#include "codemodel/JavaTypeAst.h"
#include "codemodel/TypeParameterInfo.h"
#include <antlr/NoViableAltException.hpp>
}

options {
	language = "Cpp";
}

class JavaTreeParser extends TreeParser("JavaTreeParserBase");
options {
	importVocab = JavaVocab;
	exportVocab = JavaTree;
	buildAST = false;
	defaultErrorHandler = true;
}

tokens {
	CONST = "const";
}

{
public:
	ClassInfoRef beginType(int rootType, const antlr::RefAST& mods, const antlr::RefAST& name, CodeUnitRef* out)
	{
		checkKillThread();
		ClassInfoRef cls = makeClassTemplate(rootType);
		if (out)
			*out = CodeUnitRef(cls);
		AnnotationList annotations;
		annotations.swap(pendingAnnotations);
		initClassHeader(cls.get(), mods, name, annotations);
		if (rootType == INTERFACE_DEF)
			cls->modifiers.set(JavaModifiers::Interface);
		else if (rootType == ENUM_DEF)
			cls->modifiers.set(JavaModifiers::Enum);
		else if (rootType == ANNOTATION_DEF)
			cls->modifiers.set(JavaModifiers::Annotation);
		return cls;
	}

	ClassInfoRef endTypeHeader(CodeUnit* parentUnit, ClassInfoRef cls, CodeUnitRef* out)
	{
		cls = registerClass(parentUnit, cls);
		registerTypeParametersOf(cls.get());
		if (out)
			*out = CodeUnitRef(cls);
		currentUnit = cls.get();
		return cls;
	}

	// Walks sibling members from `n` on; every member is walked from its own node and a
	// node that is no member of this body kind is skipped.
	void walkMembers(antlr::RefAST n, int bodyKind)
	{
		for (; isNode(n); n = n->getNextSibling())
			walkMember(n, bodyKind);
	}

	// A real node: neither the end of a sibling list nor ANTLR's null-tree look-ahead node,
	// whose next sibling is itself.
	bool isNode(const antlr::RefAST& n) const { return n && n != ASTNULL; }

	// Body kinds: 0 class, 1 interface, 2 enum, 3 annotation type, 4 enum-constant body.
	void walkMember(antlr::RefAST n, int bodyKind)
	{
		const bool classLike = bodyKind == 0 || bodyKind == 2;
		switch (n->getType()) {
		case CTOR_DEF:
			// A member that the re-parse took over as it was stays as the last walk left it.
			if (classLike && !sourceFile->keepMemberWalk(n, currentUnit, blockDepth)) walkConstructorDefinition(n);
			break;
		case METHOD_DEF:
			if (bodyKind == 3 || sourceFile->keepMemberWalk(n, currentUnit, blockDepth)) break;
			if (bodyKind == 1) walkInterfaceMethod(n);
			else walkMethodDefinition(n);
			break;
		case VARIABLE_DEF: {
			FieldInfoRef field;
			walkVariableDefinition(n, field);
			if (bodyKind != 4) declareField(field);
			break;
		}
		case INSTANCE_INIT:
			if (classLike || bodyKind == 4)
				walkInitializerBlock(n, bodyKind == 4 ? nullptr : dynamic_cast<ClassInfo*>(currentUnit));
			break;
		case STATIC_INIT:
			if (classLike) walkInitializerBlock(n, dynamic_cast<ClassInfo*>(currentUnit));
			break;
		case ANNOTATION_FIELD_DEF:
			if (bodyKind == 3) walkAnnotationElement(n);
			break;
		case CLASS_DEF: case INTERFACE_DEF: case ENUM_DEF: case ANNOTATION_DEF:
			walkTypeDefinition(n, nullptr);
			break;
		case SPLIT_ERROR_EXPR:
			walkErrorMember(n);
			break;
		default:
			break;
		}
	}

	JavaStatementRef newStatement(int kind, const antlr::RefAST& node, JavaStatement* parent)
	{
		JavaStatementRef s(new JavaStatement());
		s->setAstNode(kind, node);
		if (parent) parent->addChild(s);
		return s;
	}

	JavaStatementRef newCompound(JavaStatement* made, int kind, const antlr::RefAST& node, JavaStatement* parent)
	{
		JavaStatementRef s(made);
		s->setAstNode(kind, node);
		if (parent) parent->addChild(s);
		return s;
	}

	void declareLoopVariable(JavaStatement* statement, const FieldInfoRef& variable)
	{
		if (!statement || !variable) return;
		LSymbolRef symbol(variable);
		statement->declareLocalVariable(symbol, CodeUnit::TemplateUse::HandOver);
	}

	// A block used as a statement, or a local type declaration (no statement object).
	bool walkBlockOrLocalType(antlr::RefAST& t, JavaStatement* parent, bool inBlock, JavaStatementRef& result)
	{
		const int type = isNode(t) ? t->getType() : 0;
		if (type == SLIST) {
			DepthGuard depth(blockDepth, inBlock ? 0 : -1);
			JavaStatementBlockRef block;
			walkStatementList(t, block, parent, nullptr, false, nullptr, nullptr);
			t = _retTree;
			result = block;
		} else if (type == CLASS_DEF || type == INTERFACE_DEF || type == ENUM_DEF || type == ANNOTATION_DEF) {
			// A class written as the unbraced body of a statement (if (c) class A {}) belongs
			// to the nearest enclosing block: only blocks hold local classes.
			JavaStatement* holder = parent;
			while (holder && !holder->isStatementBlock())
				holder = dynamic_cast<JavaStatement*>(holder->parent);
			ScopeRestorer restore(currentUnit);
			currentUnit = holder ? holder : parent;
			walkTypeDefinition(t, nullptr);
			t = _retTree;
		} else {
			return false;
		}
		if (isNode(t) && t->getType() == SPLIT_ERROR_EXPR) {
			walkErrorMember(t);
			t = _retTree;
		}
		return true;
	}

	static bool isBinaryOperator(int type)
	{
		switch (type) {
		case LOR: case LAND: case BOR: case BXOR: case BAND: case NOT_EQUAL: case EQUAL: case LT_: case GT:
		case LE: case GE: case SL: case SR: case BSR: case PLUS: case MINUS: case DIV: case MOD: case STAR:
		case LITERAL_instanceof:
			return true;
		default:
			return false;
		}
	}

	// Matches the operators of the left spine top-down, then walks the leftmost operand and
	// the right operands bottom-up: the order a recursive walk visits them in.
	void walkBinaryChain(antlr::RefAST root)
	{
		std::vector<antlr::RefAST> spine;
		antlr::RefAST n = root;
		while (isNode(n) && isBinaryOperator(n->getType())) {
			match(n, n->getType());
			spine.push_back(n);
			n = n->getFirstChild();
		}
		if (isNode(n))
			walkAssignmentExpression(n);
		for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
			antlr::RefAST left = (*it)->getFirstChild();
			antlr::RefAST right = left ? left->getNextSibling() : antlr::RefAST();
			if (isNode(right))
				walkAssignmentExpression(right);
		}
	}

	MethodInfoRef declareMethod(CodeUnit* owner, const MethodInfoRef& method)
	{
		auto* cls = dynamic_cast<ClassDef*>(owner);
		if (!cls || !method) return method;
		MethodInfoRef kept(cls->addMethod(LSymbolRef(method), CodeUnit::TemplateUse::HandOver));
		registerTypeParametersOf(kept.get());
		attachUnitToNode(kept.get());
		return kept;
	}

	// Walks the statements of a block; a statement that cannot be walked is reported and
	// skipped, and the walk goes on with the next one.
	void walkBlockStatements(antlr::RefAST n, JavaStatement* block)
	{
		while (isNode(n)) {
			antlr::RefAST next = n->getNextSibling();
			if (isStatementStart(n->getType())) {
				try {
					walkStatement(n, block, true);
					next = _retTree;
				} catch (antlr::RecognitionException& e) {
					reportError(e);
				}
			}
			n = next;
		}
	}
}

// ---------------------------------------------------------------------------------------------
// Compilation unit, package and imports

walkCompilationUnit
{ resetState(nullptr); antlr::RefAST n = _t; }
	:	{	if (isNode(n) && n->getType() == PACKAGE_DEF) {
				walkPackageDefinition(n);
				n = _retTree;
			}
			while (isNode(n) && (n->getType() == IMPORT || n->getType() == STATIC_IMPORT)) {
				walkImportDefinition(n);
				n = _retTree;
			}
			sourceFile->finishHeader();
			// Every type declaration is walked, also one after a node that is none.
			for (; isNode(n); n = n->getNextSibling()) {
				int t = n->getType();
				if (t == CLASS_DEF || t == INTERFACE_DEF || t == ENUM_DEF || t == ANNOTATION_DEF) {
					checkKillThread();
					walkTypeDefinition(n, nullptr);
				}
			}
			_t = antlr::nullAST;
		}
	;

walkPackageDefinition
{ antlr_improved::RefCount<PackageDeclaration> decl(new PackageDeclaration()); }
	:	#(p:PACKAGE_DEF walkAnnotations
			(	walkIdentifier[*decl]
				{ packageDeclaration = decl; sourceFile->setPackageFromDeclaration(*decl); }
			|	#(SPLIT_ERROR_EXPR walkAssignmentExpression)
			)
		)
	;

walkAnnotations
{ AnnotationList list; }
	:	#(ANNOTATIONS ( walkAnnotation { list.push_back(AnnotationItem()); } )* )
		{ pendingAnnotations.swap(list); }
	;

walkIdentifier[HeaderDeclaration& decl]
	:	i:IDENT { decl.addComponent(i->getText(), codePage); }
	|	#(DOT walkIdentifier[decl] j:IDENT { decl.addComponent(j->getText(), codePage); } )
	;

walkIdentifierStar[HeaderDeclaration& decl]
	:	i:IDENT { decl.addComponent(i->getText(), codePage); }
	|	#(DOT walkIdentifier[decl]
			(	j:IDENT { decl.addComponent(j->getText(), codePage); }
			|	s:STAR { decl.addComponent("*", codePage); }
			)
		)
	;

walkImportDefinition
{ antlr_improved::RefCount<ImportDeclaration> decl(new ImportDeclaration()); bool isStatic = false; }
	:	(	#(IMPORT walkImportName[decl, false])
		|	#(STATIC_IMPORT walkImportName[decl, true])
		)
	;

walkImportName[antlr_improved::RefCount<ImportDeclaration> decl, bool isStatic]
	:	walkIdentifierStar[*decl]
		{ decl->isStatic = isStatic ? 1 : 0; sourceFile->resolveImportDeclaration(decl); }
	|	#(SPLIT_ERROR_EXPR walkAssignmentExpression)
	|	#(MISSING_ERROR_EXPR MISSING_ERROR_EXPR)
	;

// ---------------------------------------------------------------------------------------------
// Type declarations

walkTypeDefinition[CodeUnitRef* out]
{	ScopeRestorer restore(currentUnit);
	CodeUnit* parentUnit = currentUnit == sourceFile ? nullptr : currentUnit;
	ClassInfoRef cls; antlr::RefAST mods; AnnotationList annotations; }
	:	#(c:CLASS_DEF { mods = _t; } walkModifiers id:IDENT
			{	cls = beginType(CLASS_DEF, mods, id, out); currentUnit = cls.get(); }
			( walkTypeParameters )?
			walkExtendsClause[false]
			walkImplementsClause
			{ cls = endTypeHeader(parentUnit, cls, out); }
			walkClassBody
			{ cls->removeStaleMembers(); }
		)
	|	#(i:INTERFACE_DEF { mods = _t; } walkModifiers iid:IDENT
			{	cls = beginType(INTERFACE_DEF, mods, iid, out); currentUnit = cls.get(); }
			( walkTypeParameters )?
			walkExtendsClause[true]
			{ cls = endTypeHeader(parentUnit, cls, out); }
			walkInterfaceBody
			{ cls->removeStaleMembers(); }
		)
	|	#(e:ENUM_DEF { mods = _t; } walkModifiers eid:IDENT
			{	cls = beginType(ENUM_DEF, mods, eid, out); currentUnit = cls.get(); }
			walkImplementsClause
			{ cls = endTypeHeader(parentUnit, cls, out); }
			walkEnumBody
			{ cls->removeStaleMembers(); }
		)
	|	#(a:ANNOTATION_DEF { mods = _t; } walkModifiers aid:IDENT
			{	cls = beginType(ANNOTATION_DEF, mods, aid, out);
				cls = endTypeHeader(parentUnit, cls, out); }
			walkAnnotationTypeBody
			{ cls->removeStaleMembers(); }
		)
	;

// ---------------------------------------------------------------------------------------------
// Member bodies. Body kinds: 0 class, 1 interface, 2 enum, 3 annotation type.

walkClassBody
	:	#(o:OBJBLOCK { checkKillThread(); walkMembers(_t, 0); _t = antlr::nullAST; } )
		{ setUnitRange(o, currentUnit); }
	;

walkInterfaceBody
	:	#(o:OBJBLOCK { checkKillThread(); walkMembers(_t, 1); _t = antlr::nullAST; } )
		{ setUnitRange(o, currentUnit); }
	;

walkEnumBody
	:	#(o:OBJBLOCK { checkKillThread(); }
			( walkEnumConstant )*
			{ walkMembers(_t, 2); _t = antlr::nullAST; }
		)
		{ setUnitRange(o, currentUnit); }
	;

walkAnnotationTypeBody
	:	#(o:OBJBLOCK { checkKillThread(); walkMembers(_t, 3); _t = antlr::nullAST; } )
		{ setUnitRange(o, currentUnit); }
	;

walkInitializerBlock[ClassInfo* cls]
{ JavaStatementBlockRef block; }
	:	#(INSTANCE_INIT walkStatementList[block, nullptr, cls, false, nullptr, nullptr])
	|	#(STATIC_INIT walkStatementList[block, nullptr, cls, true, nullptr, nullptr])
	;

walkErrorMember
	:	#(SPLIT_ERROR_EXPR ( walkAssignmentExpression )? )
	;

// ---------------------------------------------------------------------------------------------
// Modifiers, type parameters, supertypes

walkModifiers
{ AnnotationList list; }
	:	#(MODIFIERS ( walkModifier[list] )* )
		{ pendingAnnotations.swap(list); }
	;

walkModifier[AnnotationList& list]
	:	"final" | "abstract" | "strictfp" | "static" | "private" | "public" | "protected"
	|	"transient" | "native" | "threadsafe" | "synchronized" | "volatile" | "const"
	|	walkAnnotation { list.push_back(AnnotationItem()); }
	;

// The parser keeps the separating commas and the closing angle brackets among the
// parameters; they are passed over.
walkTypeParameters
{ CommonInfo* owner = dynamic_cast<CommonInfo*>(currentUnit); }
	:	#(TYPE_PARAMETERS ( walkTypeParameter[owner] | COMMA | GT | SR | BSR )+ )
	;

walkTypeParameter[CommonInfo* owner]
{ antlr_improved::RefCount<TypeParameterInfo> p; }
	:	#(TYPE_PARAMETER id:IDENT
			{ if (owner) p = makeTypeParameter(id, owner); }
			( walkTypeParameterBounds[p.get()] )?
		)
	;

walkTypeParameterBounds[TypeParameterInfo* parameter]
	:	#(b:TYPE_UPPER_BOUNDS { setTypeParameterBounds(parameter, b); } ( walkClassType )+ )
	;

walkExtendsClause[bool isInterface]
	:	#(e:EXTENDS_CLAUSE
			{	auto* cls = dynamic_cast<ClassInfo*>(currentUnit);
				if (!isInterface) setSuperclassName(_t, cls); else addInterfaceNames(e, cls); }
			( walkClassType )*
		)
	;

walkImplementsClause
	:	#(i:IMPLEMENTS_CLAUSE { addInterfaceNames(i, dynamic_cast<ClassInfo*>(currentUnit)); } ( walkClassType )* )
	;

// ---------------------------------------------------------------------------------------------
// Fields, methods, constructors

walkVariableDefinition[FieldInfoRef& result]
{ result = nullptr; antlr::RefAST mods, type, name; AnnotationList annotations; }
	:	#(v:VARIABLE_DEF { mods = _t; } walkModifiers
			{ annotations.swap(pendingAnnotations); type = _t; }
			walkType
			name=walkVariableDeclarator
			{	checkKillThread();
				if (name) {
					result = FieldInfoRef(new FieldInfo(makeString(name->getText()), JavaModifiers::fromAst(mods),
						JavaType::fromAst(type, false)));
					setDeclarationInfo(name, result.get(), annotations);
				} }
			walkVariableInitializer
		)
	;

walkVariableDeclarator returns [antlr::RefAST nameNode]
	:	i:IDENT { nameNode = i; }
	|	LBRACK nameNode=walkVariableDeclarator
	;

walkVariableInitializer
	:	#(ASSIGN walkInitializer)
	|
	;

walkInitializer
	:	walkExpression
	|	walkArrayInitializer
	;

walkArrayInitializer
	:	#(ARRAY_INIT ( walkInitializer )* )
	;

walkExpression
	:	#(EXPR walkAssignmentExpression)
	|	#(SPLIT_ERROR_EXPR ( walkAssignmentExpression )? )
	;

walkExpressionList
	:	#(ELIST ( walkExpression )* )
	;

walkMethodDefinition
{	ScopeRestorer restore(currentUnit); CodeUnit* owner = currentUnit;
	antlr::RefAST mods, typeParams, type; AnnotationList annotations; MethodInfoRef method;
	JavaStatementBlockRef block; MemberWalk memberWalk(sourceFile, _t, blockDepth); }
	:	#(METHOD_DEF { mods = _t; } walkModifiers { annotations.swap(pendingAnnotations); }
			( tp:TYPE_PARAMETERS { typeParams = tp; } )?
			{ type = _t; } walkType
			method=walkMethodHead[JavaModifiers::fromAst(mods), annotations, false]
			{	if (method) {
					currentUnit = method.get();
					if (typeParams) walkTypeParameters(typeParams);
					method->setResultType(JavaType::fromAst(type, false));
					method = declareMethod(owner, method);
					memberWalk.declared(LSymbolRef(method));
				} }
			(	walkStatementList[block, nullptr, nullptr, false, method.get(), nullptr]
			|	// A declaration without a body: the member the model keeps loses the body an
				// earlier declaration of it gave it.
				{ if (method) JavaStatementBlock::setMethodBody(*method, nullptr); }
			)
		)
	;

walkConstructorDefinition
{	ScopeRestorer restore(currentUnit); CodeUnit* owner = currentUnit;
	antlr::RefAST mods, typeParams; AnnotationList annotations; MethodInfoRef method;
	JavaStatementBlockRef block; bool isCtor = false; MemberWalk memberWalk(sourceFile, _t, blockDepth); }
	:	#(CTOR_DEF { mods = _t; } walkModifiers { annotations.swap(pendingAnnotations); }
			( tp:TYPE_PARAMETERS { typeParams = tp; } )?
			{	auto* cls = dynamic_cast<LSymbol*>(owner);
				isCtor = _t && cls && makeString(_t->getText()) == cls->getSymbolName(); }
			method=walkMethodHead[JavaModifiers::fromAst(mods), annotations, isCtor]
			{	if (method) {
					currentUnit = method.get();
					if (typeParams) walkTypeParameters(typeParams);
					method = declareMethod(owner, method);
					memberWalk.declared(LSymbolRef(method));
				} }
			(	walkStatementList[block, nullptr, nullptr, false, method.get(), nullptr]
			|	// A declaration without a body: the member the model keeps loses the body an
				// earlier declaration of it gave it.
				{ if (method) JavaStatementBlock::setMethodBody(*method, nullptr); }
			)
		)
	;

walkInterfaceMethod
{	ScopeRestorer restore(currentUnit); CodeUnit* owner = currentUnit;
	antlr::RefAST mods, typeParams, type; AnnotationList annotations; MethodInfoRef method; MemberWalk memberWalk(sourceFile, _t, blockDepth); }
	:	#(METHOD_DEF { mods = _t; } walkModifiers { annotations.swap(pendingAnnotations); }
			( tp:TYPE_PARAMETERS { typeParams = tp; } )?
			{ type = _t; } walkType
			method=walkMethodHead[JavaModifiers::fromAst(mods), annotations, false]
			{	if (method) {
					currentUnit = method.get();
					if (typeParams) walkTypeParameters(typeParams);
					method->setResultType(JavaType::fromAst(type, false));
					method = declareMethod(owner, method);
					memberWalk.declared(LSymbolRef(method));
					JavaStatementBlock::setMethodBody(*method, nullptr);
				}
				_t = antlr::nullAST; }
		)
	;

walkMethodHead[JavaModifiers modifiers, AnnotationList& annotations, bool isConstructor] returns [MethodInfoRef method]
{ FieldInfoRef parameter; }
	:	id:IDENT
		{	checkKillThread();
			method = MethodInfoRef(new MethodInfo(isConstructor ? String("<init>") : makeString(id->getText()), modifiers));
			setDeclarationInfo(id, method.get(), annotations); }
		#(PARAMETERS ( parameter=walkParameterDefinition { if (parameter) method->addParameter(parameter, false); } )* )
		( walkThrowsClause )?
	;

walkParameterDefinition returns [FieldInfoRef result]
{ antlr::RefAST mods, type; AnnotationList annotations; }
	:	#(PARAMETER_DEF { mods = _t; } walkModifiers { annotations.swap(pendingAnnotations); type = _t; }
			walkType id:IDENT
			{ result = makeParameter(mods, type, id, annotations, false); }
		)
	|	#(VARIABLE_PARAMETER_DEF { mods = _t; } walkModifiers { annotations.swap(pendingAnnotations); type = _t; }
			walkType vid:IDENT
			{ result = makeParameter(mods, type, vid, annotations, true); }
		)
	;

walkThrowsClause
	:	#("throws" ( walkClassType )* )
	;

walkAnnotationElement
{ antlr::RefAST mods, type; AnnotationList annotations; MethodInfoRef method; }
	:	#(ANNOTATION_FIELD_DEF { mods = _t; } walkModifiers { annotations.swap(pendingAnnotations); type = _t; }
			walkType id:IDENT
			{	checkKillThread();
				method = MethodInfoRef(new MethodInfo(makeString(id->getText()), JavaModifiers::fromAst(mods)));
				setDeclarationInfo(id, method.get(), annotations);
				method->setResultType(JavaType::fromAst(type, false));
				method = declareMethod(currentUnit, method); }
			( walkAnnotationValue )?
		)
	;

walkEnumConstant
{ JavaStatementBlockRef block; }
	:	#(ENUM_CONSTANT_DEF walkAnnotations id:IDENT { checkKillThread(); declareEnumConstant(id); }
			( walkExpressionList )?
			( walkEnumConstantBody )?
		)
	;

walkEnumConstantBody
	:	#(o:OBJBLOCK { checkKillThread(); walkMembers(_t, 4); _t = antlr::nullAST; } )
		{ setUnitRange(o, currentUnit); }
	;

// ---------------------------------------------------------------------------------------------
// Types

walkType
	:	#(TYPE walkArrayType)
	;

walkArrayType
	:	#(ARRAY_DECLARATOR walkArrayType)
	|	walkTypeName
	;

walkTypeName
	:	walkClassType
	|	walkPrimitiveType
	;

walkPrimitiveType
	:	"void" | "boolean" | "byte" | "char" | "short" | "int" | "float" | "long" | "double"
	;

walkClassType
	:	IDENT ( walkTypeArguments )?
	|	#(DOT walkClassType IDENT ( walkTypeArguments )? )
	|	SPLIT_ERROR_EXPR
	;

walkTypeArguments
	:	#(TYPE_ARGUMENTS ( walkTypeArgument )+ )
	;

walkTypeArgument
	:	#(TYPE_ARGUMENT ( walkType | walkWildcard ) )
	;

walkWildcard
	:	#(WILDCARD_TYPE ( walkWildcardBounds )? )
	;

walkWildcardBounds
	:	#(TYPE_UPPER_BOUNDS ( walkClassType )+ )
	|	#(TYPE_LOWER_BOUNDS ( walkClassType )+ )
	;

// ---------------------------------------------------------------------------------------------
// Annotations

walkAnnotation
{ HeaderDeclaration scratch; }
	:	#(ANNOTATION walkIdentifier[scratch]
			(	walkAnnotationValue
			|	( walkAnnotationValuePair )+
			|
			)
		)
	;

walkAnnotationValue
	:	walkOperatorExpression
	|	walkAnnotation
	|	walkAnnotationArray
	;

walkAnnotationValuePair
	:	#(ANNOTATION_MEMBER_VALUE_PAIR IDENT walkAnnotationValue)
	;

walkAnnotationArray
	:	#(ANNOTATION_ARRAY_INIT ( walkAnnotationArrayElement )* )
	;

walkAnnotationArrayElement
	:	walkOperatorExpression
	|	walkAnnotation
	;

// ---------------------------------------------------------------------------------------------
// Expressions

walkAssignmentExpression
{	// Long operator chains ("a" + b + ... in generated code) nest as deep as they are long:
	// they are walked without recursion on their left spine.
	if (isNode(_t) && isBinaryOperator(_t->getType())) {
		antlr::RefAST next = _t->getNextSibling();
		walkBinaryChain(_t);
		_retTree = next;
		return;
	} }
	:	#(ASSIGN walkAssignmentExpression walkAssignmentExpression)
	|	#(PLUS_ASSIGN walkAssignmentExpression walkAssignmentExpression)
	|	#(MINUS_ASSIGN walkAssignmentExpression walkAssignmentExpression)
	|	#(STAR_ASSIGN walkAssignmentExpression walkAssignmentExpression)
	|	#(DIV_ASSIGN walkAssignmentExpression walkAssignmentExpression)
	|	#(MOD_ASSIGN walkAssignmentExpression walkAssignmentExpression)
	|	#(SR_ASSIGN walkAssignmentExpression walkAssignmentExpression)
	|	#(BSR_ASSIGN walkAssignmentExpression walkAssignmentExpression)
	|	#(SL_ASSIGN walkAssignmentExpression walkAssignmentExpression)
	|	#(BAND_ASSIGN walkAssignmentExpression walkAssignmentExpression)
	|	#(BXOR_ASSIGN walkAssignmentExpression walkAssignmentExpression)
	|	#(BOR_ASSIGN walkAssignmentExpression walkAssignmentExpression)
	|	walkOperatorExpression
	;

walkOperatorExpression
	:	#(QUESTION walkAssignmentExpression walkAssignmentExpression walkAssignmentExpression)
	|	#(LOR walkAssignmentExpression walkAssignmentExpression)
	|	#(LAND walkAssignmentExpression walkAssignmentExpression)
	|	#(BOR walkAssignmentExpression walkAssignmentExpression)
	|	#(BXOR walkAssignmentExpression walkAssignmentExpression)
	|	#(BAND walkAssignmentExpression walkAssignmentExpression)
	|	#(NOT_EQUAL walkAssignmentExpression walkAssignmentExpression)
	|	#(EQUAL walkAssignmentExpression walkAssignmentExpression)
	|	#(LT_ walkAssignmentExpression walkAssignmentExpression)
	|	#(GT walkAssignmentExpression walkAssignmentExpression)
	|	#(LE walkAssignmentExpression walkAssignmentExpression)
	|	#(GE walkAssignmentExpression walkAssignmentExpression)
	|	#(SL walkAssignmentExpression walkAssignmentExpression)
	|	#(SR walkAssignmentExpression walkAssignmentExpression)
	|	#(BSR walkAssignmentExpression walkAssignmentExpression)
	|	#(PLUS walkAssignmentExpression walkAssignmentExpression)
	|	#(MINUS walkAssignmentExpression walkAssignmentExpression)
	|	#(DIV walkAssignmentExpression walkAssignmentExpression)
	|	#(MOD walkAssignmentExpression walkAssignmentExpression)
	|	#(STAR walkAssignmentExpression walkAssignmentExpression)
	|	#("instanceof" walkAssignmentExpression walkAssignmentExpression)
	|	#(INC walkAssignmentExpression)
	|	#(DEC walkAssignmentExpression)
	|	#(POST_INC walkAssignmentExpression)
	|	#(POST_DEC walkAssignmentExpression)
	|	#(BNOT walkAssignmentExpression)
	|	#(LNOT walkAssignmentExpression)
	|	#(UNARY_MINUS walkAssignmentExpression)
	|	#(UNARY_PLUS walkAssignmentExpression)
	|	walkPrimaryExpression
	;

walkPrimaryExpression
	:	IDENT
	|	#(DOT
			(	#(ARRAY_DECLARATOR walkArrayType)
			|	walkPrimitiveType ( "class" )?
			|	walkAssignmentExpression
				(	IDENT | "this" | "class" | "super"
				|	walkIndexOp
				|	walkNewExpression
				|	walkTypeArguments
				)?
			)
		)
	|	#(METHOD_CALL walkPrimaryExpression ( walkTypeArguments )? ( walkExpressionList )? )
	|	#(TYPECAST walkType walkAssignmentExpression)
	|	walkIndexOp
	|	walkConstructorCall
	|	walkNewExpression
	|	"super" | "this" | "true" | "false" | "null"
	|	walkLiteral
	|	walkType
	;

walkIndexOp
	:	#(INDEX_OP walkAssignmentExpression walkExpression)
	;

walkConstructorCall
	:	#(CTOR_CALL ( walkExpressionList )? )
	|	#(SUPER_CTOR_CALL
			(	walkExpressionList
			|	walkPrimaryExpression ( walkExpressionList )?
			)?
		)
	;

walkLiteral
	:	NUM_INT | CHAR_LITERAL | STRING_LITERAL | NUM_FLOAT | NUM_LONG | NUM_DOUBLE
	;

walkNewArrayDimension
	:	#(ARRAY_DECLARATOR ( walkNewArrayDimension )? ( walkExpression )? )
	;

walkNewExpression
{ antlr::RefAST typeNode, argNode; }
	:	#(LITERAL_new ( walkTypeArguments )? { typeNode = _t; } walkTypeName
			(	walkNewArrayDimension ( walkArrayInitializer )?
			|	{ argNode = _t; } walkExpressionList ( walkAnonymousClass[typeNode] )?
			|	MISSING_ERROR_EXPR
			)
		)
	;

walkAnonymousClass[antlr::RefAST typeNode]
{ ScopeRestorer restore(currentUnit); ClassInfoRef cls(new ClassInfo()); }
	:	{	pendingAnnotations.clear();
			initClassHeader(cls.get(), antlr::nullAST, antlr::nullAST, pendingAnnotations);
			cls->setAstNode(makeNodeHandle(_t));
			cls->setQualifiedName(QualifiedName(anonymousClassName(typeNode), true));
			cls->systemFlag = true;
			setSuperclassName(typeNode, cls.get());
			CodeUnit* parentUnit = restore.savedUnit() == sourceFile ? nullptr : restore.savedUnit();
			cls = registerClass(parentUnit, cls);
			currentUnit = cls.get(); }
		walkClassBody
		{ cls->removeStaleMembers(); }
	;

// ---------------------------------------------------------------------------------------------
// Statements

walkStatementList[JavaStatementBlockRef& result, JavaStatement* parent, ClassInfo* cls, bool isStatic, MethodInfo* method, JavaStatementBlock* readyBlock]
{	result = nullptr; checkKillThread();
	ScopeRestorer restore(currentUnit); DepthGuard depth(blockDepth, 1); JavaStatementBlock* block = readyBlock; }
	:	#(s:SLIST
			{	if (!block) {
					result = openBlock(s, parent, cls, isStatic, method);
					block = result.get();
				}
				currentUnit = block;
				walkBlockStatements(_t, block);
				_t = antlr::nullAST; }
		)
	;

walkStatement[JavaStatement* parent, bool inBlock] returns [JavaStatementRef result]
options { defaultErrorHandler = false; }
{	JavaStatementBlockRef block; FieldInfoRef variable; antlr::RefAST node = _t; JavaStatementRef sub;
	if (walkBlockOrLocalType(_t, parent, inBlock, result)) {
		_retTree = _t;
		return result;
	} }
	:	(	walkVariableDefinition[variable]
			{	if (hasTokenRange(node)) {
					result = JavaStatementRef(new JavaStatement());
					result->setAstNode(JavaStatement::VariableKind, node);
					parent->addChild(result);
				}
				if (parent && variable) {
					LSymbolRef symbol(variable);
					if (parent->scope && parent->scope->localVariables.get(variable->name))
						reportDuplicate(*variable);
					parent->declareLocalVariable(symbol, CodeUnit::TemplateUse::HandOver);
					attachUnitToNode(FieldInfoRef(symbol).get());
				} }
		|	#(LABELED_STAT LABEL_IDENT
				{	result = JavaStatement::createStatement(JavaStatement::LabeledKind, node, -1);
					parent->addChild(result); }
				sub=walkStatement[result.get(), false]
			)
		|	walkExpression
			{	if (node->getType() != SPLIT_ERROR_EXPR) {
					result = JavaStatement::createStatement(JavaStatement::ExpressionKind, node, -1);
					parent->addChild(result);
				} }
		|	EMPTY_STAT
			{ result = newStatement(JavaStatement::EmptyKind, node, parent); }
		|	#("synchronized" walkExpression
				{ result = newCompound(new Degree1JavaStatement(), JavaStatement::SynchronizedKind, node, parent); }
				sub=walkStatement[result.get(), false]
			)
			{ setUnitRange(node, result.get()); }
		|	#("if" walkExpression
				{	DepthGuard depth(blockDepth, 1);
					result = JavaStatement::createStatement(JavaStatement::IfKind, node, -1);
					parent->addChild(result);
					walkStatement(_t, result.get(), false); _t = _retTree;
					if (isNode(_t) && isStatementStart(_t->getType())) { walkStatement(_t, result.get(), false); _t = _retTree; }
					else if (isNode(_t)) throw antlr::NoViableAltException(_t); }
			)
			{ setUnitRange(node, result.get()); }
		|	#("while" walkExpression
				{	DepthGuard depth(blockDepth, 1);
					result = newCompound(new Degree1JavaStatement(), JavaStatement::WhileKind, node, parent);
					walkStatement(_t, result.get(), false); _t = _retTree; }
			)
			{ setUnitRange(node, result.get()); }
		|	#("do"
				{	DepthGuard depth(blockDepth, 1);
					result = newCompound(new Degree1JavaStatement(), JavaStatement::DoKind, node, parent);
					walkStatement(_t, result.get(), false); _t = _retTree;
					walkExpression(_t); _t = _retTree; }
			)
			{ setUnitRange(node, result.get()); }
		|	#("break" { result = newStatement(JavaStatement::BreakKind, node, parent); } ( LABEL_IDENT )? )
		|	#("continue" { result = newStatement(JavaStatement::ContinueKind, node, parent); } ( LABEL_IDENT )? )
		|	#("return" { result = newStatement(JavaStatement::ReturnKind, node, parent); } ( walkExpression )? )
		|	#("throw" walkExpression)
		|	#("assert" walkExpression ( walkExpression )? )
		|	#("switch" walkExpression
				{	block = JavaStatementBlock::create(node, -1);
					result = block;
					parent->addChild(result);
					block->linkNode();
					setUnitRange(node, block.get()); }
				( walkCaseGroup[block.get()] )*
			)
		|	#("for"
				{	DepthGuard depth(blockDepth, 1);
					result = walkForHead(_t, node, parent); _t = _retTree;
					if (result) result->linkNode();
					walkStatement(_t, result.get(), false); _t = _retTree; }
			)
			{ setUnitRange(node, result.get()); }
		|	walkTry[parent]
		)
		{	// A partial subtree that error recovery put after the statement.
			if (isNode(_t) && _t->getType() == SPLIT_ERROR_EXPR) {
				walkErrorMember(_t);
				_t = _retTree;
			} }
	;

walkForHead[antlr::RefAST forNode, JavaStatement* parent] returns [JavaStatementRef result]
options { defaultErrorHandler = false; }
{ FieldInfoRef variable; }
	:	#(FOR_EACH_CLAUSE
			{	result = JavaStatement::createStatement(JavaStatement::ForEachKind, forNode, -1);
				parent->addChild(result); }
			variable=walkParameterDefinition
			{ declareLoopVariable(result.get(), variable); }
			walkExpression
			( #(SPLIT_ERROR_EXPR ( walkAssignmentExpression )? ) )?
		)
	|	#(FOR_INIT
			{	result = JavaStatement::createStatement(JavaStatement::ForKind, forNode, -1);
				parent->addChild(result); }
			(	( walkVariableDefinition[variable] { declareLoopVariable(result.get(), variable); } )+
			|	walkExpressionList
			|
			)
		)
		#(FOR_CONDITION ( walkExpression )? )
		#(FOR_ITERATOR ( walkExpressionList )? )
	;

walkCaseGroup[JavaStatementBlock* switchBlock]
{ JavaStatementBlockRef ignored; }
	:	#(CASE_GROUP
			(	#("case" walkExpression)
			|	"default"
			|	#(CASE_ERROR ( walkExpression )* )
			)+
			walkStatementList[ignored, nullptr, nullptr, false, nullptr, switchBlock]
		)
	;

walkTry[JavaStatement* parent]
{ JavaStatementBlockRef tryBlock, ignored; antlr::RefAST node = _t; }
	:	#("try"
			{	tryBlock = JavaStatementBlock::create(node, blockDepth);
				parent->addChild(JavaStatementRef(tryBlock)); }
			walkStatementList[ignored, tryBlock.get(), nullptr, false, nullptr, nullptr]
			( walkCatch[tryBlock.get()] )*
			( #("finally" walkStatementList[ignored, tryBlock.get(), nullptr, false, nullptr, nullptr]) )?
		)
		{ setUnitRange(node, tryBlock.get()); }
	;

walkCatch[JavaStatementBlock* tryBlock]
{ FieldInfoRef parameter; JavaStatementRef statement; JavaStatementBlockRef ignored; antlr::RefAST node = _t; }
	:	#("catch" parameter=walkParameterDefinition
			{	statement = newCompound(new Degree1ExJavaStatement(), JavaStatement::CatchKind, node, tryBlock);
				setUnitRange(node, statement.get());
				statement->linkNode();
				declareLoopVariable(statement.get(), parameter); }
			walkStatementList[ignored, statement.get(), nullptr, false, nullptr, nullptr]
		)
	;
