/*
 * Gives the search tests a scratch folder, prompts that record what they were asked, and real
 * editor documents, joined in one fixture. The engine reaches open documents through the
 * SearchEditors interface, which TestEditors answers from its own list, so a test decides what is
 * open and active. A test writes its files, sets options, adds files or collects a scope, runs the
 * engine, then checks the files, the pane or the prompts.
 */
#pragma once

#include "editors/CGenericEditorDoc.h"
#include "editors/EditorHost.h"
#include "editors/VemtoView.h"
#include "editors/search/SearchEditors.h"
#include "editors/search/SearchSetCollector.h"
#include "editors/search/SearchTxtUtil.h"
#include "shell/ShellTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The open editors of a search test: real documents on offscreen views.
class TestEditors : public SearchEditors
{
public:
    VemtoView* open(const QString& path)
    {
        auto document = std::make_unique<CGenericEditorDoc>(nullptr, EditorHost::quiet());
        // A document that fails to open is destroyed on return and does not enter the list.
        if (!document->OnOpenDocument(path))
            return nullptr;
        VemtoView* view = document->GetView();
        view->resize(600, 400);
        documents.push_back(std::move(document));
        return view;
    }
    void close(VemtoView* view)
    {
        for (auto it = documents.begin(); it != documents.end(); ++it)
            if ((*it)->GetView() == view) {
                // Erasing destroys the document and invalidates the iterator, so the loop must
                // stop here.
                documents.erase(it);
                return;
            }
    }

    VemtoView* activeView() override { return active; }
    VemtoView* openViewFor(const QString& path) override
    {
        for (const auto& document : documents)
            if (document->path() == path)
                return document->GetView();
        return nullptr;
    }
    VemtoView* openFile(const QString& path) override
    {
        opened.append(path);
        active = open(path); // opening a document activates its frame
        return active;
    }
    void activateView(VemtoView* view) override { active = view; }

    std::vector<std::unique_ptr<CGenericEditorDoc>> documents;
    VemtoView* active = nullptr;
    QStringList opened;
};

inline QByteArray selectedText(VemtoView* view)
{
    // Scintilla positions count bytes and GetText() returns bytes, so the cut also fits text
    // beyond ASCII.
    const long start = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND);
    return view->GetText().mid(start, end - start);
}

inline QByteArray utf16le(const QString& text, bool mark = true)
{
    QByteArray bytes = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    // Low byte first: U+00E9 becomes E9 00. A character beyond U+FFFF is two QChars and comes out
    // as its surrogate pair, in order.
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Starts a search of text in a scope and builds its set as the find page does.
inline void collectScope(SearchTxtUtil& engine, SearchEditors& editors, SearchPageOwner& owner, const QString& text, int scope,
                         int wrapAround = 0, const QString& masks = QStringLiteral("*.*"))
{
    SearchOptions o;
    o.findText = text;
    o.scope = scope;
    o.wrapAround = wrapAround;
    o.fileMasks = masks;
    // The scope reaches the collector only inside the options, so they must be in place before the
    // set is built.
    engine.setOptions(o);
    SearchSetCollector(editors, owner).CollectSearchSet(engine);
}

// A scratch folder, scripted prompts, the open editors and the engine over them.
class SearchFixture : public ::testing::Test
{
protected:
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }
    // Find (and replace) text in the files of a path, every file type.
    static SearchOptions options(const QString& text, const QString& replacement = {})
    {
        SearchOptions o;
        o.findText = text;
        o.replaceText = replacement;
        o.scope = ScopePath;
        o.fileMasks = QStringLiteral("*.*");
        return o;
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& request : prompts.asked)
            texts.append(request.text);
        return texts;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TestEditors editors;
    // Declared after editors because it is built from it; members are destroyed in reverse, so the
    // engine goes first.
    SearchTxtUtil engine{editors};
};
