// Gradients recorded on the selected objects: Colorize's gradient map and the gradient tool's
// fill through the document, their pixels, undo and redo, and the refusal without a gradient.
#include "kiln/testing/image_document_fixture.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/gradient.h"
#include "kiln/document/object_layer.h"
#include "kiln/kernels/fills.h"
#include "kiln/kernels/filter_operations.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/testing/level_pixels.h"

#include <gtest/gtest.h>

namespace
{

using kiln_test::LevelPixel;
using kiln_test::PaintLevel;

// The gradient editor's current gradient as the document asks for it.
class CFakeCurrentGradient final : public ICurrentGradient
{
public:
    const CGradient* GetCurrentGradient() override { return m_gradient; }
    const CGradient* m_gradient = nullptr;
};

class ObjectGradientsTest : public CImageDocumentFixture
{
protected:
    void RegisterMore() override { ASSERT_TRUE(RegisterFilterOperations()); }
    void SetUp() override
    {
        CImageDocumentFixture::SetUp();
        // Entry i: red 255 - i, green i, blue 7.
        for (int i = 0; i < GRADIENT_ENTRIES; ++i)
        {
            const std::uint16_t color[4] = {static_cast<std::uint16_t>(255 - i),
                                            static_cast<std::uint16_t>(i), 7, 0};
            m_gradient.SetColor(i, color);
        }
        m_current.m_gradient = &m_gradient;
        g_currentGradientService.Install(&m_current);
    }
    void TearDown() override
    {
        g_currentGradientService.Remove();
        CImageDocumentFixture::TearDown();
    }

    static int Pixel(CObjectLayer* object, int x, int y, int c)
    {
        int cancelled = 0;
        EXPECT_TRUE(object->UpdateLevel(0, 0, &cancelled));
        return LevelPixel(object->GetLevel0(), x, y, c);
    }
    // Every channel of level 0 painted with the grey x + 2 y.
    static void PaintGreyRamp(CObjectLayer* object)
    {
        for (int c = 0; c < 3; ++c)
            PaintLevel(object->GetLevel0(), c, [](int x, int y) { return (x + 2 * y) & 255; });
    }

