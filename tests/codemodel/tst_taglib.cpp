// Tag-library discovery of a web project over a fixture web folder whose library archive is
// built with this JDK's jar tool.

#include "CodeModelFixtures.h"

#include "codemodel/TagLibraryRegistry.h"

#include <gtest/gtest.h>

namespace {

// Drives a PackageManager over a temporary web folder and checks which tag-library descriptors and
// class-path entries it ends up with. The fixture lays out loose descriptors, a web.xml and a
// library archive, then creates the manager with an owner that tells it where the web root and the
// library folder lie. The tests call the folder scan, the web.xml read and the file notices
// directly, then compare the registry's maps and the class path. Two more tests need no fixture: a
// manager without an owner, and a registry resolving locations by itself.
QByteArray tld(const char* uri)
{
    // The URI is inserted unescaped, so callers must not pass characters that are special in XML,
    // such as "&" or "<".
    return QByteArray("<?xml version=\"1.0\"?>\n<taglib><tlib-version>1.0</tlib-version><short-name>t</short-name><uri>") + uri +
           "</uri></taglib>\n";
}

struct WebOwner : PackageManagerOwner
{
    void requestBackgroundParse() override { ++parses; }
    bool isWebProject() const override { return true; }
    QString getWebRoot() const override { return webRoot; }
    // Derived from webRoot on each call, so it follows the value that SetUp assigns after the
    // owner is constructed.
    QString getLibDir() const override { return webRoot + QStringLiteral("/WEB-INF/lib"); }
    QString webRoot;
    int parses = 0;
};

class TagLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with a
        // null manager.
        ASSERT_TRUE(fixtures::ensureJdkBooted());
        owner.webRoot = dir.path() + QStringLiteral("/web");
        const QString webInf = owner.webRoot + QStringLiteral("/WEB-INF");
        fixtures::writeFile(webInf + QStringLiteral("/a.tld"), tld("http://example.org/a"));
        // Descriptors below classes and tags must stay out of the scan's result, while the one
        // below the arbitrary folder "other" must be in it.
        fixtures::writeFile(webInf + QStringLiteral("/classes/skip.tld"), tld("http://example.org/classes"));
        fixtures::writeFile(webInf + QStringLiteral("/tags/skip.tld"), tld("http://example.org/tags"));
        fixtures::writeFile(webInf + QStringLiteral("/other/o.tld"), tld("http://example.org/other"));
        // A loose descriptor below the library folder is not registered either; from there only
        // the archive's content counts.
        fixtures::writeFile(webInf + QStringLiteral("/lib/sub/y.tld"), tld("http://example.org/below-lib"));
        // An empty URI gives no entry, which the comparison of the whole map in the scan test
        // proves.
        fixtures::writeFile(webInf + QStringLiteral("/empty.tld"), "<taglib><uri></uri></taglib>");
        // The second taglib element has no location, so just urn:mapped may come out of this file.
        fixtures::writeFile(webInf + QStringLiteral("/web.xml"),
                            "<web-app><jsp-config><taglib><taglib-uri>urn:mapped</taglib-uri>"
                            "<taglib-location>/WEB-INF/mapped.tld</taglib-location></taglib>"
                            "<taglib><taglib-uri>urn:half</taglib-uri></taglib></jsp-config></web-app>");
        const QString jarContent = dir.path() + QStringLiteral("/jarcontent");
        fixtures::writeFile(jarContent + QStringLiteral("/META-INF/a.tld"), tld("urn:jar-a"));
        // The upper-case extension checks that descriptors in an archive are recognised whatever
        // their case.
        fixtures::writeFile(jarContent + QStringLiteral("/META-INF/b.TLD"), tld("urn:jar-b"));
        fixtures::writeFile(jarContent + QStringLiteral("/META-INF/sub/c.tld"), tld("urn:jar-c"));
        jar = webInf + QStringLiteral("/lib/t.jar");
        ASSERT_TRUE(fixtures::makeJar(jar, jarContent,
                                      {QStringLiteral("META-INF/a.tld"), QStringLiteral("META-INF/b.TLD"), QStringLiteral("META-INF/sub/c.tld")}));
        manager = std::make_unique<PackageManager>(&owner);
        // An entry that is already there makes the order visible: a scan puts the archive before
        // it, a later file notice after it.
        manager->setClassPath({QStringLiteral("/elsewhere/x.jar")}, PackageManager::ClassPathList);
    }

    // Returns a copy, so found()[uri] on a missing URI inserts into a temporary and yields an
    // empty string that fails the comparison, leaving the registry untouched.
    std::map<QString, QString> found() { return manager->getTagLibraryRegistry()->tldLocations(); }

    QTemporaryDir dir;
    WebOwner owner;
    QString jar;
    // Declared last and so destroyed first, while the owner it points to and the temporary folder
    // still exist.
    std::unique_ptr<PackageManager> manager;
};

