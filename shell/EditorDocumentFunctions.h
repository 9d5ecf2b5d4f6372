#pragma once

#include <QString>

#include <vector>

class CGenericEditorView;
class CMainFrame;
class CTarnGuiApp;
class ShellDocument;
class VemtoView;

// The editor in the active child frame's active splitter pane, or null (no child frame, or
// the pane is no editor).
VemtoView* GetActiveEditorView(const CMainFrame& frame);
// The first editor view of every open document, in the frame's document order; documents
// without one add nothing.
std::vector<VemtoView*> CollectAllViews(const CMainFrame& frame);

// The editor view whose edit control has the keyboard focus: the active editor, else the
// other view that holds the focus (the refactoring preview's); null when no edit control has it.
VemtoView* GetFocusedEditorView(const CMainFrame& frame);
// The first editor view of the open document of exactly this path, or null.
CGenericEditorView* FindOpenDocumentView(const CMainFrame& frame, const QString& path);
// An open path's editor comes forward with the focus and its document is returned, whatever
// the flags say. Otherwise, unless told not to open, the place left is first recorded in the
// Back/Forward history (when asked) and the file is opened; null when it could not be.
ShellDocument* ActivateOrOpenDocument(CMainFrame& frame, const QString& path, bool recordPosition, bool dontOpen);

// The debugger's execution-line marker leaves every open editor.
void ClearExecutionMarkers(const CMainFrame& frame);
// Every open Java-family editor counts as edited now, so that its idle step parses it again
// (after the class path changed).
void TouchJavaViews(const CTarnGuiApp& app);
// The workspace's bookmarks and breakpoints of a newly opened (or reloaded) document get
// their markers; a document of no project drops the bookmarks of its path instead.
void ReattachMarkers(const CMainFrame& frame, CGenericEditorView* view);

