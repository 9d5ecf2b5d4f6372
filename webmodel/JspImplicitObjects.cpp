/*
 * Fills a servlet class with public fields from a fixed table of names and types, in table order.
 * Each field gets its own FieldInfo, while the modifiers are shared by them all.
 */
#include "webmodel/JspImplicitObjects.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/JavaModifiers.h"
#include "codemodel/JavaType.h"
#include "codemodel/QualifiedName.h"

namespace {

struct ImplicitObject
{
    const char* name;
    const char* type;
};

// In the order the fields are added; the last one only on error pages.
constexpr ImplicitObject implicitObjects[] = {
    {"request", "jakarta.servlet.http.HttpServletRequest"},
    {"response", "jakarta.servlet.http.HttpServletResponse"},
    {"out", "jakarta.servlet.jsp.JspWriter"},
    {"session", "jakarta.servlet.http.HttpSession"},
    {"application", "jakarta.servlet.ServletContext"},
    {"config", "jakarta.servlet.ServletConfig"},
    {"pageContext", "jakarta.servlet.jsp.PageContext"},
    {"page", "jakarta.servlet.jsp.HttpJspPage"},
    {"exception", "java.lang.Throwable"},
};

// How many entries at the end of the table are kept for error pages. Of the nine entries an
// ordinary page gets the first eight, so an entry meant for every page has to stand before the
// last one.
constexpr int errorPageOnly = 1;

} // namespace

void declareJspImplicitObjects(ClassDef& servletClass, bool isErrorPage)
{
    JavaModifiers modifiers;
    modifiers.set(JavaModifiers::Public);
    const int count = int(std::size(implicitObjects)) - (isErrorPage ? 0 : errorPageOnly);
    for (int i = 0; i < count; ++i) {
        JavaType type(JavaType::ClassType);
        type.name = QualifiedName(String(implicitObjects[i].type), false);
        servletClass.addField(LSymbolRef(new FieldInfo(String(implicitObjects[i].name), modifiers, type)));
    }
}
