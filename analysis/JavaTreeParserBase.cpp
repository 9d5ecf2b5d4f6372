/*
 * Supplies the operations that the generated tree-walker rules call to turn a Java syntax tree
 * into classes, fields, type parameters and statement blocks. Names, modifiers and types are read
 * from tree nodes first, then the object is entered in its owner, and the object the owner returns
 * is linked back to its node. The state shared between calls is the source file, the current unit
 * and the block depth; resetState sets up the last two. Each node consumed outside guessing is
 * also entered in the file's node index under the current unit.
 */
#include "analysis/JavaTreeParserBase.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/JavaTypeAst.h"
#include "codemodel/TypeParameterInfo.h"
#include "foundation/KillThreadException.h"
#include "parsers/java/TNode.h"

#include <antlr/NoViableAltException.hpp>

#include <iostream>

using antlr::RefAST;

namespace {

// The length of a name in UTF-16 code units, as the model's texts count it; plain ASCII names
// (nearly all) without the conversion.
int utf16Length(const std::string& text)
{
    // One byte at or above 0x80 is enough to need the conversion: "né" has three UTF-8 bytes but
    // counts as 2, while the ASCII name "run" returns its byte count, 3.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return int(QString::fromUtf8(text.data(), qsizetype(text.size())).size());
    return int(text.size());
}

} // namespace

JavaTreeParserBase::JavaTreeParserBase() = default;
JavaTreeParserBase::~JavaTreeParserBase() = default;

void JavaTreeParserBase::match(RefAST t, int ttype)
{
    // The base class throws on a mismatch, so only a node that really matched gets indexed. While
    // guessing is above zero the rules are merely trying an alternative, and indexing then would
    // record nodes for a path that may be dropped.
    antlr::TreeParser::match(t, ttype);
    if (inputState->guessing == 0 && sourceFile)
        sourceFile->indexMatchedNode(t, currentUnit);
}

void JavaTreeParserBase::match(RefAST t, const antlr::BitSet& b)
{
    antlr::TreeParser::match(t, b);
    if (inputState->guessing == 0 && sourceFile)
        sourceFile->indexMatchedNode(t, currentUnit);
}

void JavaTreeParserBase::matchNot(RefAST t, int ttype)
{
    antlr::TreeParser::matchNot(t, ttype);
    if (inputState->guessing == 0 && sourceFile)
        sourceFile->indexMatchedNode(t, currentUnit);
}

void JavaTreeParserBase::reportError(const antlr::RecognitionException& ex)
{
    // This exception carries the tree node at which no alternative fitted, so the node is printed
    // along with the message; other errors take the base class's report.
    if (auto* nva = dynamic_cast<const antlr::NoViableAltException*>(&ex)) {
        TNode* node = asTNode(nva->node);
        std::cerr << "JavaTreeParser: NoViableAltException: " << ex.toString() << "; node is "
                  << (node ? node->toString() : std::string("(null)")) << std::endl;
        return;
    }
    antlr::TreeParser::reportError(ex);
}

void JavaTreeParserBase::resetState(CodeUnit* unit)
{
    blockDepth = 0;
    // sourceFile must be set before this call, because a null unit makes the file itself the
    // current unit and so the owner of what is matched first.
    currentUnit = unit ? unit : sourceFile;
    packageDeclaration = nullptr;
}

void JavaTreeParserBase::checkKillThread() const
{
    // Without stop flags the walk cannot be interrupted. Otherwise a set flag ends it by an
    // exception, which unwinds through the rules and lets their guards restore unit and depth.
    if (stopFlags && SourceFileInfo::isAnyStopFlagSet(*stopFlags))
        throw KillThreadException();
}

String JavaTreeParserBase::makeString(const std::string& text) const
{
    // The bytes are decoded with the walker's code page, whereas makeCString takes them as UTF-8
    // whatever the code page is.
    return StdStringToString(text, int(codePage));
}

QString JavaTreeParserBase::makeCString(const std::string& text) const
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

