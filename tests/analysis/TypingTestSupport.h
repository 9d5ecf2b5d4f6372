#pragma once

// Texts that name a resolved symbol in the typing tests: "p.Foo" for a class,
// "p.Foo.f(long)" for a method (constructors as "<init>"), "p.Foo.x" for a field,
// "var name:type" for a parameter or local variable, "package java.util" for a package.

#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageInfo.h"

#include <QString>
#include <QStringList>

#include <string>

namespace typingtest {

inline QString classText(const ClassInfo* cls)
{
    return cls ? cls->qualifiedName.toString().toCString() : QStringLiteral("?");
}

inline std::string describe(const LSymbolRef& symbol)
{
    if (!symbol)
        return "null";
    if (auto* package = dynamic_cast<PackageInfo*>(symbol.get()))
        return "package " + package->getQualifiedName().toString().toStdString(65001);
    if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()))
        return classText(cls).toStdString();
    if (auto* method = dynamic_cast<MethodInfo*>(symbol.get())) {
        QStringList parameters;
        for (int i = 0; i < method->getParameterCount(); ++i)
            parameters << method->getParameterType(i).toString().toCString();
        QString name = method->name.toCString();
        return (classText(method->getEnclosingClass()) + QLatin1Char('.') + name + QLatin1Char('(') + parameters.join(QLatin1Char(',')) +
                QLatin1Char(')'))
            .toStdString();
    }
    if (auto* field = dynamic_cast<FieldInfo*>(symbol.get())) {
        if (field->parent && field->parent == field->getEnclosingClass())
            return (classText(field->getEnclosingClass()) + QLatin1Char('.') + field->name.toCString()).toStdString();
        return "var " + field->name.toStdString(65001) + ":" + field->type.toString().toStdString(65001);
    }
    return "other " + symbol->name.toStdString(65001);
}

} // namespace typingtest
