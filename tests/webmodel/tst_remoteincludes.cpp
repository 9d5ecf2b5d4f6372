// Remote included scripts against an HTTP server of the test's own on 127.0.0.1: a function of
// the remote script reaches the page's model, the re-check interval, a changed Last-Modified,
// bodies that must not load, a server that never answers, and the model lock left free while
// a request waits. Also the HTTP date forms.

#include "JsModelTestUtil.h"

#include "webmodel/HtmlSource.h"
#include "webmodel/HttpScriptFetcher.h"

#include "analysis/SourceParseInput.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"
#include "platform/HttpFetcher.h"
#include "support/ScopedTestClock.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RemotePage
{
    SimplePackageOwner owner;
    HttpScriptFetcher fetcher{3000};
    antlr_improved::RefCount<HtmlSource> file{new HtmlSource(&owner, nullptr, PackageInfoRef())};

    RemotePage()
    {
        loadJsLibraryForTests();
        file->setFilePath(String("./remote.html"));
        file->setScriptFetcher(&fetcher);
    }
    ~RemotePage() { file->cleanUpSerialized(); }

    void parse(const QString& src)
    {
        const std::string page = "<script src=\"" + src.toStdString() + "\"></script>";
        file->parse(SourceParseInput::fromText(QStringLiteral("remote.html"), TextSnapshot(page, 8)));
    }
    std::string model()
    {
        JsFileUnitRef unit = file->getJsFileUnit();
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        return unit ? dumpJsModel(*unit) : std::string();
    }
};

} // namespace

TEST(RemoteIncludes, FunctionRecheckAndChange)
{
    ScopedTestClock clock(1000000);
    std::string modified = "Sun, 06 Nov 1994 08:49:37 GMT";
    std::string body = "function remoteOne(a) {}";
    std::mutex m;
    LoopbackServer server([&](const std::string& method, const std::string&) {
        std::lock_guard<std::mutex> lock(m);
        return LoopbackServer::scriptAnswer(method, modified, body);
    });
    RemotePage page;
    const QString url = server.url("/lib/one.js");
    page.parse(url);
    EXPECT_NE(page.model().find("function remoteOne(a)"), std::string::npos) << page.model();
    const int afterFirst = server.requests();
    EXPECT_EQ(afterFirst, 2); // HEAD, then GET

    // Within 10 s: the cached unit, no request.
    clock.advance(9000);
    page.parse(url);
    EXPECT_EQ(server.requests(), afterFirst);
    EXPECT_NE(page.model().find("remoteOne"), std::string::npos);

    // Later, with a new Last-Modified: the new text.
    {
        std::lock_guard<std::mutex> lock(m);
        modified = "Mon, 07 Nov 1994 08:49:37 GMT";
        body = "function remoteTwo() {}";
    }
    clock.advance(2000);
    page.parse(url);
    EXPECT_EQ(server.requests(), afterFirst + 2);
    EXPECT_NE(page.model().find("remoteTwo"), std::string::npos) << page.model();
    EXPECT_EQ(page.model().find("remoteOne"), std::string::npos) << page.model();
}

TEST(RemoteIncludes, BodiesThatDoNotLoad)
{
    ScopedTestClock clock(1000000);
    const std::string modified = "Sun, 06 Nov 1994 08:49:37 GMT";
    LoopbackServer server([&](const std::string& method, const std::string& path) -> std::string {
        if (path == "/missing.js")
            return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        if (path == "/big.js")
            return LoopbackServer::scriptAnswer(method, modified, "function big() {}\n" + std::string(300 * 1024, ' '));
        // Announces more than it sends, then closes.
        std::string head = "HTTP/1.1 200 OK\r\nLast-Modified: " + modified + "\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n";
        return method == "HEAD" ? head : head + "function lying() {}";
    });
    for (const char* path : {"/missing.js", "/big.js", "/lying.js"}) {
        RemotePage page;
        page.parse(server.url(path));
        const std::string model = page.model();
        EXPECT_EQ(model.find("function"), std::string::npos) << path << "\n" << model;
    }
}

TEST(RemoteIncludes, AServerThatNeverAnswersLeavesTheModelLockFree)
{
    ScopedTestClock clock(1000000);
    LoopbackServer server([](const std::string& method, const std::string&) {
        return LoopbackServer::scriptAnswer(method, "Sun, 06 Nov 1994 08:49:37 GMT", "function late() {}");
    });
    server.holdAnswers();
    RemotePage page;
    std::atomic<bool> parsed{false};
    std::thread parse([&] {
        page.parse(server.url("/slow.js"));
        parsed = true;
    });
    server.waitForRequests(1);
    {
        // Taken while the request still waits for its answer: no parse held the lock over it.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        EXPECT_TRUE(lock.isLocked());
        EXPECT_FALSE(parsed.load());
    }
    parse.join(); // the fetcher's time-out ends the request
    server.release();
    EXPECT_EQ(page.model().find("late"), std::string::npos);
}

TEST(HttpFetcher, DatesAreUtc)
{
    EXPECT_EQ(HttpFetcher::parseHttpDate(QStringLiteral("Sun, 06 Nov 1994 08:49:37 GMT")), 784111777);
    EXPECT_EQ(HttpFetcher::parseHttpDate(QStringLiteral("Sunday, 06-Nov-94 08:49:37 GMT")), 784111777);
    EXPECT_EQ(HttpFetcher::parseHttpDate(QStringLiteral("Sun Nov  6 08:49:37 1994")), 784111777);
    EXPECT_EQ(HttpFetcher::parseHttpDate(QStringLiteral("yesterday")), 0);
    EXPECT_EQ(HttpFetcher::parseHttpDate(QString()), 0);
}

// What one GET answers: an error status is an answer with its body, a body past the limit is
// cut there, a transfer that breaks off or never starts is no answer.
TEST(HttpFetcher, StatusAndBodyOfEachAnswer)
{
    LoopbackServer server([](const std::string&, const std::string& path) -> std::string {
        const auto reply = [](const std::string& status, const std::string& body, size_t announced) {
            return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(announced)
                   + "\r\nConnection: close\r\n\r\n" + body;
        };
        if (path == "/ok")
            return reply("200 OK", "hello", 5);
        if (path == "/missing")
            return reply("404 Not Found", "no such page", 12);
        if (path == "/broken")
            return reply("500 Internal Server Error", "trace", 5);
        if (path == "/big")
            return reply("200 OK", std::string(4000, 'x'), 4000);
        return reply("200 OK", "short", 5000); // announces more than it sends
    });
    struct Case
    {
        const char* path;
        int status;
        const char* body;
        bool tooLarge;
    };
    const std::string cut(1000, 'x');
    const Case cases[] = {
        {"/ok", 200, "hello", false},
        {"/missing", 404, "no such page", false},
        {"/broken", 500, "trace", false},
        {"/big", 200, cut.c_str(), true},
        {"/lying", -1, "", false},
    };
    const HttpFetcher fetcher(5000);
    for (const Case& c : cases) {
        const HttpAnswer answer = fetcher.get(server.url(c.path), 1000);
        EXPECT_EQ(answer.status, c.status) << c.path;
        EXPECT_EQ(answer.body.toStdString(), c.body) << c.path;
        EXPECT_EQ(answer.tooLarge, c.tooLarge) << c.path;
    }
    // No server on the port: no answer.
    EXPECT_EQ(fetcher.get(QStringLiteral("http://127.0.0.1:1/ok"), 1000).status, -1);
}