String JavaTreeParserBase::getDottedName(const RefAST& start) const
{
    if (!start || start->getType() == JavaTokenTypes::SPLIT_ERROR_EXPR)
        return String::emptyString();
    std::string suffix;
    RefAST node = start;
    // A dotted name nests to the left, so its parts are met from last to first and each is put in
    // front of the suffix. For a.b.c the suffix grows from ".c" to ".b.c", the loop stops at a,
    // and the result is "a.b.c". Type arguments between the parts are stepped over, so
    // Outer<T>.Inner gives "Outer.Inner".
    while (node && node->getType() == JavaTokenTypes::DOT) {
        RefAST first = node->getFirstChild();
        RefAST right = first ? first->getNextSibling() : RefAST();
        while (right && right->getType() == JavaTokenTypes::TYPE_ARGUMENTS)
            right = right->getNextSibling();
        suffix = "." + (right ? right->getText() : std::string()) + suffix;
        node = first;
    }
    return makeString((node ? node->getText() : std::string()) + suffix);
}

void JavaTreeParserBase::setSuperclassName(const RefAST& node, ClassInfo* cls) const
{
    if (!cls)
        return;
    String text = getDottedName(node);
    // An empty name, from a null or error node, leaves the superclass as it was, for example the
    // default that makeClassTemplate gave an enum.
    if (text.length() > 0) {
        cls->setSuperclassName(QualifiedName(text));
        addGenericSupertype(node, cls);
    }
}

void JavaTreeParserBase::addGenericSupertype(const RefAST& node, ClassInfo* cls)
{
    // Only the arguments that follow this name belong to it.
    JavaType type = JavaType::fromAst(node, true);
    // In the list A, B<String> the node after A is B, so A loses any arguments; B is followed by
    // TYPE_ARGUMENTS and keeps its own. A DOT node is exempt because its arguments can lie among
    // its children. The node must not be null, which both callers ensure by first getting a
    // non-empty name from it.
    RefAST next = node->getNextSibling();
    if (node->getType() != JavaTokenTypes::DOT && !(next && next->getType() == JavaTokenTypes::TYPE_ARGUMENTS)) {
        type.firstArgument = nullptr;
        type.secondArgument = nullptr;
    }
    if (type.kind == JavaType::ClassType)
        cls->genericSupertypes.push_back(type);
}

void JavaTreeParserBase::addInterfaceNames(const RefAST& node, ClassInfo* cls) const
{
    if (!node || !cls)
        return;
    for (RefAST child = node->getFirstChild(); child; child = child->getNextSibling()) {
        // Type arguments are siblings of the names here; they belong to the name before them and
        // are not an interface of their own.
        if (child->getType() == JavaTokenTypes::TYPE_ARGUMENTS)
            continue;
        String text = getDottedName(child);
        if (text.length() > 0) {
            cls->addInterfaceName(QualifiedName(text));
            addGenericSupertype(child, cls);
        }
    }
}

void JavaTreeParserBase::setDeclarationInfo(const RefAST& nameNode, CommonInfo* unit, AnnotationList& annotations) const
{
    if (!unit)
        return;
    // The unit is tied to the parent of the name node, which is the whole declaration, while its
    // position comes from the name itself.
    TNode* name = asTNode(nameNode);
    if (name && name->getParent())
        unit->setAstNode(makeNodeHandle(RefAST(name->getParent())));
    // Only the number of annotations is kept: the list's size goes into the unit's
    // attribute list as that many empty entries (a unit without annotations keeps a null
    // list, which reads as empty: most declarations have none).
    const int previousCount = unit->attributes.size();
    RefVector<Object> counted;
    for (size_t i = 0; i < annotations.size(); ++i)
        counted.add(antlr_improved::RefCount<Object>());
    unit->attributes = counted;
    // The two counts trade places: with 2 annotations in the list and a unit that had none, the
    // unit gets 2 entries and the list ends empty. A caller that passes the same list again
    // therefore starts from the unit's former count.
    annotations.assign(size_t(previousCount), AnnotationItem());
    if (name) {
        unit->line = name->getLine();
        unit->column = name->getColumn();
        unit->nameLength = utf16Length(name->getText());
    }
}

void JavaTreeParserBase::initClassHeader(ClassInfo* cls, const RefAST& modifiersNode, const RefAST& nameNode,
                                         AnnotationList& annotations) const
{
    // The qualified name set here is only the simple name, as the package and enclosing classes
    // are not consulted; registerClass puts the full name in its place. Without a name node it is
    // a single empty component.
    cls->modifiers = JavaModifiers::fromAst(modifiersNode);
    String simple = nameNode ? makeString(nameNode->getText()) : String::emptyString();
    QualifiedName qn;
    qn.append(simple);
    cls->setQualifiedName(qn);
    setDeclarationInfo(nameNode, cls, annotations);
}

