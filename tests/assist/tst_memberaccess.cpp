// The member lists offer exactly the members that the code at the caret may use. The verdict of
// each row is javac's: a copy of the fixture where the caret's statement is replaced by one use
// of each member, one a line, compiled once; a line with an error is a member the place may not
// use.

#include "AssistFixture.h"

#include "codemodel/JavaTools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

struct AccessData
{
    static QString folder() { return QStringLiteral(QUENDRAIL_TEST_DATA "/access"); }
};

class MemberAccessListTest : public assisttest::AssistSuite<AccessData>
{
};

struct Member
{
    const char* name;
    // The arguments have to fit the method's parameters, since a wrong call would also be an error
    // and would pass for a refused access.
    const char* call; // the arguments of a method, with its parentheses; null for a field
};

// p.Base's members, its statics, and members of two JDK classes, of every access.
const std::vector<Member> baseMembers{
    {"pubF", nullptr}, {"protF", nullptr}, {"pkgF", nullptr}, {"privF", nullptr}, {"pubS", nullptr}, {"protS", nullptr},
    {"pkgS", nullptr}, {"privS", nullptr}, {"pubM", "()"}, {"protM", "()"}, {"pkgM", "()"}, {"privM", "()"}, {"protSM", "()"}};
// The members that can be used through a type name. The sites with a type as qualifier take this
// list, because an instance member there would be refused for not being static, whatever its
// access.
const std::vector<Member> baseStatics{{"pubS", nullptr}, {"protS", nullptr}, {"pkgS", nullptr}, {"privS", nullptr}, {"protSM", "()"}};
const std::vector<Member> streamMembers{{"autoFlush", nullptr}, {"charOut", nullptr}, {"trouble", nullptr}, {"out", nullptr},
                                        {"flush", "()"},        {"checkError", "()"},  {"setError", "()"},  {"clearError", "()"}};
const std::vector<Member> stringMembers{{"value", nullptr}, {"hash", nullptr}, {"length", "()"}, {"isEmpty", "()"},
                                        {"isLatin1", "()"}, {"coder", "()"}, {"checkBoundsBeginEnd", "(0, 0, 0)"}};

// Ties a line of the fixture to the members tried there. Both halves of the test start from it:
// the copy that javac compiles and the place where the list is asked for.
struct Site
{
    const char* file;
    const char* site;      // the comment that ends the caret's line: "// site NAME"
    const char* qualifier; // the text before the member on that line ("" for a name alone)
    const char* first;     // the member the line uses now
    const std::vector<Member>* members;
};

// The refusals are kept by the site comment alone, without the file, so each comment may appear
// only once in this table.
const Site sites[] = {
    {"p/Base.java", "// site own", "this.", "pubF", &baseMembers},
    {"p/Base.java", "// site friend", "b.", "pubF", &baseMembers},
    {"p/Neighbour.java", "// site neighbour", "b.", "pubF", &baseMembers},
    {"p/Neighbour.java", "// site neighboursub", "s.", "pubF", &baseMembers},
    {"p/Neighbour.java", "// site neighboursubtype", "q.Sub.", "pubS", &baseStatics},
    {"p/Grand.java", "// site grandbare", "", "pubF", &baseMembers},
    {"p/Grand.java", "// site grandthis", "this.", "pubF", &baseMembers},
    {"q/Sub.java", "// site this", "this.", "pubF", &baseMembers},
    {"q/Sub.java", "// site sub", "s.", "pubF", &baseMembers},
    {"q/Sub.java", "// site subsub", "t.", "pubF", &baseMembers},
    {"q/Sub.java", "// site base", "b.", "pubF", &baseMembers},
    {"q/Sub.java", "// site super", "super.", "pubF", &baseMembers},
    {"q/Sub.java", "// site bare", "", "pubF", &baseMembers},
    {"q/Sub.java", "// site type", "p.Base.", "pubS", &baseStatics},
    {"q/Sub.java", "// site stream", "ps.", "hashCode", &streamMembers},
    {"q/Sub.java", "// site inner", "s.", "pubF", &baseMembers},
    {"q/Stranger.java", "// site stranger", "b.", "pubF", &baseMembers},
    {"q/Stranger.java", "// site strangerstream", "ps.", "hashCode", &streamMembers},
    {"q/Stranger.java", "// site string", "s.", "length", &stringMembers},
    {"q/MyStream.java", "// site mystream", "this.", "hashCode", &streamMembers},
};

// One use of a member as a statement of its own.
QString useOf(const Site& site, const Member& m, int n)
{
    const QString use = QString::fromUtf8(site.qualifier) + QString::fromUtf8(m.name);
    if (m.call)
        return use + QString::fromUtf8(m.call) + QLatin1Char(';');
    // A field access alone is no Java statement, so it becomes the initialiser of a variable, and
    // n keeps the variables of one site apart: b.pubF with n = 0 gives "Object v0 = b.pubF;".
    // Methods are called as they are, since one that returns void could not initialise anything.
    return QStringLiteral("Object v%1 = %2;").arg(n).arg(use);
}

