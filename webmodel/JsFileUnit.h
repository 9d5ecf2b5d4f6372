#pragma once

// The JavaScript model of one parsed file: its global and local top-level scopes (both over
// the built-in Window), the names every file has ("this", "self", "window") and the page-local
// copies of other units' classes.

#include "webmodel/JsNode.h"
#include "webmodel/JsTypeRef.h"

#include "foundation/Object.h"
#include "foundation/RefVector.h"

class JsFileUnit : public Object
{
public:
    JsFileUnit();
    ~JsFileUnit() override;

    // The innermost function body scope holding the position (start exclusive, end inclusive).
    JsClassRef findScopeAt(int line, int column, bool local);

    JsTypeRef& globalScope() { return m_globalScope; }
    JsTypeRef& localScope() { return m_localScope; }
    JsClass* globalHolder() const { return m_globalScope.heldClass(); }
    JsClass* localHolder() const { return m_localScope.heldClass(); }
    JsOverlayMap& overlayClasses() { return m_overlay; }
    const String& name() const { return m_name; }
    void setName(const String& name) { m_name = name; }
    // Included units this one keeps alive (filled by the page parses).
    RefVector<Object>& includes() { return m_includes; }

private:
    String m_name;
    RefVector<Object> m_includes;
    JsTypeRef m_globalScope;
    JsTypeRef m_localScope;
    JsOverlayMap m_overlay;
};

using JsFileUnitRef = antlr_improved::RefCount<JsFileUnit>;
