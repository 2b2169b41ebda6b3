// What a document's file says of the document comes back when the file is opened: the resolution
// and its unit through every format that stores one, written by the documents' own save and read
// by the File commands, with ImageMagick's word on the files it reads; PXD documents of either
// unit, also those earlier builds wrote; and an LRG file's path as the current path.
#include "kiln/testing/composition_fixture.h"

#include "kiln/app/application_base.h"
#include "kiln/app/file_commands.h"
#include "kiln/app/format_services.h"
#include "kiln/document/document_output.h"
#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/path.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/pxd_file.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/outside_readers.h"
#include "kiln/tiles/tile_services.h"

#include <cmath>
#include <string>

namespace
{

constexpr double PER_INCH = 300.0;
constexpr double PER_CM = 118.11;

class OpenedFilesTest : public CCompositionFixture
{
protected:
    void SetUp() override
    {
        CCompositionFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetOpenFileRegistry(&m_openFiles);
        g_levelFileSourceService.Install(&GetLrgLevelFileSource());
        g_pxdSourceFilesService.Install(&GetFormatsPxdSourceFiles());
        g_kilnModeFilesService.Install(&GetFormatsKilnModeFiles());
        g_documentFileFormatsService.Install(&GetFormatsDocumentFiles());
        m_app.SetLockImage(0);
    }
    void TearDown() override
    {
        g_documentFileFormatsService.Remove();
        g_kilnModeFilesService.Remove();
        SetOpenFileRegistry(nullptr);
        CCompositionFixture::TearDown();
    }

    // A one-object document of the mode at the resolution, its object painted all over.
    CompositionPtr MakeDocument(int mode, double resolution, int unit)
    {
        CompositionPtr c(
            new CComposition(40, 30, 0, resolution, unit, mode, MakeWhiteColor(mode), 0, nullptr));
        CObjectLayer* object = NewObject(40, 30, mode);
        for (int ch = 0; ch < GetModeChannelCount(mode); ++ch)
            PaintLevel(object->GetLevel0(), ch,
                       [ch](int x, int y) { return (x * 6 + y * 4 + ch * 50) & 0xff; });
        EXPECT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
        return c;
    }
    std::string Path(const std::string& name) const { return m_folder / name; }