// What javac says of each use: per site, the names of the members it refuses there.
std::map<std::string, std::set<std::string>> javacRefusals(const QString& fixture, QString& log)
{
    QTemporaryDir dir;
    // The way back from an error to its cause: javac names a file and a line, and this gives the
    // site and the member written there.
    std::map<QString, std::map<int, std::pair<std::string, std::string>>> lineUses; // file -> line -> (site, member)
    QStringList sources;
    QDirIterator it(fixture, QStringList{QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(fixture).relativeFilePath(path);
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
        QStringList out;
        for (const QString& line : lines) {
            const Site* found = nullptr;
            // The whole comment has to match at the line's end, with its leading "// site ", so a
            // line that ends in "// site neighboursub" is not taken for "// site sub".
            for (const Site& s : sites)
                if (relative == QLatin1String(s.file) && line.endsWith(QLatin1String(s.site)))
                    found = &s;
            if (!found) {
                out << line;
                continue;
            }
            int n = 0;
            for (const Member& m : *found->members) {
                out << QStringLiteral("        ") + useOf(*found, m, n++);
                lineUses[relative][int(out.size())] = {found->site, m.name};
            }
            // The return replaces the one the old statement may have given. A site therefore has
            // to be the last statement of its block, in a method whose result can be 0; otherwise
            // javac would report a line without a member.
            out << QStringLiteral("        return 0; ") + QLatin1String(found->site);
        }
        const QString target = dir.path() + QStringLiteral("/src/") + relative;
        QDir().mkpath(QFileInfo(target).path());
        // The file is closed at the end of each pass of the loop, so all copies are completely
        // written before the compiler reads them.
        QFile file(target);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(out.join(QLatin1Char('\n')).toUtf8());
        sources << target;
    }
    QDir().mkpath(dir.path() + QStringLiteral("/classes"));
    // javac prints only 100 errors unless told otherwise, and an error left out would make a
    // refused member look usable. The compile is expected to fail, so only its log counts.
    javatools::compile(sources, dir.path() + QStringLiteral("/classes"), &log, {QStringLiteral("-Xmaxerrs"), QStringLiteral("100000")});
    std::map<std::string, std::set<std::string>> refused;
    static const QRegularExpression error(QStringLiteral("^(.*\\.java):(\\d+): error:"), QRegularExpression::MultilineOption);
    for (auto m = error.globalMatch(log); m.hasNext();) {
        const auto match = m.next();
        const QString relative = QDir(dir.path() + QStringLiteral("/src")).relativeFilePath(match.captured(1));
        const auto file = lineUses.find(relative);
        // An unknown file leaves a default iterator here. The test below looks at the file first,
        // so that iterator is never compared.
        const auto use = file == lineUses.end() ? decltype(file->second)::const_iterator() : file->second.find(match.captured(2).toInt());
        if (file == lineUses.end() || use == file->second.end()) {
            // An error on another line means the copy itself is broken, and the verdicts could not
            // be relied on.
            ADD_FAILURE() << "javac refused a line that uses no member: " << match.captured(0).toStdString();
            continue;
        }
        // Being a set, it takes several errors on one line as a single refusal.
        refused[use->second.first].insert(use->second.second);
    }
    return refused;
}

bool listed(const std::vector<std::string>& list, const Member& m)
{
    // The character after the name ends it and tells a method from a field: "hash" with a tab does
    // not match an item that starts with "hashCode(".
    const std::string prefix = std::string(m.name) + (m.call ? "(" : "\t");
    for (const std::string& item : list)
        if (item.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

TEST_F(MemberAccessListTest, ListsHoldExactlyWhatJavacLetsThePlaceUse)
{
    QString log;
    const auto refused = javacRefusals(AccessData::folder(), log);
    // Without any refusal the compiler probably did not run or its log was not understood, and
    // every member would count as usable.
    ASSERT_FALSE(refused.empty()) << log.toStdString();
    for (const Site& s : sites) {
        // Rebuilds the end of the fixture's line with the caret before the member, such as
        // "b.|pubF; // site friend". The stream and string sites use a method there, so they get
        // brackets: "s.|length(); // site string".
        const std::string marked = std::string(s.qualifier) + "|" + s.first + (s.members == &baseMembers || s.members == &baseStatics ? "" : "()")
            + "; " + s.site;
        const std::vector<std::string> list = listAt(QString::fromUtf8(s.file), marked);
        std::string all;
        for (const std::string& item : list)
            all += item + "\n";
        // With an empty list, the members that javac refuses would pass without having been
        // tested.
        ASSERT_FALSE(list.empty()) << s.site;
        const auto no = refused.find(s.site);
        for (const Member& m : *s.members) {
            // A site where javac accepts everything has no entry in the map, so a missing entry
            // means usable.
            const bool javacAccepts = no == refused.end() || !no->second.count(m.name);
            EXPECT_EQ(listed(list, m), javacAccepts)
                << s.file << " " << s.site << ": " << m.name << (javacAccepts ? " is usable but not listed" : " is listed but javac refuses it")
                << "\n" << all;
        }
    }
}

} // namespace
