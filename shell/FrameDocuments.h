/*
 * Implements the project model's DocumentBinding on top of the main frame, so that project code
 * can work with open documents by path without knowing the frame.
 */
#pragma once

#include "project/DocumentBinding.h"

class CMainFrame;

// The main frame's open documents as the project model sees them.
class FrameDocuments : public DocumentBinding {
public:
    // The frame is only referenced, so it must outlive this object.
    explicit FrameDocuments(CMainFrame& frame) : m_frame(frame) {}

    AdmBoundDocument* findOpenDocument(const QString& path) override;
    void saveAllModified() override;
    bool promptSaveModifiedDocuments() override;
    void closeAllDocuments() override;
    QList<AdmOpenDocument> openDocuments() const override;
    QString activeDocumentPath() const override;
    bool openDocumentAt(const QString& path, int line) override;
    void activateDocument(const QString& path) override;

private:
    CMainFrame& m_frame;
};
