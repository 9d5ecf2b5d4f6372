#pragma once

#include "refactor/AstQueries.h"
#include "refactor/RefactorStrategy.h"

#include "codemodel/MethodInfo.h"

#include <QString>
#include <QStringList>

#include <memory>

class ClassInfo;
class CodeUnit;
class EditText;
class JavaStatement;
class SourceFileInfo;

// How reindentText lays lines out.
struct IndentStyle
{
    int indentWidth = 4;
    bool tabs = true;
    int baseLevel = 0;
    int tabWidth = 4;
};

// Extract method: the statements or the one expression selected in the active Java editor
// become a new method of the enclosing class, inserted after the class's last method, and the
// selection becomes its call. The constructor analyses the selection; run() reports a bad one
// or opens the dialog.
class ExtractMethod : public RefactorStrategy
{
public:
    // Analyses the selection of the given text of the parsed file (the active editor's when
    // not given).
    explicit ExtractMethod(const RefactorRoles& roles, EditText* text = nullptr, SourceFileInfo* file = nullptr);

    void run() override;
    void computeChanges(void* context) override;
    void cleanup() override;

    // Why the selection cannot be extracted (the messages of run, in their order); empty when
    // it can.
    QString refusal() const;
    bool canExtract() const;
    void setNameAndAccess(const QString& name, const QString& access);
    // The new method's header with the chosen access: "private int newMethod(int a, int b)",
    // with the checked exceptions that the selection throws and does not catch.
    QString buildSignatureText() const;
    bool isMethodNameTaken(const QString& name) const;
    // The method of a superclass or interface that a new method of that name, with the new
    // method's parameters, would override or hide ("Base.log(String)"); empty when none.
    QString inheritedMethodOfName(const QString& name) const;
    // The dialog's OK: "%s already declared." for a clash, then the changes.
    std::unique_ptr<RefactorOperation> createOperation(int tabWidth);

    // The selected expression's node (inside the statement's tree) when the selection is
    // exactly one expression, with or without parentheses around it; null otherwise.
    antlr::RefAST findSelectedExpression(const antlr::RefAST& statement) const;
    // The source extent of an expression subtree with its parentheses inside the selection.
    AstRange computeExpressionExtent(const antlr::RefAST& node) const;
    // The count of the character between two places when only it and white space lie there;
    // -1 otherwise or when to precedes from.
    int countCharsBetween(const AstPosition& from, const AstPosition& to, char character) const;

    // Lines re-indented: the first at (base + extra) levels, the others keeping their offsets;
    // lines joined with the line end.
    static QByteArray reindentText(const QByteArray& text, const IndentStyle& style, int extraLevel, int firstIndent, const QByteArray& lineEnd);

    bool isExpression() const { return expression; }
    antlr::RefAST getExpressionNode() const { return expressionNode; }
    const MethodInfo* getNewMethod() const { return newMethod.get(); }
    QString getMethodName() const { return methodName; }
    AstRange getRange() const { return range; }

private:
    void analyse();
    void visitStatements(JavaStatement* statement, bool inside);
    // The throw and assert statements of the container's list, which the statement tree has no
    // statements for; the one that holds the whole selection, if any.
    antlr::RefAST visitTreelessStatements();
    // Whether the selection holds a case label of the switch block it lies in.
    bool holdsCaseLabel() const;
    // What the new method of statements that never complete normally returns.
    JavaType thrownResultType(MethodInfo* owner) const;
    bool visitStatement(JavaStatement* statement);
    // A method of the name with the new method's parameters, to compare declarations with.
    MethodInfoRef probeNamed(const QString& name) const;
    // The variable that the selection declares or assigns and the code after it reads.
    QString checkLocalsUsedAfter() const;
    // The locals declared before the selection: passed when definitely assigned there,
    // declared in the new method when never assigned before it; else the refusal.
    QString settleOuterLocals();
    // The type parameters of the owner method that the new method needs ("<T>"); empty when
    // none.
    QString typeParametersUsed(MethodInfo* owner) const;
    // The tree of the body that holds the selection.
    antlr::RefAST outermostBody() const;
    bool containsPosition(const AstPosition& p) const { return range.start <= p && p < range.end; }

    EditText* text = nullptr;
    SourceFileInfo* sourceFile = nullptr;
    int selectionStart = 0;
    int selectionEnd = 0;
    AstRange range;
    QString methodName = QStringLiteral("newMethod");
    QString accessModifier;
    MethodInfoRef newMethod;
    CodeUnit* startUnit = nullptr;
    CodeUnit* endUnit = nullptr;
    JavaStatement* containerStatement = nullptr;
    ClassInfo* enclosingClass = nullptr;
    JavaStatement* lastStatement = nullptr;
    JavaStatement* lastTopStatement = nullptr;
    int statementCount = 0;
    bool partial = false;
    bool containsReturn = false;
    bool containsConstructorCall = false;
    bool expression = false;
    bool voidCall = false; // the expression is a call of a void method
    bool staticContext = false;
    bool voidOwner = false;
    // The selection never completes normally: the new method returns an exception type and its
    // call is thrown, so that the code after the call stays unreachable.
    bool neverCompletes = false;
    antlr::RefAST closingTreeless; // a throw or assert that is the selection's last statement
    QStringList thrownTypes; // what the new method declares it throws
    QString returnRefusal;
    QString localsRefusal;
    QString flowRefusal;
    QString typeParameters; // written before the result type
    QStringList declaredInside; // "int a;": locals the new method declares itself
    antlr::RefAST expressionNode;
};
