#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class CMainFrame;
class ShellDocument;
class VemtoView;

// The editor in the active child frame's active splitter pane, or null (no child frame, or
// the pane is no editor).
VemtoView* GetActiveEditorView(const CMainFrame& frame);
// The first editor view of every open document, in the frame's document order; documents
// without one add nothing.
std::vector<VemtoView*> CollectAllViews(const CMainFrame& frame);
// The collected view whose document has exactly this path, or null.
VemtoView* FindEditorViewByPath(const CMainFrame& frame, const QString& path);

// Opening documents that are no file on disk: a text in memory in the Java editor, and an
// entry of an archive (the JDK's source archive keeps its entries under a module folder,
// "java.base/java/lang/String.java", so a name without it is found by its ending).
ShellDocument* OpenDocumentFromMemory(const QByteArray& bytes, const QString& title);
ShellDocument* OpenZipEntryAsDocument(const QString& archivePath, const QString& entryName);
