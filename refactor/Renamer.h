#pragma once

#include "refactor/RefactorStrategy.h"

#include "codemodel/LSymbol.h"

#include <QString>

#include <memory>
#include <set>
#include <tuple>

class ClassInfo;
class PackageManager;
class RefactorOperation;
namespace antlr {
class AST;
}

// Rename of the class, interface, method or field under the caret: its declaration, every
// reference the reference search finds (for a method, its whole family), every constructor
// of a renamed class, and the file of a public class named after it.
class Renamer : public RefactorStrategy
{
public:
    explicit Renamer(const RefactorRoles& roles);

    void run() override;
    void computeChanges(void* context) override;
    void cleanup() override;

    // Why the symbol cannot be renamed ("Please select symbol to rename.", "Symbol's source
    // code is not in project."); empty when it can.
    static QString refusal(const LSymbolRef& symbol);
    // OK of the dialog: the trimmed text is not empty and differs from the current name.
    static bool acceptsName(const QString& text, const QString& currentName);
    // A Java identifier that is no keyword.
    static bool isValidName(const QString& text);

    void setNames(PackageManager* scope, const LSymbolRef& symbol, const QString& newName);
    // Whether the new name is taken in the symbol's scope (a method: by an overload with the
    // same parameter types).
    bool isNameTaken(const QString& newName) const;
    bool renameReferences(const LSymbolRef& target);
    // The dialog's OK: links a new operation, records "%s already declared.", computes it.
    std::unique_ptr<RefactorOperation> createOperation(const QString& newName, int tabWidth);

    // The symbol's name as the dialog shows it.
    QString currentName() const;
    PackageManager* getScope() const { return scope; }
    const LSymbolRef& getSymbol() const { return symbol; }
    // For a start without the editor (the command-line tool): the scope and the symbol.
    void setTarget(PackageManager* project, const LSymbolRef& target)
    {
        scope = project;
        symbol = target;
    }
    // Resolves a constructor to its class after asking; false when the rename ends.
    bool takeClassOfConstructor();
    // Why the symbol cannot be renamed because a file that can hold its name holds it in code
    // the parser cannot read (the reference search would miss occurrences there); empty when
    // every such file parses whole. A private member's name can be used in its own file only.
    QString unreadCodeRefusal() const;

private:
    // A class named by a page's import directives and bean tags gets the new name there too.
    void renameInPageDirectives(const ClassInfo& cls);

    PackageManager* scope = nullptr;
    LSymbolRef symbol;
    QString oldName;
    QString newName;
    std::set<std::tuple<QString, int, int>> filed; // one replacement per place
    std::set<const antlr::AST*> renamedNodes;      // the nodes of those places
    const LSymbol* checkedForUnreadCode = nullptr; // the symbol run() checked, and passed
};
