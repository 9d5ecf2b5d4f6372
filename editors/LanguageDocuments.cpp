/*
 * Turns a template number into a newly allocated document that the caller receives as a raw
 * pointer. The host and the template object go to whichever class is chosen; the roles go only to
 * the languages that use them.
 */
#include "editors/LanguageDocuments.h"

#include "editors/CCSSEditorDoc.h"
#include "editors/CHtmlEditorDoc.h"
#include "editors/CJavaScriptEditorDoc.h"
#include "editors/CJspEditorDoc.h"
#include "editors/CXmlEditorDoc.h"
#include "editors/DocumentModelRefresher.h"
#include "editors/OutlineRefresher.h"

namespace {

// 303 has no case here, so it ends in the generic document like an unknown number.
constexpr int XmlTemplate = 302;
constexpr int CssTemplate = 307;
constexpr int HtmlTemplate = 304;
constexpr int JspTemplate = 305;
constexpr int JavaScriptTemplate = 306;

} // namespace

CGenericEditorDoc* MakeEditorDocument(int templateId, DocTemplate* docTemplate, EditorHost& host, const LanguageRoles& roles)
{
    switch (templateId) {
    case XmlTemplate:
        // Null roles are replaced before the dereference. The HTML, JSP and JavaScript documents
        // get the outline pointer as it stands, null included.
        return new CXmlEditorDoc(docTemplate, host, roles.modelRefresher ? *roles.modelRefresher : DocumentModelRefresher::quiet(),
                                 roles.outline ? *roles.outline : OutlineRefresher::quiet());
    case CssTemplate: return new CCSSEditorDoc(docTemplate, host);
    case HtmlTemplate: return new CHtmlEditorDoc(docTemplate, host, roles.outline);
    case JspTemplate: return new CJspEditorDoc(docTemplate, host, roles.outline);
    case JavaScriptTemplate: return new CJavaScriptEditorDoc(docTemplate, host, roles.outline);
    default: return new CGenericEditorDoc(docTemplate, host);
    }
}