    CApplicationBase m_app;
    COpenFileRegistry m_openFiles;
    kiln_test::CScratchFolder m_folder{"opened-files"};
};

// How a format keeps a resolution: with its unit, or as a number per inch (or per metre, which
// kiln reads per inch) that holds the same physical resolution; and how near it comes back.
struct CFormatCase
{
    const char* name;
    int format;
    int mode;
    bool keepsUnit;
    double tolerance;
    bool identified; // ImageMagick reads the file
};

const CFormatCase FORMATS[] = {
    {"tif", FILE_FORMAT_TIFF, COLOR_MODE_RGB, true, 1e-4, true},
    // JFIF keeps whole numbers only.
    {"jpg", FILE_FORMAT_JPEG, COLOR_MODE_RGB, true, 0.5, true},
    {"cmyk.jpg", FILE_FORMAT_JPEG, COLOR_MODE_CMYK, true, 1e-4, true},
    {"psd", FILE_FORMAT_PHOTOSHOP, COLOR_MODE_RGB, true, 1e-3, false},
    {"sct", FILE_FORMAT_SCITEX, COLOR_MODE_GRAY, true, 1e-4, false},
    {"lrg", FILE_FORMAT_LRG, COLOR_MODE_RGB, true, 0, false},
    // Pixels per metre, read per inch to two decimals.
    {"png", FILE_FORMAT_PNG, COLOR_MODE_RGB, false, 0.01, true},
    {"bmp", FILE_FORMAT_BMP, COLOR_MODE_RGB, false, 0.01, true},
    {"pct", FILE_FORMAT_PICT, COLOR_MODE_RGB, false, 1e-3, false},
};

TEST_F(OpenedFilesTest, AFileOpensAtTheResolutionItWasSavedWith)
{
    struct CResolution
    {
        double value;
        int unit;
    };
    for (const CResolution r :
         {CResolution{PER_INCH, RES_PER_INCH}, CResolution{PER_CM, RES_PER_CM}})
        for (const CFormatCase& k : FORMATS)
        {
            SCOPED_TRACE(std::string(k.name) + (r.unit == RES_PER_CM ? " per cm" : " per inch"));
            CompositionPtr c = MakeDocument(k.mode, r.value, r.unit);
            const std::string path = Path(std::string("saved.") + k.name);
            int cancelled = 0;
            ASSERT_EQ(SaveDocumentForBatch(c.get(), k.format, path.c_str(), &cancelled), 1);
            double ppi = 0;
            NormalizeResolution(r.value, r.unit, &ppi, nullptr);

            int reported = -1;
            CompositionPtr back(ReadImageComposition(m_app, path.c_str(), k.format, &reported));
            ASSERT_TRUE(back);
            EXPECT_EQ(reported, 0);
            if (k.keepsUnit)
            {
                EXPECT_EQ(back->GetResolutionUnit(), r.unit);
                EXPECT_NEAR(back->GetResolution(), r.value, k.tolerance);
            }
            else
            {
                EXPECT_EQ(back->GetResolutionUnit(), RES_PER_INCH);
                EXPECT_NEAR(back->GetResolution(), ppi, k.tolerance);
            }
            if (k.identified)
            {
                kiln_test::CIdentifiedResolution seen;
                ASSERT_TRUE(kiln_test::IdentifyResolution(path, &seen));
                const bool perCm = seen.m_unit == "PixelsPerCentimeter";
                ASSERT_TRUE(perCm || seen.m_unit == "PixelsPerInch") << seen.m_unit;
                EXPECT_NEAR(perCm ? seen.m_x * 2.54 : seen.m_x, ppi,
                            1.5 * k.tolerance * 2.54 + 0.01);
                EXPECT_NEAR(seen.m_y, seen.m_x, 1e-9);
                if (k.keepsUnit)
                    EXPECT_EQ(perCm, r.unit == RES_PER_CM) << seen.m_unit;
            }
            back.reset();
            std::remove(path.c_str());
        }
    EXPECT_TRUE(m_boxes.empty());
}

// An LRG header keeps its own numbers, 1 inches and 2 centimetres, as its format document says.
TEST_F(OpenedFilesTest, AnLrgHeaderKeepsItsOwnUnitNumbers)
{
    for (int unit : {RES_PER_INCH, RES_PER_CM})
    {
        CompositionPtr c =
            MakeDocument(COLOR_MODE_RGB, unit == RES_PER_CM ? PER_CM : PER_INCH, unit);
        const std::string path = Path("unit.lrg");
        int cancelled = 0;
        ASSERT_EQ(SaveDocumentForBatch(c.get(), FILE_FORMAT_LRG, path.c_str(), &cancelled), 1);
        EXPECT_EQ(kiln_test::Int32At(kiln_test::ReadFileBytes(path), 42),
                  unit == RES_PER_CM ? 2 : 1);
        std::remove(path.c_str());
    }
}

// A PXD document keeps 0 for per inch and 1 for per centimetre and opens again at either; one
// from a picture measured per centimetre, as earlier builds wrote it with a 2, reads per
// centimetre; a number no writer gave stays refused.
TEST_F(OpenedFilesTest, APxdDocumentOfEitherUnitOpensAgain)
{
    // From a TIFF measured per centimetre, as File > Open makes the document.
    CompositionPtr tiffDocument = MakeDocument(COLOR_MODE_RGB, PER_CM, RES_PER_CM);
    const std::string tiff = Path("measured.tif");
    int cancelled = 0;
    ASSERT_EQ(SaveDocumentForBatch(tiffDocument.get(), FILE_FORMAT_TIFF, tiff.c_str(), &cancelled),
              1);
    int reported = 0;
    CompositionPtr opened(ReadImageComposition(m_app, tiff.c_str(), FILE_FORMAT_TIFF, &reported));
    ASSERT_TRUE(opened);
    struct CCase
    {
        const char* what;
        CComposition* composition;
        int stored;
        int unit;
        double resolution;
    };
    CompositionPtr perInch = MakeDocument(COLOR_MODE_RGB, PER_INCH, RES_PER_INCH);
    const CCase cases[] = {
        {"per inch", perInch.get(), 0, RES_PER_INCH, PER_INCH},
        {"per centimetre, from a TIFF", opened.get(), 1, RES_PER_CM, PER_CM},
    };
    kiln_test::Bytes perCmFile;
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.what);
        const std::string path = Path("document.pxd");
        ASSERT_EQ(WritePxdFile(k.composition, path.c_str(), &cancelled), 1);
        const kiln_test::Bytes bytes = kiln_test::ReadFileBytes(path);
        EXPECT_EQ(kiln_test::Int32At(bytes, 32), k.stored);
        if (k.unit == RES_PER_CM)
            perCmFile = bytes;
        CompositionPtr back(ReadPxdFile(path.c_str(), &cancelled));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetResolutionUnit(), k.unit);
        // The header keeps the resolution in 24.8 fixed point.
        EXPECT_NEAR(back->GetResolution(), k.resolution, 1.0 / 256);
        EXPECT_EQ(back->GetObjectCount(), 1);
    }
    ASSERT_FALSE(perCmFile.empty());
    struct CStored
    {
        int stored;
        bool opens;
    };
    for (const CStored s : {CStored{2, true}, CStored{3, false}, CStored{-1, false}})
    {
        SCOPED_TRACE(s.stored);
        kiln_test::Bytes bytes = perCmFile;
        kiln_test::PutInt32At(bytes, 32, s.stored);
        const std::string path = Path("stored.pxd");
        ASSERT_TRUE(kiln_test::WriteFileBytes(path, bytes));
        CompositionPtr back(ReadPxdFile(path.c_str(), &cancelled));
        ASSERT_EQ(back != nullptr, s.opens);
        if (back)
        {
            EXPECT_EQ(back->GetResolutionUnit(), RES_PER_CM);
            EXPECT_NEAR(back->GetResolution(), PER_CM, 1.0 / 256);
        }
    }
}

