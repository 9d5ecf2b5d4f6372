/*
 * Adds a line delta in place to the positions of one method, going from the method to its
 * parameters and then recursively through its statement tree. Columns stay as they are. The delta
 * is added to the stored values, so an object reached twice would move twice.
 */
#include "analysis/MemberPlaces.h"

#include "analysis/JavaStatement.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/TypeParameterInfo.h"

namespace {

void shiftLine(int& line, int delta)
{
    if (line > 0)
        line += delta;
}

void shiftRecord(PositionRecord& record, int delta)
{
    shiftLine(record.startLine, delta);
    shiftLine(record.endLine, delta);
}

} // namespace

void MemberPlaces::shift(MethodInfo& method, int delta)
{
    if (delta == 0)
        return;
    shiftUnit(method, delta);
    // Parameters are units of their own, with lines that the method's shiftUnit() call does not
    // reach.
    for (const FieldInfoRef& parameter : method.parameters)
        if (parameter)
            shiftUnit(*parameter, delta);
    // A missing body, or one that is no JavaStatement, is left alone.
    if (auto* body = dynamic_cast<JavaStatement*>(method.getBody().get()))
        shiftStatement(*body, delta);
}

void MemberPlaces::shiftUnit(CommonInfo& unit, int delta)
{
    shiftLine(unit.line, delta);
    shiftRecord(unit.position, delta);
    for (const antlr_improved::RefCount<TypeParameterInfo>& parameter : unit.typeParameters)
        if (parameter)
            shiftUnit(*parameter, delta);
}

void MemberPlaces::shiftStatement(JavaStatement& statement, int delta)
{
    shiftRecord(statement.range, delta);
    if (statement.scope)
        for (const LSymbolRef& local : statement.scope->localVariableOrder)
            if (auto* unit = dynamic_cast<CommonInfo*>(local.get()))
                shiftUnit(*unit, delta);
    for (const JavaStatementRef& child : statement.getChildren())
        if (child)
            shiftStatement(*child, delta);
}