TEST_F(TagLibraryTest, ScanRegistersDescriptorsWithTheirUris)
{
    manager->scanWebInf(QString());
    const auto uris = found();
    const QString webInf = owner.webRoot + QStringLiteral("/WEB-INF");
    // The whole map is compared, so a descriptor registered by mistake fails the test as surely as
    // a missing one. A descriptor in an archive is located by the archive's path followed by its
    // entry path.
    const std::map<QString, QString> expected = {
        {QStringLiteral("http://example.org/a"), webInf + QStringLiteral("/a.tld")},
        {QStringLiteral("http://example.org/other"), webInf + QStringLiteral("/other/o.tld")},
        {QStringLiteral("urn:jar-a"), jar + QStringLiteral("/META-INF/a.tld")},
        {QStringLiteral("urn:jar-b"), jar + QStringLiteral("/META-INF/b.TLD")},
        {QStringLiteral("urn:jar-c"), jar + QStringLiteral("/META-INF/sub/c.tld")},
    };
    EXPECT_EQ(uris, expected);
    // The library archive goes in front of the class path, once, however often it is scanned.
    EXPECT_EQ(manager->getList(PackageManager::ClassPathList), (QStringList{jar, QStringLiteral("/elsewhere/x.jar")}));
    manager->scanWebInf(QString());
    EXPECT_EQ(manager->getList(PackageManager::ClassPathList), (QStringList{jar, QStringLiteral("/elsewhere/x.jar")}));
}

TEST_F(TagLibraryTest, WebXmlMappingsAreReadOnceAndForgottenOnRemoval)
{
    manager->readWebXmlTaglibs();
    auto mappings = manager->getTagLibraryRegistry()->webXmlMappings();
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_EQ(mappings.begin()->first, QStringLiteral("urn:mapped"));
    // mapped.tld is never written to disk: the mapping is taken from web.xml without its target
    // having to exist.
    EXPECT_EQ(mappings.begin()->second, owner.webRoot + QStringLiteral("/WEB-INF/mapped.tld"));
    manager->readWebXmlTaglibs();
    EXPECT_EQ(manager->getTagLibraryRegistry()->webXmlMappings().size(), 1u);
    // web.xml is still on disk here, so the notice alone makes the manager forget the mappings.
    manager->onWebFileRemoved(owner.webRoot + QStringLiteral("/WEB-INF/web.xml"));
    EXPECT_TRUE(manager->getTagLibraryRegistry()->webXmlMappings().empty());
}

