#pragma once

#include <QString>

// Messages of the refactorings that several strategies share.
namespace RefactorMessages {

// Rename and change method signature of a method that overrides or implements a method of a
// library class: the library's declaration cannot change with it. %1: the library method as
// "Class.name(Types)".
inline QString libraryOverride()
{
    return QStringLiteral("This method overrides or implements %1 of a library, which cannot change with it.");
}

// Rename and change method signature of a method marked @Override whose class has a supertype
// that cannot be found (no class path for it). %1: the method's name, %2: the type as written.
inline QString overrideOfUnknownType()
{
    return QStringLiteral("%1 is marked @Override, but its class's supertype %2 cannot be found, so the methods it overrides cannot be known.");
}

// Rename: a file that holds the old name as an identifier does not parse whole, so the
// reference search cannot see every occurrence in it. %1: the file, %2: the line of its first
// syntax error, %3: the old name.
inline QString occurrencesInUnreadCode()
{
    return QStringLiteral("Cannot rename: %1 line %2 has code that cannot be read, so occurrences of '%3' in it cannot be found.");
}

// Change method signature: the same for the calls and declarations that would change with the
// method. %1: the file, %2: the line, %3: the method's name (a constructor's: its class's).
inline QString signatureOccurrencesInUnreadCode()
{
    return QStringLiteral("Cannot change the method signature: %1 line %2 has code that cannot be read, so occurrences of '%3' in it cannot be found.");
}

// Change method signature: a call that reaches another method now would reach the changed
// one. %1: where the call is (file:line:column), %2: the method it reaches now, %3: the
// changed method it would reach.
inline QString callTargetChanges()
{
    return QStringLiteral("The call %1 reaches %2 now but would reach %3.");
}

// Change method signature: a call that would match several methods, none more specific than
// the others. %1: where the call is, %2: the method it reaches now.
inline QString callWouldBeAmbiguous()
{
    return QStringLiteral("The call %1 reaches %2 now but would be ambiguous.");
}

// Change method signature: a call that no method would take. %1: where the call is, %2: the
// method it reaches now.
inline QString callWouldReachNothing()
{
    return QStringLiteral("The call %1 reaches %2 now but no method would take its arguments.");
}

// Change method signature: the place of a super() that a constructor calls without writing it
// (file name, line, column), for the call texts above.
inline QString impliedSuperCall()
{
    return QStringLiteral("super() implied at %1:%2:%3");
}

// Change method signature: a removed parameter that the body still uses. %1: the parameter,
// %2: the method, %3: where the use is (file:line:column).
inline QString removedParameterInUse()
{
    return QStringLiteral("The removed parameter %1 of %2 is still used at %3.");
}

// Change method signature: a variable-arity parameter that the new order puts before another
// one. %1: the parameter.
inline QString variableArityNotLast()
{
    return QStringLiteral("The variable-arity parameter %1 would not be the last parameter.");
}

} // namespace RefactorMessages
