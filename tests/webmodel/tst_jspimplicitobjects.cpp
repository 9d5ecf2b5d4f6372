// The implicit objects of a JSP page as fields of its servlet class, typed with classes that the
// Tomcat 10 servlet and JSP API jars hold.

#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/JarReader.h"
#include "webmodel/JspImplicitObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Declares the implicit objects in a fresh class and returns them as name and type pairs, in the
// order of the class's field table. The checks inside are EXPECT ones because a fatal ASSERT
// cannot be used in a function that returns a value.
std::vector<std::pair<std::string, std::string>> fieldsOf(bool errorPage)
{
    ClassInfo servlet;
    declareJspImplicitObjects(servlet, errorPage);
    std::vector<std::pair<std::string, std::string>> out;
    RefArray<LSymbol> fields = servlet.getFields();
    for (int i = 0; i < fields.length(); ++i) {
        auto* field = dynamic_cast<FieldInfo*>(fields[i].get());
        EXPECT_TRUE(field);
        if (!field)
            continue;
        EXPECT_EQ("public", field->modifiers.toString().toUtf8()) << field->name.toUtf8();
        // The returned pair holds only the type's name, so the array dimensions are checked here.
        EXPECT_EQ(0, field->type.dimensions) << field->name.toUtf8();
        out.emplace_back(field->name.toUtf8(), field->type.name.toString().toUtf8());
    }
    return out;
}

// The class's field table keeps its fields by name.
std::vector<std::pair<std::string, std::string>> byName(std::vector<std::pair<std::string, std::string>> fields)
{
    // Pairs sort by name first, so page comes before pageContext.
    std::sort(fields.begin(), fields.end());
    return fields;
}

// Shared by the three tests; the jar lookup below needs each type listed here to be in one of the
// two server jars.
const std::vector<std::pair<std::string, std::string>> pageFields = {
    {"request", "jakarta.servlet.http.HttpServletRequest"},
    {"response", "jakarta.servlet.http.HttpServletResponse"},
    {"out", "jakarta.servlet.jsp.JspWriter"},
    {"session", "jakarta.servlet.http.HttpSession"},
    {"application", "jakarta.servlet.ServletContext"},
    {"config", "jakarta.servlet.ServletConfig"},
    {"pageContext", "jakarta.servlet.jsp.PageContext"},
    {"page", "jakarta.servlet.jsp.HttpJspPage"},
};

TEST(JspImplicitObjects, APageGetsEightPublicFields)
{
    EXPECT_EQ(byName(pageFields), fieldsOf(false));
}

// The exception field is added to a copy: java.lang.Throwable belongs to the JDK, so in pageFields
// it would fail the jar lookup.
TEST(JspImplicitObjects, AnErrorPageGetsTheExceptionToo)
{
    auto expected = pageFields;
    expected.emplace_back("exception", "java.lang.Throwable");
    EXPECT_EQ(byName(expected), fieldsOf(true));
}

// Needs the Tomcat 10 jars installed under /usr/share/tomcat10; a jar that does not open ends the
// test at once.
TEST(JspImplicitObjects, TheTypesAreClassesOfTheServersApiJars)
{
    for (const auto& [name, type] : pageFields) {
        std::string entry = type;
        for (char& c : entry)
            if (c == '.')
                c = '/';
        entry += ".class";
        // The package picks the jar: jakarta.servlet.jsp.JspWriter becomes
        // jakarta/servlet/jsp/JspWriter.class and is looked up in jsp-api.jar, while
        // jakarta/servlet/http/HttpSession.class goes to servlet-api.jar.
        const bool jsp = entry.rfind("jakarta/servlet/jsp/", 0) == 0;
        JarReader jar(String(jsp ? "/usr/share/tomcat10/lib/jsp-api.jar" : "/usr/share/tomcat10/lib/servlet-api.jar"));
        ASSERT_TRUE(jar.open());
        EXPECT_TRUE(jar.locateFile(String(entry.c_str()))) << name << " " << entry;
    }
}

} // namespace
