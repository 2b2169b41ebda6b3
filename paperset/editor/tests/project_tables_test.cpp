// The project type table and the paper source table with their lookups.
#include "editor_test_support.h"

#include "paperset/editor/project_tables.h"

#include "paperset/model/business_card_project.h"
#include "paperset/model/multi_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/project_types.h"

namespace
{

struct ProjectRow {
    const CRuntimeClass* cls;
    const char* extension;
    const char* folder;
    const char* typeName;
    const char* templateFile;
};

TEST(ProjectTypeTable, EveryClassFindsItsRowByIdentity)
{
    const ProjectRow rows[] = {
        {RUNTIME_CLASS(CPaperProject), "ppz", ".\\Projects\\Ppsetry", "Paperset", "Ppsetry.tpl"},
        {RUNTIME_CLASS(CBusinessCardProject), "bus", ".\\Projects\\Buscards", "Business Card", "Buscards.tpl"},
        {RUNTIME_CLASS(CSignProject), "sgn", ".\\Projects\\Signs", "Advertisement/Sign", "Signs.tpl"},
        {RUNTIME_CLASS(CAwardProject), "cer", ".\\Projects\\Certifs", "Certificate", "Certifs.tpl"},
        {RUNTIME_CLASS(CLogoProject), "lgo", ".\\Projects\\Logos", "Logo Mode", "Logos.tpl"},
        // Not listed: a web site, a page class of a set, a subclass of a listed class's base.
        {RUNTIME_CLASS(CWebSiteProject), "web", ".\\Projects\\WebSites", "Web Sites", "WebSites.tpl"},
        {RUNTIME_CLASS(CEnvelopeProject), "web", ".\\Projects\\WebSites", "Web Sites", "WebSites.tpl"},
        {RUNTIME_CLASS(CProject), "web", ".\\Projects\\WebSites", "Web Sites", "WebSites.tpl"},
        {nullptr, "web", ".\\Projects\\WebSites", "Web Sites", "WebSites.tpl"},
    };
    for (const ProjectRow& row : rows)
    {
        SCOPED_TRACE(row.typeName);
        EXPECT_STREQ(GetProjectExtension(row.cls), row.extension);
        EXPECT_STREQ(GetProjectFolder(row.cls), row.folder);
        EXPECT_STREQ(GetProjectTypeName(row.cls), row.typeName);
        // The model's template database names and the table's template words agree.
        int r = GetProjectTypeRow(row.cls);
        EXPECT_STREQ(g_templateNames[r] + ".tpl", row.templateFile);
        EXPECT_STREQ(GetTemplateFileName(row.cls), row.templateFile);
    }
}

TEST(ProjectTypeTable, FileNamesMatchAnExtensionAnywhereInTheLowerCasedName)
{
    struct Case {
        const char* name;
        const CRuntimeClass* cls;
    } cases[] = {
        {"C:\\Letters\\ACME.PPZ", RUNTIME_CLASS(CPaperProject)},
        {"a.bus.txt", RUNTIME_CLASS(CBusinessCardProject)},
        {"sale.Sgn", RUNTIME_CLASS(CSignProject)},
        {"/home/u/award.cer", RUNTIME_CLASS(CAwardProject)},
        {"mark.lgo", RUNTIME_CLASS(CLogoProject)},
        {"site.web", nullptr},
        {"ppz", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
        // The first row that matches wins.
        {"x.lgo.ppz", RUNTIME_CLASS(CPaperProject)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(GetProjectClass(c.name), c.cls);
        EXPECT_EQ(IsProjectExtension(c.name), c.cls != nullptr);
    }
}

TEST(PaperSourceTable, NamesComeFromTheLowerCasedDatabaseName)
{
    EXPECT_STREQ(GetPaperSourceName("SOUTHW.STY", 1), "Southworth");
    EXPECT_STREQ(GetPaperSourceName("beaver.sty", 1), "Beaver Prints");
    EXPECT_STREQ(GetPaperSourceName("beaver.sty", 0), "Beaver");
    EXPECT_STREQ(GetPaperSourceName("Peacetr.sty", 0), "Peacetree");
    EXPECT_STREQ(GetPaperSourceName("printabl.sty", 1), "Printable Designs");
    // An exact comparison: no folder, no other file.
    EXPECT_STREQ(GetPaperSourceName(".\\beaver.sty", 1), "");
    EXPECT_STREQ(GetPaperSourceName("nowhere.sty", 1), "");
    EXPECT_STREQ(GetPaperSourceName(nullptr, 1), "");
}

TEST(PaperSourceTable, ShortNamesCompareWithCase)
{
    EXPECT_STREQ(GetPaperSourceFile("Beaver"), "beaver.sty");
    EXPECT_STREQ(GetPaperSourceFile("Larchmere"), "larchmere.sty");
    EXPECT_STREQ(GetPaperSourceFile("beaver"), "");
    EXPECT_STREQ(GetPaperSourceFile(""), "");
    const char* files[] = {"beaver.sty", "larchmere.sty", "southw.sty", "peacetr.sty", "printabl.sty"};
    for (int i = 0; i < PAPER_SOURCE_COUNT; ++i)
        EXPECT_STREQ(GetPaperSourceFileAt(i), files[i]);
    EXPECT_STREQ(GetPaperSourceFileAt(-1), "");
    EXPECT_STREQ(GetPaperSourceFileAt(PAPER_SOURCE_COUNT), "");
}

} // namespace
