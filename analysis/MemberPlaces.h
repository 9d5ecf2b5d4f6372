#pragma once

class CommonInfo;
class JavaStatement;
class MethodInfo;

// Moves the places that the model keeps of one method or constructor by a number of lines,
// when lines were inserted or deleted before it and its text moved as a whole: its name and
// range, its parameters and type parameters, and every statement of its body with its locals.
// A place of line 0 (none known) stays.
class MemberPlaces
{
public:
    static void shift(MethodInfo& method, int delta);

private:
    static void shiftUnit(CommonInfo& unit, int delta);
    static void shiftStatement(JavaStatement& statement, int delta);
};
