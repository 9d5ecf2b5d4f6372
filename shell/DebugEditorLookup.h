#pragma once

class QsciScintillaBase;
class ShellDocument;

// The edit component of a document's active view, or null for documents the debugger
// does not mark (the one place that knows which document classes hold source editors).
QsciScintillaBase* debugEditorOf(ShellDocument* document);