ClassInfoRef JavaTreeParserBase::makeClassTemplate(int rootType) const
{
    ClassInfoRef cls;
    switch (rootType) {
    case JavaTokenTypes::INTERFACE_DEF:
        cls = ClassInfoRef(new InterfaceInfo());
        cls->setSuperclassName(QualifiedName(String("java.lang.Object")));
        break;
    case JavaTokenTypes::ENUM_DEF:
        cls = ClassInfoRef(new EnumInfo());
        cls->setSuperclassName(QualifiedName(String("java.lang.Enum")));
        break;
    // A plain class gets no superclass name here, unlike interfaces and enums; one comes only from
    // setSuperclassName.
    default:
        cls = ClassInfoRef(new ClassInfo());
        break;
    }
    return cls;
}

ClassInfoRef JavaTreeParserBase::registerClass(CodeUnit* parentUnit, ClassInfoRef& cls)
{
    // The stop check precedes every registration step, so a stop at this point leaves this class
    // out of both its parent and the file.
    checkKillThread();
    // A class of a source file is never treated as read from a class file.
    cls->fromClassFile = 0;
    // A body that declares a class is walked again every time (its classes are registered anew).
    sourceFile->spoilWalkPart();
    // The caller's reference is replaced by whatever addInnerClass, declareLocalClass and
    // declareClass leave in it. The naming and node link below thus apply to the object the model
    // keeps, and the caller must go on with that one too.
    if (auto* outer = dynamic_cast<ClassInfo*>(parentUnit))
        cls = outer->addInnerClass(cls);
    else if (auto* statement = dynamic_cast<JavaStatement*>(parentUnit))
        statement->declareLocalClass(cls);
    cls = sourceFile->declareClass(cls);

    QualifiedName qn;
    if (PackageInfo* p = sourceFile->getPackage()) {
        QualifiedName pn = p->getQualifiedName();
        // The default package is a name with one empty component. Copying it would put an empty
        // part in front of every class name.
        if (!(pn.size() == 1 && pn.at(0).length() == 0))
            for (int i = 0; i < pn.size(); ++i)
                qn.append(pn.at(i));
    }
    // The nearest enclosing class (a local or anonymous class's lies past its method and
    // statements). It was registered before its body was walked, so its name is the package
    // and the names of the classes around it already: the new name shares those components
    // instead of copying them, and the enclosing classes need no walk (both would take time
    // and memory in N * N for a nest N deep).
    const ClassInfo* nearest = nullptr;
    for (CodeUnit* u = cls->parent; u && !nearest; u = u->parent) {
        if (auto* c = dynamic_cast<ClassInfo*>(u))
            nearest = c;
        else if (dynamic_cast<PackageInfo*>(u) || dynamic_cast<SourceFileInfo*>(u))
            break;
    }
    // The short way is taken only if the enclosing class already carries its full name. In package
    // a.b the prefix has 2 parts, so a.b.Outer with 3 passes and gives a.b.Outer.Inner. If Outer
    // still had just its simple name, 1 part would not exceed 2 and the walk below would build the
    // name.
    if (nearest && nearest->qualifiedName.size() > qn.size() && nearest->qualifiedName.last() == nearest->getSymbolName()) {
        qn = QualifiedName(nearest->qualifiedName, cls->getSymbolName());
    } else {
        std::vector<const ClassInfo*> outer; // outermost last
        for (CodeUnit* u = cls->parent; u; u = u->parent) {
            if (auto* c = dynamic_cast<ClassInfo*>(u))
                outer.push_back(c);
            else if (dynamic_cast<PackageInfo*>(u) || dynamic_cast<SourceFileInfo*>(u))
                break;
        }
        // The walk up the parents collected the innermost class first, so it is read backwards to
        // append the outermost first.
        for (auto it = outer.rbegin(); it != outer.rend(); ++it)
            qn.append((*it)->getSymbolName());
        qn.append(cls->getSymbolName());
    }
    cls->qualifiedName = std::move(qn);
    attachUnitToNode(cls.get());
    cls->ageMembers();
    return cls;
}

void JavaTreeParserBase::attachUnitToNode(CommonInfo* unit) const
{
    if (!unit)
        return;
    // A unit whose declaration node yields no handle is left unlinked.
    if (auto handle = antlr_improved::RefCount<TreeNodeHandle>(unit->getDeclarationNode()))
        handle->setCodeUnit(unit);
}

