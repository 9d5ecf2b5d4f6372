// JavaScript assistance of the web editors: the "document." member list of the completion
// engine on underscore.js with the typed text at its end (target p95 20 ms, the p95_ms
// counter), and the script outline of underscore.js built from its model (target 30 ms).
// The tag outline of a generated 5,000-line page built from its model (target 50 ms).
// Markup assistance: the tag list after a '<' typed near the end of a generated 5,000-line
// page, on its current model and after the typing made it stale (target 20 ms), and the
// attribute list in a tag there; and the '<' typed into the HTML editor on that page (target
// 20 ms), from the key to the shown list.
// A minified page: 1 MB of HTML on one line in the HTML editor, the caret moved into tags and
// text across the line and a blank put there, then the list asked for (the tag holding the
// caret looked up), each step with its idle step (target: under 2 s for the four places).

#include "assist/EditorAutoCodeCompletion.h"
#include "bench/FileInEditor.h"
#include "assist/ScriptSourceObjects.h"
#include "assist/TextCompletionHost.h"
#include "assist/ui/OutlineServices.h"
#include "assist/ui/PanJsView.h"
#include "assist/ui/PanTagView.h"
#include "analysis/SourceParseInput.h"
#include "codemodel/SimplePackageOwner.h"
#include "tools/JavaEditorRig.h"
#include "tools/WebEditorWindow.h"
#include "webmodel/HtmlSource.h"
#include "webmodel/JsSource.h"
#include "webmodel/JsTypeLibrary.h"
#include "resources/ResourceIds.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string underscore()
{
    std::ifstream in("/usr/share/javascript/underscore/underscore.js", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A script or page parsed into its model.
template <class Source>
struct ParsedSource
{
    ParsedSource(const std::string& text, const char* name)
    {
        loadBuiltinJsTypes();
        source->setFilePath(String(QStringLiteral("./%1").arg(QLatin1String(name))));
        source->parse(SourceParseInput::fromText(QLatin1String(name), TextSnapshot(text, 8)));
    }
    ~ParsedSource() { source->cleanUpSerialized(); }
    SimplePackageOwner owner;
    antlr_improved::RefCount<Source> source{ new Source(&owner, nullptr, PackageInfoRef()) };
};

struct ParsedScript : ParsedSource<JsSource>
{
    explicit ParsedScript(const std::string& text) : ParsedSource<JsSource>(text, "underscore.js") {}
};

struct ParsedPage : ParsedSource<HtmlSource>
{
    explicit ParsedPage(const std::string& text) : ParsedSource<HtmlSource>(text, "rows.html") {}
};

void DocumentMemberList(benchmark::State& state)
{
    const std::string text = underscore() + "\ndocument.";
    ParsedScript script(text);
    TextCompletionHost host(text, script.source.get(), CompletionHost::ViewKind::JavaScript);
    EditorAutoCodeCompletion::RequestBlock requests;
    EditorAutoCodeCompletion engine(&requests, &host);
    const int end = int(text.size());
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.requestList(host.lineOf(end, true), host.columnOf(end, true), true, false, false, -1);
        engine.computeMemberList();
        requests.listState = 0;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        if (engine.getListText().empty())
            state.SkipWithError("no list");
    }
    std::sort(times.begin(), times.end());
    if (!times.empty())
        state.counters["p95_ms"] = times[size_t(double(times.size() - 1) * 0.95)] * 1000.0;
}
BENCHMARK(DocumentMemberList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void ScriptOutline(benchmark::State& state)
{
    benchApplication();
    ParsedScript script(underscore());
    PanJsView view(OutlineServices::quiet());
    for (auto _ : state) {
        view.ShowUnit(script.source->getJsFileUnit().get());
        benchmark::DoNotOptimize(view.itemCount());
    }
    // The whole file's model: the release's module wrapper leaves few names in the global scope
    // (the outline's items), everything else is inside its factory function.
    state.counters["items"] = view.itemCount();
    state.counters["syntax_errors"] = double(script.source->getErrorLists().syntax().size());
    if (view.itemCount() == 0 || !script.source->getErrorLists().syntax().empty())
        state.SkipWithError("underscore.js did not parse whole");
}
BENCHMARK(ScriptOutline)->Unit(benchmark::kMillisecond);

// A 5,000-line page of nested tables, lists and paragraphs; an open list and an empty line near
// the end, where the '<' is typed.
std::string generatedPage()
{
    std::string s = "<html>\n<head><title>Rows</title></head>\n<body>\n";
    for (int i = 0; i < 1245; ++i) {
        const std::string n = std::to_string(i);
        s += "<table class=\"grid\" id=\"t" + n + "\"><tr><td>Cell " + n + "</td>\n";
        s += "  <td><a href=\"p" + n + ".html\" title=\"page\">link</a> <img src=\"i" + n + ".png\" alt=\"\"></td></tr>\n";
        s += "</table>\n<p>Text of row " + n + " with <b>bold</b> and <i>italic</i> words.</p>\n";
    }
    s += "<ul>\n<li>last</li>\n<\n<img src=\"end.png\" >\n</body>\n</html>\n";
    return s;
}

// The generated page parsed, the engine on it.
struct PageRig
{
    PageRig() : host(text, page.source.get(), CompletionHost::ViewKind::Html) {}
    const std::string text = generatedPage();
    ParsedPage page{ text };
    TextCompletionHost host;
    EditorAutoCodeCompletion::RequestBlock requests;
    EditorAutoCodeCompletion engine{ &requests, &host };
    // Just after the '<' typed on the line of its own.
    const int typed = int(text.rfind("\n<\n")) + 1;
};

void TagListOnLargePage(benchmark::State& state)
{
    PageRig rig;
    for (auto _ : state) {
        rig.engine.showTagList(rig.typed);
        if (rig.engine.getListText().empty())
            state.SkipWithError("no list");
    }
    state.counters["items"] = rig.engine.suggestionCount();
    state.counters["lines"] = double(std::count(rig.text.begin(), rig.text.end(), '\n'));
}
BENCHMARK(TagListOnLargePage)->Unit(benchmark::kMillisecond);

// The same after the '<' was typed: the page is parsed again first, as the view's call does.
void TagListAfterTyping(benchmark::State& state)
{
    PageRig rig;
    rig.host.setReparse([&rig] { rig.page.source->parse(SourceParseInput::fromText(QStringLiteral("rows.html"), TextSnapshot(rig.text, 8))); });
    for (auto _ : state) {
        rig.host.markEdited();
        rig.engine.showTagList(rig.typed);
        if (rig.engine.getListText().empty())
            state.SkipWithError("no list");
    }
    state.counters["reparses"] = rig.host.reparseCount();
}
BENCHMARK(TagListAfterTyping)->Unit(benchmark::kMillisecond);

void AttributeListOnLargePage(benchmark::State& state)
{
    PageRig rig;
    const int blank = int(rig.text.rfind("end.png\" >")) + 9;
    for (auto _ : state)
        if (!rig.engine.showAttributeList(true, blank))
            state.SkipWithError("no list");
    state.counters["items"] = rig.engine.suggestionCount();
}
BENCHMARK(AttributeListOnLargePage)->Unit(benchmark::kMillisecond);

// The tag outline of the page filled from its parse, as the outline pane shows it: every tag
// an item, the tree expanded.
void TagOutlineOfLargePage(benchmark::State& state)
{
    benchApplication();
    PageRig rig;
    PanTagView view(OutlineServices::quiet());
    for (auto _ : state) {
        view.ShowPage(rig.page.source->getPageElements().get());
        benchmark::DoNotOptimize(view.itemCount());
    }
    state.counters["items"] = view.itemCount();
    if (view.itemCount() < 1245 * 4)
        state.SkipWithError("the outline lacks the page's tags");
}
BENCHMARK(TagOutlineOfLargePage)->Unit(benchmark::kMillisecond);

// The page in the HTML editor of a project, parsed, the empty line near its end where the '<'
// goes; each time the '<' is typed, the list is shown, then the '<' goes again and the page is
// parsed again (not timed), as after a pause in the typing. "shown": the lists shown with the
// open list's end tag.
void TagListTypedInTheEditor(benchmark::State& state)
{
    benchApplication();
    loadBuiltinJsTypes();
    std::string text = generatedPage();
    const int typed = int(text.rfind("\n<\n")) + 1;
    text.erase(size_t(typed), 1);
    FileInEditor page(text, "rows.html");
    CJavaBaseView* view = page.view(state);
    if (!view)
        return;
    JavaEditorRig& rig = page.rig();
    WebEditorWindow& editor = *page.editor;
    int shown = 0;
    for (auto _ : state) {
        view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, typed);
        view->SendMessage(QsciScintillaBase::SCI_REPLACESEL, 0, "<");
        view->OnIdle(); // shows the made list
        if (view->SendMessage(QsciScintillaBase::SCI_AUTOCACTIVE) && view->engine().getListText().find("</ul>") != std::string::npos)
            ++shown;
        state.PauseTiming();
        view->SendMessage(QsciScintillaBase::SCI_AUTOCCANCEL);
        view->SendMessage(QsciScintillaBase::SCI_DELETERANGE, typed, 1);
        view->SendMessage(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        rig.advance(10);
        editor.document().Reparse(true);
        state.ResumeTiming();
    }
    state.counters["shown"] = shown;
    if (shown == 0)
        state.SkipWithError("no list");
}
BENCHMARK(TagListTypedInTheEditor)->Unit(benchmark::kMillisecond)->Iterations(20);

void CaretOnOneLinePage(benchmark::State& state)
{
    benchApplication();
    loadBuiltinJsTypes();
    const std::string text = oneLinePage();
    FileInEditor page(text, "minified.html");
    CJavaBaseView* view = page.view(state);
    if (!view)
        return;
    JavaEditorRig& rig = page.rig();
    WebEditorWindow& editor = *page.editor;
    // In a tag near the start, in a tag halfway, in text halfway, in a tag near the end.
    const size_t half = text.find("<a href", text.size() / 2);
    const int places[] = {int(text.find("<a href")) + 3, int(half) + 3, int(text.find("link", half)) + 2,
                          int(text.rfind("<a href")) + 3};
    int lists = 0;
    for (auto _ : state) {
        // From the end of the line back, so that each blank leaves the places before it alone.
        for (auto it = std::rbegin(places); it != std::rend(places); ++it) {
            view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, *it);
            view->OnIdle();
            view->SendMessage(QsciScintillaBase::SCI_REPLACESEL, 0, " ");
            view->OnIdle();
            view->OnCmdMsg(JavaEditorIds::ID_SHOW_MEMBER_LIST);
            view->OnIdle();
            if (view->SendMessage(QsciScintillaBase::SCI_AUTOCACTIVE))
                ++lists;
            view->SendMessage(QsciScintillaBase::SCI_AUTOCCANCEL);
        }
        state.PauseTiming();
        for (auto it = std::rbegin(places); it != std::rend(places); ++it)
            view->SendMessage(QsciScintillaBase::SCI_DELETERANGE, *it, 1);
        rig.advance(10);
        editor.document().Reparse(true);
        state.ResumeTiming();
    }
    state.counters["lists"] = lists;
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(CaretOnOneLinePage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
