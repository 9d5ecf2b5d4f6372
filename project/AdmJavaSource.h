#pragma once

#include "analysis/SourceFileInfo.h"
#include "project/ProjectRoles.h"

#include <atomic>

class AdmFile;
class PackageManager;

// The code-model source of a project's ".java" file: a SourceFileInfo in the project's
// package manager, bound to its file node. The node owns this object; the SourceFileInfo
// may outlive it in the code model, so the back link is cut when this object goes.
class AdmJavaSource : public ProjectSourceObject, public SourceFileBinding {
public:
    // The file's parses announce themselves to parseNotices (null: nowhere).
    AdmJavaSource(AdmFile& file, PackageManager& manager, ParseNotificationSink* parseNotices = nullptr);
    // A file whose model is another kind of source-file object (a script's), made by `make`;
    // it belongs to no package.
    using SourceInfoMaker = SourceFileInfo* (*)(PackageOwner* manager, SourceFileBinding* binding, const PackageInfoRef& package);
    AdmJavaSource(AdmFile& file, PackageManager& manager, ParseNotificationSink* parseNotices, SourceInfoMaker make, Kind kind);
    ~AdmJavaSource() override;

    Kind kind() const override { return m_kind; }
    void setFilePath(const QString& path) override;

    SourceFileInfo& info() const { return *m_info; }
    AdmFile& fileNode() const { return m_file; }
    // The start time (seconds) of the last parse that produced a model; 0 when none did.
    int64_t lastParseTime() const;
    // Whether the model holds syntax or semantic errors.
    bool hasErrors() const;
    // The project's check passed over the file because an editor owns it: that editor checks
    // its whole text again (the request is taken once).
    void requestEditorCheck() { m_editorCheck = true; }
    bool takeEditorCheckRequest() { return m_editorCheck.exchange(false); }

    // --- SourceFileBinding ---
    String getSourceFolderPath() const override;
    bool hasOpenDocument() const override;
    // The change ranges are the open editor document's.
    void expandChangedRangeToBlock(int range) override;
    ChangedLines takeChangedRange(int range) override;
    void addChangedLines(int firstLine, int lastLine) override;
    int getDocumentLineCount() const override;
    // The project's parse worker's flag while a pass of it runs: a check or parse of the
    // file ends when that pass is stopped.
    const std::atomic<bool>* getOwnerStopFlag() const override;

private:
    AdmFile& m_file;
    SourceFileInfoRef m_info;
    Kind m_kind = Java;
    std::atomic<bool> m_editorCheck{false};
};
