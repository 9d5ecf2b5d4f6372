#pragma once

// The type of a member chain ("document.forms[0].elements") evaluated in a scope of a file
// unit. In create mode (the tree walker's assignment targets) missing names are made; in cloning
// mode (the evaluation's own re-run over a prefix) foreign members get page-local copies.

#include "webmodel/JsTypeRef.h"

class JsClass;
class JsField;
struct JsOverlayMap;

JsTypeRef evaluateJsExpressionType(const String& expression, JsClass* scope, JsClass* createScope, JsTypeRef** declaringRef,
    JsField** member, JsOverlayMap* overlayContext, bool createMissing, bool callBareNew);
