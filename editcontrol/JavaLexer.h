#pragma once

#include "editcontrol/CLikeLexer.h"
#include "editcontrol/EditControlIds.h"

namespace EditControl {

// The Java lexer of the edit control (module "java"): the C-like colouriser and folder with
// the Java additions. In a namespace of its own: the Java parser has a lexer of that name too.
class JavaLexer : public CLikeLexer
{
public:
    JavaLexer() : CLikeLexer(EditMsg::SCLEX_JAVA, "java", true) {}
};

} // namespace EditControl
