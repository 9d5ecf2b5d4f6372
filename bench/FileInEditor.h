#pragma once

// A page or script written to a folder of its own and opened in its web editor (HTML 304, JSP
// 305, JavaScript 306) on a one-project workspace over that folder, then parsed: the set-up of
// the benchmarks that drive the real editor view.

#include "assist/ScriptSourceObjects.h"
#include "bench/ScriptTexts.h"
#include "tools/JavaEditorRig.h"
#include "tools/WebEditorWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <QThread>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

// The benchmark program's application, offscreen. It stays to the end of the process: taken
// apart among the other statics at exit, it would delete the input devices of the key clicks
// after their platform is gone.
inline QApplication& benchApplication()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct FileInEditor
{
    FileInEditor(const std::string& text, const char* name, int templateId = 304)
    {
        QFile file(dir.filePath(QLatin1String(name)));
        written = file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size());
        file.close();
        if (!written)
            return;
        // The project is made on the folder with the file in it, as the file of a project.
        rigHolder = std::make_unique<JavaEditorRig>(dir.path(), dir.path(), [](AdmFile& f, ProjectSourceObject::Kind kind) { return makeWebSourceObject(f, kind); });
        editor = std::make_unique<WebEditorWindow>(templateId, rig(), file.fileName());
        if (!editor->view())
            return;
        rig().advance(10);
        editor->document().Reparse(true);
    }
    // The editor's view; null (the benchmark told why) when the file was not opened.
    CJavaBaseView* view(benchmark::State& state) const
    {
        if (!written)
            state.SkipWithError("cannot write the file");
        else if (!editor->view())
            state.SkipWithError("cannot open the file");
        return written ? editor->view() : nullptr;
    }

    // Idle steps with the clock moved on until the view's background work is done: the time it
    // took, in ms; the longest idle step goes to longestIdleMs.
    double settle(double* longestIdleMs = nullptr)
    {
        using Clock = std::chrono::steady_clock;
        const auto ms = [](Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); };
        CJavaBaseView* v = editor ? editor->view() : nullptr;
        const auto start = Clock::now();
        for (int round = 0; v && round < 2000; ++round) {
            rig().advance(100);
            const auto step = Clock::now();
            v->OnIdle();
            MessageLayer::serveSendQueue();
            QCoreApplication::processEvents();
            if (longestIdleMs)
                *longestIdleMs = std::max(*longestIdleMs, ms(step));
            if (round > 2 && v->threadsMonitor().liveCount() == 0 && v->requests().refreshState == 0 &&
                v->requests().listState != EditorAutoCodeCompletion::RequestReady)
                break;
            QThread::msleep(1);
        }
        return ms(start);
    }

    // The workspace: made once the file is written.
    JavaEditorRig& rig() const { return *rigHolder; }

    QTemporaryDir dir;
    bool written = false;
    std::unique_ptr<JavaEditorRig> rigHolder;
    std::unique_ptr<WebEditorWindow> editor;
};

// 1 MB of rows of tags and text on one line, as a minified page holds them.
inline std::string oneLinePage()
{
    return generatedScript("<html><head><title>Rows</title></head><body>", [](std::string& s, const std::string& n) {
        s += "<div class=\"row\" id=\"r" + n + "\"><a href=\"p" + n + ".html\" title=\"page\">link</a> text <b>bold</b></div>";
    }) + "</body></html>";
}
