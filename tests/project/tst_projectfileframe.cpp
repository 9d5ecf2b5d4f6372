/*
 * Checks how named target sections are put into and found in a project document, and how the base
 * nodes derive their names and report changes. The section tests work on a TiXmlDocument in
 * memory: putTargetSection changes it, names() reads back the order of the sections, and
 * findTargetSection fetches one by name. The node tests at the end need neither files nor a
 * document. No state is shared between the tests.
 */
#include "project/AdmBase.h"
#include "project/AdmContainer.h"
#include "project/ProjectFileFrame.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// Labels the root's children in document order, by their name attribute or, without one, by their
// tag: an unnamed target element gives "target". A document without a project root gives an empty
// list.
QStringList names(const TiXmlDocument& doc)
{
    QStringList out;
    const TiXmlElement* root = doc.FirstChildElement("project");
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        out.append(QString::fromUtf8(e->Attribute("name") ? e->Attribute("name") : e->Value()));
    return out;
}

// The marker tells the section put by a test from the ones parsed beforehand, which carry markers
// such as "old".
TiXmlElement section(const char* name, const char* marker = "new")
{
    TiXmlElement e = makeTargetSection(QString::fromLatin1(name));
    e.SetAttribute("marker", marker);
    return e;
}

} // namespace

TEST(ProjectFileFrame, VersionTextIsThreeTwoDigitNumbers)
{
    EXPECT_EQ(GetFileFormatVersion(), QStringLiteral("030001"));
    // The text is read as a decimal number and its leading zero drops out. Read as octal, 030001
    // would give 12289.
    EXPECT_EQ(fileFormatVersionNumber(), 30001);
}

TEST(ProjectFileFrame, PutIntoEmptyDocumentMakesOneRootWithTheSection)
{
    TiXmlDocument doc;
    EXPECT_TRUE(putTargetSection(doc, QStringLiteral("proj"), section("proj")));
    const TiXmlElement* root = doc.FirstChildElement("project");
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->NextSiblingElement());
    EXPECT_STREQ(root->Attribute("version"), "030001");
    EXPECT_STREQ(root->Attribute("formatVersion"), "1");
    EXPECT_EQ(names(doc), QStringList{QStringLiteral("proj")});
}

TEST(ProjectFileFrame, PutReplacesEverySectionOfThatNameAndAppendsAtTheEnd)
{
    TiXmlDocument doc;
    // Two proj sections stand apart from each other, among a foreign element and a target without
    // a name. Both must go, the others keep their order, and the single new one comes last. The
    // old version is raised and the missing formatVersion is added.
    doc.Parse("<project version='010000'>"
              "<target name='compile_project'/><target name='proj' marker='old'/><other/>"
              "<target name='dependency'/><target name='proj' marker='old2'/><target/></project>");
    putTargetSection(doc, QStringLiteral("proj"), section("proj"));
    EXPECT_EQ(names(doc), (QStringList{"compile_project", "other", "dependency", "target", "proj"}));
    EXPECT_STREQ(findTargetSection(doc, QStringLiteral("proj"))->Attribute("marker"), "new");
    const TiXmlElement* root = doc.RootElement();
    EXPECT_STREQ(root->Attribute("version"), "030001");
    EXPECT_STREQ(root->Attribute("formatVersion"), "1");
}

TEST(ProjectFileFrame, SectionNamesAreCaseSensitive)
{
    TiXmlDocument doc;
    doc.Parse("<project><target name='Proj' marker='upper'/></project>");
    putTargetSection(doc, QStringLiteral("proj"), section("proj"));
    EXPECT_EQ(names(doc), (QStringList{"Proj", "proj"}));
    EXPECT_STREQ(findTargetSection(doc, QStringLiteral("Proj"))->Attribute("marker"), "upper");
}

TEST(ProjectFileFrame, FindGivesNoneWithoutRootOrSections)
{
    // Three near misses: a target under a root of another name, a root without children, and a
    // child with the right name whose tag is not target.
    const char* cases[] = {"<workspace><target name='proj'/></workspace>", "<project/>", "<project><x name='proj'/></project>"};
    for (const char* xml : cases) {
        TiXmlDocument doc;
        doc.Parse(xml);
        EXPECT_EQ(findTargetSection(doc, QStringLiteral("proj")), nullptr) << xml;
    }
    // Nothing is parsed into this document, so there is no root element at all.
    TiXmlDocument empty;
    EXPECT_EQ(findTargetSection(empty, QStringLiteral("proj")), nullptr);
}

TEST(AdmBase, NewNodeIsUntitledAndPathDerivesNames)
{
    AdmBase node;
    EXPECT_EQ(node.getName(), QStringLiteral("Untitled"));
    EXPECT_TRUE(node.getFileName().isEmpty());
    EXPECT_TRUE(node.getPath().isEmpty());

    // Just the last extension is cut from the name, so a.b.cws gives a.b. A path that ends in a
    // slash gives an empty name and an empty file name.
    struct Case {
        const char* path;
        const char* name;
        const char* fileName;
    } cases[] = {
        {"/work/Calc/Calc.cpj", "Calc", "Calc.cpj"},
        {"/work/Calc/Makefile", "Makefile", "Makefile"},
        {"/work/Calc/", "", ""},
        {"/work/a.b.cws", "a.b", "a.b.cws"},
        {"/w/Ünïcödé.cpj", "Ünïcödé", "Ünïcödé.cpj"},
    };
    for (const Case& c : cases) {
        // The same node takes one path after another, so each path must replace the names of the
        // one before: the path ending in a slash may not keep "Makefile".
        node.setPath(QString::fromUtf8(c.path));
        EXPECT_EQ(node.getName(), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(node.getFileName(), QString::fromUtf8(c.fileName)) << c.path;
        EXPECT_EQ(node.getPath(), QString::fromUtf8(c.path));
    }
}

TEST(AdmBase, PlainFileInterfaceReportsModifiedButContainerKeepsItsFlag)
{
    // Adds nothing to AdmFileBase, so the base class's own behaviour is tested: it reports
    // modified even after being told otherwise.
    struct Plain : AdmFileBase {} plain;
    EXPECT_TRUE(plain.isModified());
    plain.setModified(false);
    EXPECT_TRUE(plain.isModified());

    AdmContainer container;
    // The calls go through the base interface, which shows that the container's own versions are
    // reached from there.
    AdmFileBase& asFile = container;
    EXPECT_FALSE(asFile.isModified());
    asFile.setModified(true);
    EXPECT_TRUE(container.isModified());
}
