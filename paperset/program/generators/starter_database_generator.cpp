// Writes the starter paper style databases (one per vendor) and template databases (one
// per project type) into the program folder named on the command line, through the model's
// own classes. The styles and templates are ours: a few plausible stocks per vendor and one
// template per project type.
#include "paperset/model/business_card_project.h"
#include "paperset/model/model_host.h"
#include "paperset/model/multi_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/paper_style_db.h"
#include "paperset/model/project_types.h"
#include "paperset/model/template_db.h"

#include <cstdio>
#include <memory>

namespace
{

// No view at build time: fixed screen values, nothing to refresh.
class CGeneratorHost : public CModelHost {
public:
    CSize GetScreenResolution() override { return CSize(96, 96); }
    CSize GetDeviceResolution() override { return CSize(96, 96); }
    CDC* GetOutputDC() override { return nullptr; }
    void SetOutputDevice(CDC*, int, int) override {}
    double GetReduction() override { return 1.0; }
    CPoint GetPageOriginPixels() override { return CPoint(0, 0); }
    CString GetArtworkFolder() override { return g_programDir + "/artwork"; }
    CString GetMissingPicturePath() override { return g_programDir + "/notavail.wmf"; }
    void SetPrinterOrientation(int) override {}
    void SetPrinterPaperSize(int) override {}
    void RefreshView() override {}
};

// Any message is a failure of the generator.
class CGeneratorUi : public CDatabaseUi {
public:
    int ShowMessage(const CString& text, UINT) override
    {
        std::fprintf(stderr, "starter databases: %s\n", static_cast<const char*>(text));
        m_failed = true;
        return IDOK;
    }
    bool m_failed = false;
};

struct StyleSpec {
    const char* name;
    const char* picture; // under the artwork folder's backgrnd folder
    LONG kind;
    BOOL printable;
};

const CRuntimeClass* ClassOfKind(LONG kind)
{
    switch (kind)
    {
    case PAPER_KIND_AWARD:
        return RUNTIME_CLASS(CAwardProject);
    case PAPER_KIND_BUSINESS_CARD:
        return RUNTIME_CLASS(CBusinessCardProject);
    case PAPER_KIND_SIGN:
        return RUNTIME_CLASS(CSignProject);
    default:
        return nullptr;
    }
}

bool WriteVendor(const char* file, const char* vendor, const StyleSpec* specs, int count, CGeneratorUi& ui)
{
    CPaperStyleDatabase db(&ui);
    // The placeholder every vendor offers: plain paper, no picture.
    CPaperStyle* plain = new CPaperStyle();
    plain->Source = file;
    plain->Printable = TRUE;
    db.AddPaperStyle(plain);
    for (int i = 0; i < count; ++i)
    {
        CPaperStyle* style = new CPaperStyle();
        style->SetDefaults(ClassOfKind(specs[i].kind));
        style->ShortName.Format("%s;%s", specs[i].name, vendor);
        style->Path1.Format(".\\backgrnd\\%s", specs[i].picture);
        style->Printable = specs[i].printable;
        style->Source = file;
        db.AddPaperStyle(style);
    }
    return db.SavePaperStyles(g_programDir + "/" + file) && !ui.m_failed;
}

void Prepare(CProject* project, const char* name)
{
    CPaperStyle style;
    style.SetDefaults(project->GetRuntimeClass());
    project->SetPaperStyle(&style);
    project->CreateDefaultContents();
    project->SetName(name);
}

bool WriteTemplate(CProject* made, CGeneratorUi& ui)
{
    std::unique_ptr<CProject> project(made);
    CTemplateDatabase db(&ui);
    db.m_templateArray.SetAt(0, project.release());
    db.m_templateCount = 1;
    return db.SaveTemplates(g_programDir + "/" + GetTemplateFileName(db.GetTemplate(0)->GetRuntimeClass())) &&
           !ui.m_failed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    g_programDir = argv[1];
    CGeneratorHost host;
    SetModelHost(&host);
    CGeneratorUi ui;
    SetModelUi(&ui);
    RegisterModelClasses();

    static const StyleSpec beaver[] = {
        {"Classic Ivory", "beaver1.wmf", PAPER_KIND_PAPERSET, FALSE},
        {"Blue Ribbon", "beaver2.wmf", PAPER_KIND_AWARD, FALSE},
        {"Ivory Cards", "beaver3.wmf", PAPER_KIND_BUSINESS_CARD, FALSE},
    };
    static const StyleSpec larchmere[] = {
        {"Granite Grey", "larch1.wmf", PAPER_KIND_PAPERSET, FALSE},
        {"Linen Cards", "larch2.wmf", PAPER_KIND_BUSINESS_CARD, FALSE},
    };
    static const StyleSpec southworth[] = {
        {"Cotton Bond", "south1.wmf", PAPER_KIND_PAPERSET, FALSE},
        {"Parchment Award", "south2.wmf", PAPER_KIND_AWARD, FALSE},
        {"Cotton Cards", "south3.wmf", PAPER_KIND_BUSINESS_CARD, FALSE},
    };
    static const StyleSpec peacetree[] = {
        {"Recycled Meadow", "peace1.wmf", PAPER_KIND_PAPERSET, FALSE},
        {"Meadow Poster", "peace2.wmf", PAPER_KIND_SIGN, TRUE},
    };
    static const StyleSpec printable[] = {
        {"Border Bright", "print1.wmf", PAPER_KIND_PAPERSET, TRUE},
        {"Gold Seal", "print2.wmf", PAPER_KIND_AWARD, TRUE},
        {"Sale Banner", "print3.wmf", PAPER_KIND_SIGN, TRUE},
    };
    bool ok = WriteVendor("beaver.sty", "Beaver Prints", beaver, 3, ui) &&
              WriteVendor("larchmere.sty", "Larchmere", larchmere, 2, ui) &&
              WriteVendor("southw.sty", "Southworth", southworth, 3, ui) &&
              WriteVendor("peacetr.sty", "Peacetree Recycled", peacetree, 2, ui) &&
              WriteVendor("printabl.sty", "Printable Designs", printable, 3, ui);

    if (ok)
    {
        CPaperProject* set = new CPaperProject();
        set->SetLetterhead(new CLetterProject());
        Prepare(set, "Classic Letterhead");
        CWebSiteProject* site = new CWebSiteProject();
        {
            CImagemapProject page;
            Prepare(&page, "Home");
            site->AddPage(&page);
        }
        site->SetName("Simple Web Site");
        CBusinessCardProject* card = new CBusinessCardProject();
        Prepare(card, "Classic Card");
        CSignProject* sign = new CSignProject();
        Prepare(sign, "Big Sign");
        CAwardProject* award = new CAwardProject();
        Prepare(award, "Award of Merit");
        CLogoProject* logo = new CLogoProject();
        Prepare(logo, "Blank Logo");
        ok = WriteTemplate(set, ui) && WriteTemplate(card, ui) && WriteTemplate(sign, ui) &&
             WriteTemplate(award, ui) && WriteTemplate(logo, ui) && WriteTemplate(site, ui);
    }
    SetModelUi(nullptr);
    SetModelHost(nullptr);
    return ok ? 0 : 1;
}
