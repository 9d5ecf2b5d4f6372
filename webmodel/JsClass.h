#pragma once

// An object type or a scope of the JavaScript model: named members in two collections
// (variables and functions), the type that indexing yields, the extent of a function body
// and the classes it keeps alive for views that still point into them.

#include "webmodel/JsNode.h"
#include "webmodel/JsTypeRef.h"
#include "webmodel/ParsedType.h"

#include "foundation/RefVector.h"

class JsCollection;
class JsField;
class JsFileUnit;
class JsNodeList;

class JsClass : public parsedinfo::Type, public JsNode
{
public:
    explicit JsClass(int kind = ObjectKind);
    ~JsClass() override;

    // Object / JsNode
    String toString() const override;
    String dump() override;
    virtual String getTypeName() const;
    virtual void inheritFrom(JsClass* base);
    virtual void mixIn(JsClass* other);

    void setName(const String& name) override { m_name = name; }
    String getName() const override { return m_name; }
    bool isBuiltin() const override { return m_builtin; }
    String getTypeText() const override;
    String getDescription() const override { return toString(); }
    JsNode* newInstance() const override;
    void mergeFrom(JsNode* other, JsOverlayMap* map) override;
    JsClass* getScopeClass() const override { return const_cast<JsClass*>(this); }
    JsClass* asJsClass() override { return this; }

    JsField* findMember(const String& name) const;
    JsField* addMember(const JsTypeRef& type, bool mergeThis, const String& name);
    JsField* addMethod(const JsTypeRef& returnType, bool builtin, const String& name, const String& parameterText);
    void putMember(const String& name, JsField* member);
    JsField* ensureField(const String& name);
    void setEnclosingScope(JsClass* scope);
    JsClass* enclosingScope() const { return getOwner(); }
    // New views that own nothing.
    JsCollection* getAllMembers() const;
    JsCollection* getScopeChainMembers() const;
    const JsCollection* getFieldCollection() const;
    const JsCollection* getMethodCollection() const;

    const String& typeId() const { return m_typeId; }
    void setTypeId(const String& id) { m_typeId = id; }
    const String& baseTypeName() const { return m_baseTypeName; }
    void setBaseTypeName(const String& name) { m_baseTypeName = name; }
    void setBuiltin(bool on) { m_builtin = on; }
    JsFileUnit* fileUnit() const { return m_fileUnit; }
    void setFileUnit(JsFileUnit* unit) { m_fileUnit = unit; }
    JsTypeRef& elementType() { return m_elementType; }

    int startLine() const { return m_startLine; }
    int startColumn() const { return m_startColumn; }
    int endLine() const { return m_endLine; }
    int endColumn() const { return m_endColumn; }
    void setExtent(int startLine, int startColumn, int endLine, int endColumn);

    // Keeps a class that left a reference alive as long as this scope.
    void retainClass(JsClass* cls) { m_retainedClasses.add(antlr_improved::RefCount<Object>(cls)); }
    // Appends to the members this class owns.
    void adoptMember(JsNode* member);
    JsNodeList* ownedMembers();

protected:
    // The member a declaration of the name reuses: found in the class's own kind of collection,
    // or taken out of the other one (kept when it is local).
    struct Declaration
    {
        JsField* member = nullptr;
        bool inherited = false;
        bool fromOther = false;
    };
    Declaration takeForDeclaration(JsCollection* own, JsCollection* other, const String& name);
    void storeDeclared(JsCollection*& collection, const Declaration& d, JsField* member, const String& name);
    JsField* newOwnMember(const String& name);
    // Merges one collection of another class into this class's fields.
    void mergeCollection(const JsCollection* source, JsOverlayMap* map);

    String m_name;
    String m_typeId;
    String m_baseTypeName;
    int m_startLine = 0;
    int m_startColumn = 0;
    int m_endLine = 0;
    int m_endColumn = 0;
    JsCollection* m_fields = nullptr;
    JsCollection* m_functions = nullptr;
    JsTypeRef m_elementType;
    bool m_builtin = false;
    JsFileUnit* m_fileUnit = nullptr;
    int m_busy = 0;
    RefVector<Object> m_retainedClasses;
    JsNodeList* m_ownedMembers = nullptr;

    friend class JsField;
};

JsClass* newJsClass();
JsClass* newJsMethodType();
// The display type text of a class, "?" for none.
String describeJsType(JsClass* cls);
// The type name of unnamed classes.
const String& userObjectTypeName();
// The name of a body scope's "this" member.
const String& jsThisName();
