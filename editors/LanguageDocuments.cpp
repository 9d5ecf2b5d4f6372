#include "editors/LanguageDocuments.h"

#include "editors/CCSSEditorDoc.h"
#include "editors/CXmlEditorDoc.h"
#include "editors/DocumentModelRefresher.h"
#include "editors/OutlineRefresher.h"

namespace {

constexpr int XmlTemplate = 302;
constexpr int CssTemplate = 307;

} // namespace

CGenericEditorDoc* MakeEditorDocument(int templateId, DocTemplate* docTemplate, EditorHost& host, const LanguageRoles& roles)
{
    switch (templateId) {
    case XmlTemplate:
        return new CXmlEditorDoc(docTemplate, host, roles.modelRefresher ? *roles.modelRefresher : DocumentModelRefresher::quiet(),
                                 roles.outline ? *roles.outline : OutlineRefresher::quiet());
    case CssTemplate: return new CCSSEditorDoc(docTemplate, host);
    default: return new CGenericEditorDoc(docTemplate, host);
    }
}
