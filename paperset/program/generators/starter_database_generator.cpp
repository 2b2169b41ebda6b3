// Writes the starter paper style databases (one per vendor) and template databases (one
// per project type) into the program folder named on the command line, through the model's
// own classes, the pictures those styles name and the pictures of the headline shapes. The
// styles, templates and pictures are ours: a few plausible stocks per vendor and one template
// per project type.
#include "paperset/model/business_card_project.h"
#include "paperset/model/model_host.h"
#include "paperset/model/multi_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/paper_style_db.h"
#include "paperset/model/project_types.h"
#include "paperset/model/template_db.h"
#include "headline_pictures.h"
#include "starter_pictures.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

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
    starter_pictures::Design design;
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

// The picture's name with its last letter changed: the envelope (1) and card (2) variants the
// program looks for beside a picture.
std::string Variant(const std::string& name, char letter)
{
    std::string out = name;
    out.back() = letter;
    return out;
}

// Every picture the style names, and the variants its pages look for, each sized to the page
// it lies on.
bool WritePictures(const StyleSpec& spec, const CPaperStyle& style)
{
    using namespace starter_pictures;
    const std::string folder = std::string(g_programDir) + "/backgrnd/";
    const std::string name = spec.picture;
    const Design& d = spec.design;
    const CDoubleRect& page = style.bs;
    switch (spec.kind)
    {
    case PAPER_KIND_AWARD:
        return WritePicture(folder + name, Certificate(page.Width(), page.Height(), d));
    case PAPER_KIND_SIGN:
        return WritePicture(folder + name, Sign(page.Width(), page.Height(), d));
    case PAPER_KIND_BUSINESS_CARD:
    {
        // The card itself, and the sheet the cards print on.
        CPaperStyle sheet;
        sheet.SetDefaults(RUNTIME_CLASS(CBusinessCardPrintPrj));
        return WritePicture(folder + Variant(name, '2'), Card(page.Width(), page.Height(), d)) &&
               WritePicture(folder + name,
                            CardSheet(sheet.ps1.Width(), sheet.ps1.Height(), page.Width(), page.Height(),
                                      int(style.RowCol.x), int(style.RowCol.y), style.Spaces.x, style.Spaces.y, d));
    }
    default:
        return WritePicture(folder + name, Letterhead(page.Width(), page.Height(), d)) &&
               WritePicture(folder + Variant(name, '1'), Envelope(style.ps2.Width(), style.ps2.Height(), d)) &&
               WritePicture(folder + Variant(name, '2'), Card(style.ps3.Width(), style.ps3.Height(), d));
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
        if (!WritePictures(specs[i], *style))
        {
            std::fprintf(stderr, "starter databases: cannot write the picture %s\n", specs[i].picture);
            delete style;
            return false;
        }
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

    using starter_pictures::Design;
    using starter_pictures::Ornament;
    using starter_pictures::Placement;
    static const StyleSpec beaver[] = {
        {"Classic Ivory", "beaver1.wmf", PAPER_KIND_PAPERSET, FALSE,
         Design{RGB(255, 250, 235), RGB(20, 40, 110), RGB(190, 150, 60), Ornament::Square, Placement::Top, true}},
        {"Blue Ribbon", "beaver2.wmf", PAPER_KIND_AWARD, FALSE,
         Design{RGB(245, 248, 255), RGB(30, 80, 200), RGB(120, 170, 240), Ornament::Circle, Placement::Bottom, false}},
        {"Ivory Cards", "beaver3.wmf", PAPER_KIND_BUSINESS_CARD, FALSE,
         Design{RGB(255, 250, 235), RGB(120, 70, 30), RGB(190, 150, 60), Ornament::Square, Placement::Left, false}},
    };
    static const StyleSpec larchmere[] = {
        {"Granite Grey", "larch1.wmf", PAPER_KIND_PAPERSET, FALSE,
         Design{RGB(236, 236, 238), RGB(60, 64, 70), RGB(150, 155, 165), Ornament::Triangle, Placement::Left, false}},
        {"Linen Cards", "larch2.wmf", PAPER_KIND_BUSINESS_CARD, FALSE,
         Design{RGB(250, 245, 230), RGB(40, 100, 60), RGB(170, 140, 90), Ornament::Diamond, Placement::Bottom, false}},
    };
    static const StyleSpec southworth[] = {
        {"Cotton Bond", "south1.wmf", PAPER_KIND_PAPERSET, FALSE,
         Design{RGB(255, 255, 255), RGB(128, 20, 40), RGB(200, 160, 170), Ornament::Diamond, Placement::Top, true}},
        {"Parchment Award", "south2.wmf", PAPER_KIND_AWARD, FALSE,
         Design{RGB(245, 232, 200), RGB(110, 70, 30), RGB(200, 160, 40), Ornament::Star, Placement::Bottom, false}},
        {"Cotton Cards", "south3.wmf", PAPER_KIND_BUSINESS_CARD, FALSE,
         Design{RGB(255, 255, 255), RGB(128, 20, 40), RGB(200, 160, 170), Ornament::Diamond, Placement::Top, false}},
    };
    static const StyleSpec peacetree[] = {
        {"Recycled Meadow", "peace1.wmf", PAPER_KIND_PAPERSET, FALSE,
         Design{RGB(240, 248, 232), RGB(60, 130, 50), RGB(150, 200, 90), Ornament::Leaf, Placement::Top, false}},
        {"Meadow Poster", "peace2.wmf", PAPER_KIND_SIGN, TRUE,
         Design{RGB(240, 248, 232), RGB(50, 120, 40), RGB(150, 200, 90), Ornament::Leaf, Placement::Bottom, false}},
    };
    static const StyleSpec printable[] = {
        {"Border Bright", "print1.wmf", PAPER_KIND_PAPERSET, TRUE,
         Design{RGB(255, 255, 255), RGB(230, 60, 140), RGB(30, 170, 220), Ornament::Circle, Placement::Top, true}},
        {"Gold Seal", "print2.wmf", PAPER_KIND_AWARD, TRUE,
         Design{RGB(255, 252, 240), RGB(190, 140, 20), RGB(230, 190, 60), Ornament::Star, Placement::Right, false}},
        {"Sale Banner", "print3.wmf", PAPER_KIND_SIGN, TRUE,
         Design{RGB(255, 255, 255), RGB(210, 30, 30), RGB(250, 200, 0), Ornament::Star, Placement::Top, true}},
    };
    std::error_code made;
    std::filesystem::create_directories(std::string(g_programDir) + "/backgrnd", made);
    const std::string folder(g_programDir);
    // The envelope and card stand-ins take the place of a stock's missing variant.
    bool ok = starter_pictures::WritePicture(folder + "/notavail.wmf", starter_pictures::NotAvailable()) &&
              starter_pictures::WritePicture(folder + "/noenv.wmf", starter_pictures::NotAvailable()) &&
              starter_pictures::WritePicture(folder + "/nobcard.wmf", starter_pictures::NotAvailable()) &&
              starter_pictures::WritePicture(folder + "/nopaper.wmf", starter_pictures::PlainPaper()) &&
              headline_pictures::WriteShapePictures(folder) &&
              WriteVendor("beaver.sty", "Beaver Prints", beaver, 3, ui) &&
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