    CGradient m_gradient;
    CFakeCurrentGradient m_current;
};

TEST_F(ObjectGradientsTest, ColorizeMapsEachGreyToItsGradientColourAndUndoes)
{
    DocumentPtr d = MakeDocument(200, 100);
    CObjectLayer* mapped = AddObject(d.get(), 60, 40, CIntPoint(10, 10));
    CObjectLayer* other = AddObject(d.get(), 30, 30, CIntPoint(100, 10));
    other->SetSelected(0);
    PaintGreyRamp(mapped);
    PaintGreyRamp(other);

    ASSERT_EQ(d->ApplyGradient(CRealPoint(0, 0), CRealPoint(0, 0), 1), 1);
    struct Case
    {
        int x, y;
    };
    for (const Case& k : {Case{0, 0}, Case{5, 3}, Case{59, 39}, Case{30, 20}})
    {
        const int grey = k.x + 2 * k.y;
        EXPECT_EQ(Pixel(mapped, k.x, k.y, 0), 255 - grey) << k.x << "," << k.y;
        EXPECT_EQ(Pixel(mapped, k.x, k.y, 1), grey);
        EXPECT_EQ(Pixel(mapped, k.x, k.y, 2), 7);
    }
    EXPECT_EQ(Pixel(other, 5, 5, 0), 15) << "an object not selected keeps its pixels";
    EXPECT_TRUE(m_windows.Called("restart render"));
    EXPECT_TRUE(m_windows.Called("document refresh"));

    ASSERT_TRUE(d->CanUndo());
    ASSERT_TRUE(d->Undo());
    EXPECT_EQ(Pixel(mapped, 5, 3, 0), 11);
    EXPECT_EQ(Pixel(mapped, 5, 3, 2), 11);
    ASSERT_TRUE(d->Redo());
    EXPECT_EQ(Pixel(mapped, 5, 3, 0), 255 - 11);
}

TEST_F(ObjectGradientsTest, GradientFillRunsBetweenTheTwoPointsOfTheObject)
{
    DocumentPtr d = MakeDocument(200, 100);
    CObjectLayer* object = AddObject(d.get(), 80, 20, CIntPoint(10, 10));
    PaintGreyRamp(object);
    // From the object's left edge to 50 pixels into it, in document points.
    ASSERT_EQ(d->ApplyGradient(CRealPoint(10, 20), CRealPoint(60, 20), 0), 1);
    EXPECT_EQ(Pixel(object, 0, 5, 0), 255) << "entry 0 at the start";
    EXPECT_EQ(Pixel(object, 0, 5, 1), 0);
    EXPECT_EQ(Pixel(object, 25, 5, 1), 128) << "the middle entry half way";
    EXPECT_EQ(Pixel(object, 25, 5, 0), 127);
    EXPECT_EQ(Pixel(object, 70, 5, 1), 255) << "entry 255 beyond the end";
    EXPECT_EQ(Pixel(object, 70, 5, 2), 7);
    ASSERT_TRUE(d->Undo());
    EXPECT_EQ(Pixel(object, 70, 5, 1), 80);
}

TEST_F(ObjectGradientsTest, TheRecordHoldsTheModeTablesAndLocalPointsAtFullResolution)
{
    DocumentPtr d = MakeDocument(200, 100);
    CObjectLayer* object = AddObject(d.get(), 40, 40, CIntPoint(12, 6));
    m_gradient.SetShape(3);
    m_gradient.SetBlendMode(2);
    // At level 1 the object sits at (6, 3).
    ASSERT_EQ(object->RecordGradient(CRealPoint(6, 3), CRealPoint(16.5, 13), m_gradient,
                                     COLOR_MODE_RGB, 1, 0),
              1);
    COperationJournal* journal = object->GetJournal();
    ASSERT_NE(journal, nullptr);
    std::uint8_t bytes[256] = {};
    int position = 0;
    int length = 0;
    ASSERT_EQ(journal->GetRecord(journal->GetCount() - 1, &position, bytes, &length), 1);
    EXPECT_EQ(length, GRADIENT_RECORD_BYTES);
    CGradientRecord record{};
    ASSERT_EQ(ParseGradientRecord(bytes, &record), 1);
    EXPECT_EQ(record.m_colorMode, COLOR_MODE_RGB);
    EXPECT_EQ(record.GetTableCount(), 4);
    EXPECT_EQ(record.m_shape, 3);
    EXPECT_EQ(record.m_blendMode, 2);
    EXPECT_EQ(record.m_opacity, 255);
    EXPECT_EQ(record.m_start.x, 0.0);
    EXPECT_EQ(record.m_start.y, 0.0);
    EXPECT_EQ(record.m_end.x, 21.0);
    EXPECT_EQ(record.m_end.y, 20.0);
    std::uint8_t table[256];
    ASSERT_EQ(object->GetLookupTables()->GetTable(table, record.m_tableIndexes[0]), 1);
    EXPECT_EQ(table[10], 245);
    ASSERT_EQ(object->GetLookupTables()->GetTable(table, record.m_tableIndexes[3]), 1);
    EXPECT_EQ(table[10], 255) << "the opacity table";
}

TEST_F(ObjectGradientsTest, WithoutAGradientTheCommandFailsAndSaysSo)
{
    DocumentPtr d = MakeDocument(100, 100);
    CObjectLayer* object = AddObject(d.get(), 20, 20, CIntPoint(0, 0));
    PaintGreyRamp(object);
    m_current.m_gradient = nullptr;
    const int before = kiln_test::TestServices().m_systemErrorDialog.m_runs;
    EXPECT_EQ(d->ApplyGradient(CRealPoint(0, 0), CRealPoint(0, 0), 1), 0);
    EXPECT_EQ(kiln_test::TestServices().m_systemErrorDialog.m_runs, before + 1);
    EXPECT_EQ(Pixel(object, 3, 1, 0), 5);
    EXPECT_FALSE(d->CanUndo());
}

} // namespace
