#pragma once

#include "codemodel/ClassInfo.h"

#include <QString>

// The Java source shown for a class known only from the class path: its declaration with
// its fields and its methods as stubs, headed by a comment that the source was not found,
// with CR LF line ends. The caller holds the code model's lock.
QString GeneratePrototypeSource(const ClassInfoRef& cls);