void JavaTreeParserBase::setUnitRange(const RefAST& node, CodeUnit* unit) const
{
    TNode* t = asTNode(node);
    if (!t || !unit)
        return;
    // Units without a position record have no range to store, and are skipped.
    PositionRecord* r = unit->getPositionRecord();
    if (!r)
        return;
    r->startLine = t->getStartLine();
    r->startColumn = t->getStartColumn();
    r->endLine = t->getEndLine();
    r->endColumn = t->getEndColumn();
}

void JavaTreeParserBase::reportDuplicate(const LSymbol& symbol) const
{
    if (sourceFile)
        sourceFile->reportDeclarationError(symbol, "duplicated declaration: " + symbol.getSymbolName().toStdString(CodePageUtf8));
}

void JavaTreeParserBase::declareField(const FieldInfoRef& field)
{
    auto* cls = dynamic_cast<ClassDef*>(currentUnit);
    if (!field || !cls)
        return;
    // The lookup has to come before addField, which would otherwise let the field find itself.
    // Only an existing field of the generation GenerationDeclared counts as a duplicate. After the
    // report the field is still added.
    LSymbolRef existing = cls->fields.get(field->name);
    if (existing && existing->generation == GenerationDeclared)
        reportDuplicate(*field);
    // The node is linked to the object addField returns, not to the one passed in, so that the
    // tree leads to the field the class holds.
    FieldInfoRef kept(cls->addField(LSymbolRef(field), CodeUnit::TemplateUse::HandOver));
    attachUnitToNode(kept.get());
}

FieldInfoRef JavaTreeParserBase::makeParameter(const RefAST& modifiersNode, const RefAST& typeNode, const RefAST& nameNode,
                                               AnnotationList& annotations, bool variableArity) const
{
    // A parameter without a name yields a null reference, which callers must expect. A returned
    // parameter has its type, node and position but has not been entered in any scope.
    if (!nameNode)
        return nullptr;
    JavaType type = JavaType::fromAst(typeNode, false);
    // f(String... a) takes an array: one more dimension, like any other parameter.
    if (variableArity)
        ++type.dimensions;
    FieldInfoRef p(new FieldInfo(makeString(nameNode->getText()), JavaModifiers::fromAst(modifiersNode), type));
    setDeclarationInfo(nameNode, p.get(), annotations);
    return p;
}

antlr_improved::RefCount<TypeParameterInfo> JavaTreeParserBase::makeTypeParameter(const RefAST& nameNode, CommonInfo* owner) const
{
    antlr_improved::RefCount<TypeParameterInfo> p(new TypeParameterInfo(makeString(nameNode->getText()), String::sharedNull()));
    // setDeclarationInfo needs a list it can change, so an empty one is passed and the type
    // parameter gets no annotation entries. The name node must not be null. Bounds start out null
    // until setTypeParameterBounds fills them.
    AnnotationList none;
    setDeclarationInfo(nameNode, p.get(), none);
    if (owner)
        owner->addTypeParameter(p);
    attachUnitToNode(p.get());
    return p;
}

void JavaTreeParserBase::registerTypeParametersOf(CommonInfo* owner)
{
    if (!owner || owner->typeParameters.isNull() || owner->typeParameters.isEmpty())
        return;
    // Removing the entries first lets this be called again for the same owner without entering its
    // type parameters twice.
    owner->unregisterTypeParameters();
    owner->registerTypeParameters();
}

void JavaTreeParserBase::setTypeParameterBounds(TypeParameterInfo* parameter, const RefAST& boundsNode) const
{
    if (!parameter || !boundsNode)
        return;
    // The bounds are kept as text without type arguments: T extends Number & Comparable<T> gives
    // "Number & Comparable". With no bounds node the earlier value stays.
    QString text;
    bool first = true;
    for (RefAST child = boundsNode->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getType() == JavaTokenTypes::TYPE_ARGUMENTS)
            continue;
        if (!first)
            text += QStringLiteral(" & ");
        first = false;
        text += getDottedName(child).toCString();
    }
    parameter->bounds = String(text);
}