TEST_F(TagLibraryTest, FollowsAddedRemovedAndChangedFiles)
{
    manager->scanWebInf(QString());
    const QString webInf = owner.webRoot + QStringLiteral("/WEB-INF");

    // Removed archive: its descriptors and its class-path entry go.
    QFile::rename(jar, dir.path() + QStringLiteral("/t.jar"));
    // The archive has already been moved away, so its descriptors must be dropped without opening
    // it.
    manager->onWebFileRemoved(jar);
    EXPECT_EQ(found().count(QStringLiteral("urn:jar-a")), 0u);
    EXPECT_EQ(manager->getList(PackageManager::ClassPathList), QStringList{QStringLiteral("/elsewhere/x.jar")});

    // Added again: descriptors back, the archive at the end of the class path.
    QFile::rename(dir.path() + QStringLiteral("/t.jar"), jar);
    manager->onWebFileChanged(jar);
    EXPECT_EQ(found().count(QStringLiteral("urn:jar-c")), 1u);
    EXPECT_EQ(manager->getList(PackageManager::ClassPathList), (QStringList{QStringLiteral("/elsewhere/x.jar"), jar}));
    // A repeated notice for an archive that is already listed must not add it a second time.
    manager->onWebFileChanged(jar);
    EXPECT_EQ(manager->getList(PackageManager::ClassPathList).count(jar), 1);

    // A new descriptor, then a change of its URI (removed, then changed).
    const QString added = webInf + QStringLiteral("/new.tld");
    fixtures::writeFile(added, tld("urn:new"));
    manager->onWebFileChanged(added);
    EXPECT_EQ(found()[QStringLiteral("urn:new")], added);
    fixtures::writeFile(added, tld("urn:renamed"));
    // The file already holds the new URI at this point, so urn:new can be dropped only through
    // what was remembered for this path, not by reading the file again.
    manager->onWebFileRemoved(added);
    manager->onWebFileChanged(added);
    EXPECT_EQ(found().count(QStringLiteral("urn:new")), 0u);
    EXPECT_EQ(found()[QStringLiteral("urn:renamed")], added);

    // An archive outside the library folder only has its descriptors registered.
    const QString outside = dir.path() + QStringLiteral("/outside.jar");
    QFile::copy(jar, outside);
    manager->onWebFileChanged(outside);
    // The copy carries the same URIs as the library archive, so only the class path can tell the
    // two cases apart here.
    EXPECT_EQ(manager->getList(PackageManager::ClassPathList).count(outside), 0);
}

TEST(TagLibraryPlainTest, NoRegistryOutsideWebProjects)
{
    ASSERT_TRUE(fixtures::ensureJdkBooted());
    // Without an owner there is no registry, and a scan must then return quietly and leave the
    // class path empty.
    PackageManager manager(nullptr);
    EXPECT_EQ(manager.getTagLibraryRegistry(), nullptr);
    manager.scanWebInf(QString());
    EXPECT_EQ(manager.getList(PackageManager::ClassPathList), QStringList{});
}

} // namespace

// web.xml locations: "/"-rooted under the web root, others under its WEB-INF folder; an archive
// gets its descriptor's path; the same URI again keeps the second path.
TEST(TagLibraryRegistry, WebXmlLocations)
{
    TagLibraryRegistry registry(QStringLiteral("/p/web"));
    // No file is created for these cases, so the results come from the text of the paths alone.
    // "lib/tags.JAR" is relative and goes under WEB-INF, and its extension, matched in either
    // case, adds META-INF/taglib.tld. "/p/web/x.tld" already starts with the web root and is not
    // prefixed again.
    const struct
    {
        const char* location;
        const char* path;
    } cases[] = {
        {"/WEB-INF/tlds/app.tld", "/p/web/WEB-INF/tlds/app.tld"},
        {"tlds/app.tld", "/p/web/WEB-INF/tlds/app.tld"},
        {"lib/tags.JAR", "/p/web/WEB-INF/lib/tags.JAR/META-INF/taglib.tld"},
        {"/p/web/x.tld", "/p/web/x.tld"},
    };
    for (const auto& c : cases) {
        registry.registerTagLibrary(QStringLiteral("urn:x"), QString::fromUtf8(c.location));
        EXPECT_EQ(registry.findLocation(QStringLiteral("urn:x")), QString::fromUtf8(c.path)) << c.location;
    }
}
