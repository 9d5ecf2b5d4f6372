#pragma once

class CGenericEditorDoc;
class DocTemplate;
class DocumentModelRefresher;
class EditorHost;
class OutlineRefresher;

// The roles the language documents hand to their views.
struct LanguageRoles {
    DocumentModelRefresher* modelRefresher = nullptr; // null: the quiet default
    OutlineRefresher* outline = nullptr;
};

// The document an editor template makes: the language's own where there is one (302 XML,
// 304 HTML, 305 JSP, 306 JavaScript, 307 CSS), the generic document otherwise.
CGenericEditorDoc* MakeEditorDocument(int templateId, DocTemplate* docTemplate, EditorHost& host,
                                      const LanguageRoles& roles = {});
