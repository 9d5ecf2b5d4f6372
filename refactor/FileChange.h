#pragma once

#include "refactor/ChangeFile.h"
#include "refactor/TextChange.h"
#include "refactor/TextDocument.h"

#include "foundation/ClosedFileText.h"

#include <optional>

class ChangeDocument;
class DeleteChange;

// The text changes of one file, with the document they are previewed on.
class FileChange : public ChangeFile
{
public:
    FileChange(QString path, int codePage, int tabWidth);

    const TextChangeList* getTextChanges() const override { return &textChanges; }
    const TextChangeList* getListedChanges() const override { return groupChanges.empty() ? &textChanges : &groupChanges; }
    bool canPerform(OpenDocuments& documents, std::set<QString>& claimed, QString& reason) const override;
    bool perform(OpenDocuments& documents, ApplyReport& report, ApplyJournal& journal) override { return apply(documents, report, journal); }
    // The file that the preview text is read from.
    virtual QString getSourcePath() const { return path; }

    // Files a text change (taking ownership): into the move that covers it, dropped when a
    // plain deletion covers it, else appended (in the last group, when there are groups). A
    // plain deletion that shares text with filed ones becomes one deletion of their union.
    void addChange(std::unique_ptr<TextChange> change);
    void addGroupChange(std::unique_ptr<TextChange> change);
    // A move of the source range to the destination; places from 1.
    void addMove(bool withDeleteBefore, int srcLine, int srcColumn, int destLine, int destColumn, int srcEndLine, int srcEndColumn,
                 int beforeLine, int beforeColumn, int splitLine, int splitColumn);
    void addDeleteBefore(DeleteChange* move, int line, int column);

    // (Re)loads the document from getSourcePath(); false (with an empty document) when the
    // file cannot be read.
    bool loadDocument();
    TextDocument* getDocument() { return document.get(); }
    // Applies every switched-on change, last to first; the preview keeps plain deletions.
    void applyToDocument(bool preview, ChangeDocument* target);
    void computePreviewPositions();
    // Applies the changes to the open editor or to the file's text and writes the file; false
    // (reported) when it could not. A file whose changes are all switched off is left alone.
    bool apply(OpenDocuments& documents, ApplyReport& report, ApplyJournal& journal);
    // Whether an open editor's text is the file's text (read again) with other line ends.
    bool onlyLineEndsDiffer(const QByteArray& editorText);
    // Whether applying changes anything: the file change and one of its text changes are on.
    bool hasWork() const;

    TextChangeList textChanges;
    TextChangeList groupChanges;
    int codePage;
    int tabWidth;
    int encoding = 0;

protected:
    // Merges a plain deletion with the filed plain deletions that share text with it; false
    // when none does.
    bool mergeDeletion(const DeleteChange& deletion);
    // Writes the text in the file's encoding and mark, atomically.
    bool writeText(const QString& target, const QByteArray& text, QString& reason) const;

    std::unique_ptr<TextDocument> document;
    std::optional<ClosedFileText> source; // how the file was read, for writing it back
};
