/*
 * Turns a module name into a lexer id, and an id into a newly built container lexer that the
 * caller owns.
 */
#include "editcontrol/LexerCatalogue.h"

#include "editcontrol/EditControlIds.h"
#include "editcontrol/JavaLexer.h"
#include "editcontrol/JspLexer.h"

#include <cstring>

std::unique_ptr<ContainerLexer> LexerCatalogue::create(int id)
{
    switch (id) {
    case EditMsg::SCLEX_JAVA:
        return std::make_unique<EditControl::JavaLexer>();
    case EditMsg::SCLEX_JS:
        return std::make_unique<CLikeLexer>(EditMsg::SCLEX_JS, "js", false);
    case EditMsg::SCLEX_JSP:
        return std::make_unique<JspLexer>(EditMsg::SCLEX_JSP, "jsp");
    case EditMsg::SCLEX_PHP:
        return std::make_unique<JspLexer>(EditMsg::SCLEX_PHP, "php");
    default:
        return nullptr;
    }
}

// The comparison is exact and case-sensitive, and name must not be null because strcmp reads it at
// once. Passing the -1 on to create gives null.
int LexerCatalogue::idOf(const char* name)
{
    if (std::strcmp(name, "java") == 0)
        return EditMsg::SCLEX_JAVA;
    if (std::strcmp(name, "js") == 0)
        return EditMsg::SCLEX_JS;
    if (std::strcmp(name, "jsp") == 0)
        return EditMsg::SCLEX_JSP;
    if (std::strcmp(name, "php") == 0)
        return EditMsg::SCLEX_PHP;
    return -1;
}