// The path a flattened LRG file holds becomes the current path of the document it opens as.
TEST_F(OpenedFilesTest, AnLrgFileOpensWithItsPathAsTheCurrentPath)
{
    CompositionPtr c = MakeDocument(COLOR_MODE_RGB, PER_INCH, RES_PER_INCH);
    auto* paths = new CPathCollection;
    auto* path = new CPath;
    int index = 0;
    for (CRealPoint p : {CRealPoint(1, 2), CRealPoint(39, 3), CRealPoint(20, 29)})
        ASSERT_TRUE(path->AddAnchor(p, &index));
    ASSERT_TRUE(paths->AppendPath(path));
    ASSERT_TRUE(c->PutPath(0, paths, 1));
    const std::string file = Path("outlined.lrg");
    int cancelled = 0;
    ASSERT_EQ(SaveDocumentForBatch(c.get(), FILE_FORMAT_LRG, file.c_str(), &cancelled), 1);

    int reported = -1;
    CompositionPtr back(ReadImageComposition(m_app, file.c_str(), FILE_FORMAT_LRG, &reported));
    ASSERT_TRUE(back);
    EXPECT_EQ(reported, 0);
    ASSERT_EQ(back->GetPathList()->GetCount(), 1);
    ASSERT_NE(back->GetCurrentPathEntry(), nullptr);
    EXPECT_TRUE(back->GetCurrentPathEntry()->Equals(*paths));

    // A file without paths opens without any.
    CompositionPtr plain = MakeDocument(COLOR_MODE_RGB, PER_INCH, RES_PER_INCH);
    const std::string none = Path("plain.lrg");
    ASSERT_EQ(SaveDocumentForBatch(plain.get(), FILE_FORMAT_LRG, none.c_str(), &cancelled), 1);
    CompositionPtr bare(ReadImageComposition(m_app, none.c_str(), FILE_FORMAT_LRG, &reported));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->GetPathList()->GetCount(), 0);
    EXPECT_EQ(bare->GetCurrentPathEntry(), nullptr);
}

} // namespace
