// The application's current brush: picking another one reaches the nib of every open document,
// and the reset puts back the descriptor's defaults.
#include "kiln/testing/program_session.h"

#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/brush_sets.h"

namespace
{

class CurrentBrushTest : public kiln_test::CProgramSessionTest
{
protected:
    void SetUpFiles() override { m_tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF); }
    std::string m_tiff;
};

TEST_F(CurrentBrushTest, AnotherCurrentBrushReachesTheOpenDocumentsNib)
{
    int before = -1;
    int after = -1;
    int reset = -1;
    int softEdge = -1;
    AnswerFileDialog(m_tiff);
    Command(ID_FILE_OPEN);
    WhenIdle([&] {
        ASSERT_NE(g_app->GetActiveDocument(), nullptr);
        CBrushNib* nib = g_app->GetActiveDocument()->GetComposition()->GetBrushNib();
        ASSERT_NE(nib, nullptr);
        CBrushDescriptor* brush = g_app->GetCurrentBrush();
        ASSERT_NE(brush, nullptr);
        brush->SetParam(BRUSH_PARAM_SIZE, 50);
        brush->SetParam(BRUSH_PARAM_SOFT_EDGE, 70);
        before = nib->GetParam(BRUSH_PARAM_SIZE);
        g_app->OnCurrentBrushChanged();
        after = nib->GetParam(BRUSH_PARAM_SIZE);
        brush->SetParam(BRUSH_PARAM_MIN_SIZE, 30);
        g_app->ResetCurrentBrush();
        g_app->OnCurrentBrushChanged();
        reset = nib->GetParam(BRUSH_PARAM_SIZE);
        softEdge = nib->GetParam(BRUSH_PARAM_SOFT_EDGE);
        EXPECT_EQ(brush->GetParam(BRUSH_PARAM_MIN_SIZE), 30) << "the reset keeps Minimum Size";
        EXPECT_EQ(brush->GetParam(BRUSH_PARAM_SPACING), 15);
        EXPECT_EQ(brush->GetParam(BRUSH_PARAM_ASPECT), 100);
        EXPECT_EQ(brush->GetParam(BRUSH_PARAM_CONCENTRATION), 100);
        EXPECT_EQ(brush->GetParam(BRUSH_PARAM_SMOOTHING), 4);
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_NE(before, 50);
    EXPECT_EQ(after, 50);
    EXPECT_EQ(reset, 6);
    EXPECT_EQ(softEdge, 0);
}

} // namespace
