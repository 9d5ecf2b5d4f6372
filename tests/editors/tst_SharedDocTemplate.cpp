// How the editor templates recognise a path: exact open paths, up to two extensions.
#include "EditorTestSupport.h"

#include "editors/CSharedDocTemplate.h"

#include <gtest/gtest.h>

namespace {
using C = CSharedDocTemplate;

// A document reduced to its path, which is what an open document is recognised by.
class PathDocument : public FakeDocument
{
public:
    explicit PathDocument(const QString& path) : FakeDocument(path) {}
};
} // namespace

TEST(SharedDocTemplate, MatchesByExtensionIgnoringCaseWithTwoExtensions)
{
    struct Case { int id; const char* path; C::Confidence expected; };
    // The whole extension is compared, so ".xhtml" does not match a template that knows ".html". A
    // template without a match still answers yesAttemptForeign, so it can open the file as a
    // second choice.
    const Case cases[] = {
        { 304, "/w/Index.HTML", C::yesAttemptNative },   // second extension
        { 304, "/w/index.htm", C::yesAttemptNative },    // first extension
        { 304, "/w/index.xhtml", C::yesAttemptForeign },
        { 322, "/w/A.java", C::yesAttemptNative },
        { 322, "/w/a.b/readme", C::yesAttemptForeign },   // the folder's dot: ".b/readme"
        { 302, "/w/build.XML", C::yesAttemptNative },
        { 306, "/w/x.js", C::yesAttemptNative },
        { 307, "/w/x.css", C::yesAttemptNative },
        { 305, "/w/x.jsp", C::yesAttemptNative },
        { 321, "/w/notes.txt", C::yesAttemptForeign },    // empty filter: never native
        { 323, "/w/page.html", C::yesAttemptForeign },
        { 221, "/w/page.html", C::yesAttemptForeign },    // no string at all
    };
    for (const Case& c : cases) {
        const C t(c.id, {});
        // The pointer starts out as a non-null dummy, so the check below proves that MatchDocType
        // resets it when no document is open. It is never followed.
        ShellDocument* open = reinterpret_cast<ShellDocument*>(1);
        EXPECT_EQ(t.MatchDocType(QString::fromLatin1(c.path), &open), c.expected) << c.id << " " << c.path;
        EXPECT_EQ(open, nullptr);
    }
}

TEST(SharedDocTemplate, AnOpenDocumentIsFoundOnlyByItsExactPath)
{
    C java(322, {});
    PathDocument document(QStringLiteral("/w/src/A.java"));
    java.addDocument(&document);
    ShellDocument* open = nullptr;
    EXPECT_EQ(java.MatchDocType(QStringLiteral("/w/src/A.java"), &open), C::yesAlreadyOpen);
    EXPECT_EQ(open, &document);
    // Case counts for the open path but not for the extension, so this is a new file of the native
    // type. The result pointer, set by the call before, must go back to null.
    EXPECT_EQ(java.MatchDocType(QStringLiteral("/w/src/a.java"), &open), C::yesAttemptNative);
    EXPECT_EQ(open, nullptr);
    // Once removed, the same path falls back to the match by extension.
    java.removeDocument(&document);
    EXPECT_EQ(java.MatchDocType(QStringLiteral("/w/src/A.java"), &open), C::yesAttemptNative);
}
