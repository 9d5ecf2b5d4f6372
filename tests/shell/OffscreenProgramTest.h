#pragma once

// A test fixture with the whole program started offscreen in a scratch home, its prompts
// answered from a script, and a work folder for files to open.

#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "editors/VemtoView.h"
#include "shell/FrameNavigation.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class OffscreenProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override { endOffscreen(app); }
    // Writes a file into the work folder and opens it; its document, or null.
    ShellDocument* openFile(const QString& name, const QByteArray& text)
    {
        const QString path = work.filePath(name);
        writeFile(path, text);
        return app.OpenDocumentFile(path);
    }
    // The same, for a file that opens in an editor: its view, or null.
    VemtoView* openEditor(const QString& name, const QByteArray& text)
    {
        ShellDocument* document = openFile(name, text);
        return document ? dynamic_cast<VemtoView*>(FrameNavigation::editorOf(document)) : nullptr;
    }

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
};