JavaStatementBlockRef JavaTreeParserBase::openBlock(const RefAST& slist, JavaStatement* parent, ClassInfo* cls,
                                                    bool isStatic, MethodInfo* method)
{
    JavaStatementBlockRef block = JavaStatementBlock::create(slist, blockDepth);
    block->linkNode();
    setUnitRange(slist, block.get());
    // The first owner present wins, in the order statement, method, class, so a nested block must
    // be passed its parent statement even when its method or class is also given.
    if (parent) {
        parent->addChild(JavaStatementRef(block));
    } else if (method) {
        JavaStatementBlock::setMethodBody(*method, block);
    } else if (cls) {
        // The initializer is registered with the parent of its statement list, the node of the
        // whole initializer, or with an empty node if there is no parent.
        TNode* s = asTNode(slist);
        auto node = makeNodeHandle(s && s->getParent() ? RefAST(s->getParent()) : RefAST());
        if (isStatic)
            cls->addClinitBlock(CodeUnitRef(block), node);
        else
            cls->addInitBlock(CodeUnitRef(block), node);
        block->rootBlock = block.get();
        // The block's locals enter the member index like those of a method body.
        if (block->scope)
            block->scope->localVariables.setParent(&getGlobalMemberIndex());
    } else {
        // With no owner at all the block stands alone and is its own root.
        block->rootBlock = block.get();
    }
    return block;
}

void JavaTreeParserBase::declareEnumConstant(const RefAST& nameNode)
{
    auto* cls = dynamic_cast<ClassDef*>(currentUnit);
    if (!cls || !nameNode)
        return;
    // A constant is modelled as a field of its own enum: RED in enum Color becomes a public static
    // field RED of type Color. It then passes through declareField like other fields, so a
    // repeated constant is reported.
    JavaModifiers m;
    m.set(JavaModifiers::codeOfName("public"));
    m.set(JavaModifiers::codeOfName("static"));
    QualifiedName typeName;
    typeName.append(cls->getSymbolName());
    JavaType type(JavaType::ClassType);
    type.name = typeName;
    FieldInfoRef field(new FieldInfo(makeString(nameNode->getText()), m, type));
    field->line = asTNode(nameNode) ? asTNode(nameNode)->getLine() : 0;
    field->column = asTNode(nameNode) ? asTNode(nameNode)->getColumn() : 0;
    field->nameLength = int(makeCString(nameNode->getText()).size());
    if (TNode* t = asTNode(nameNode); t && t->getParent())
        field->setAstNode(makeNodeHandle(RefAST(t->getParent())));
    declareField(field);
}

String JavaTreeParserBase::anonymousClassName(const RefAST& typeNode) const
{
    // Type arguments drop out with getDottedName, so new java.util.ArrayList<String>() { } is
    // named "new java.util.ArrayList()".
    return String(QStringLiteral("new ") + getDottedName(typeNode).toCString() + QStringLiteral("()"));
}

bool JavaTreeParserBase::isStatementStart(int type)
{
    switch (type) {
    // Class, interface, enum and annotation definitions count as well, since a declaration can
    // stand where a statement does.
    case JavaTokenTypes::SLIST: case JavaTokenTypes::VARIABLE_DEF: case JavaTokenTypes::CLASS_DEF:
    case JavaTokenTypes::INTERFACE_DEF: case JavaTokenTypes::LABELED_STAT: case JavaTokenTypes::EXPR:
    case JavaTokenTypes::SPLIT_ERROR_EXPR: case JavaTokenTypes::EMPTY_STAT: case JavaTokenTypes::ENUM_DEF:
    case JavaTokenTypes::ANNOTATION_DEF: case JavaTokenTypes::LITERAL_synchronized: case JavaTokenTypes::LITERAL_if:
    case JavaTokenTypes::LITERAL_while: case JavaTokenTypes::LITERAL_do: case JavaTokenTypes::LITERAL_break:
    case JavaTokenTypes::LITERAL_continue: case JavaTokenTypes::LITERAL_return: case JavaTokenTypes::LITERAL_switch:
    case JavaTokenTypes::LITERAL_throw: case JavaTokenTypes::LITERAL_assert: case JavaTokenTypes::LITERAL_for:
    case JavaTokenTypes::LITERAL_try:
        return true;
    default:
        return false;
    }
}

bool isEnumClass(const ClassInfoRef& cls)
{
    // The object's type decides, not its superclass name: a ClassInfo whose superclass is set to
    // java.lang.Enum is still no enum here.
    return cls && dynamic_cast<EnumInfo*>(cls.get()) != nullptr;
}
