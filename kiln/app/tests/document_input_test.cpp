// The document window's keys and the Hand's drag in the running program on the headless screen.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/color/color_conversion.h"
#include "kiln/document/composition.h"
#include "kiln/testing/program_session.h"
#include "kiln/tools/tool_dispatch.h"

namespace
{

class DocumentInputTest : public kiln_test::CProgramDocumentTest
{
protected:
    CDocumentWindow* Open(int width, int height, CIntPoint size = CIntPoint(400, 300))
    {
        return OpenComposition(new CComposition(width, height, 1, 300.0, 0, COLOR_MODE_RGB,
                                                MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr),
                               size);
    }
    static int Step(CDocumentWindow* w)
    {
        return w->GetZoom() - w->GetComposition()->GetViewLevel();
    }
};

TEST_F(DocumentInputTest, PlusAndMinusStepTheZoomWithinSixEachWay)
{
    RunWith([&] {
        CDocumentWindow* w = Open(2000, 1600);
        ASSERT_NE(w, nullptr);
        w->ZoomToStep(0);
        ASSERT_EQ(Step(w), 0);
        w->OnKey(TOOLKEY_PLUS, 0);
        EXPECT_EQ(Step(w), 1);
        w->OnKey(TOOLKEY_MINUS, 0);
        w->OnKey(TOOLKEY_MINUS, 0);
        EXPECT_EQ(Step(w), -1);
        w->ZoomToStep(-6);
        ASSERT_EQ(Step(w), -6);
        w->OnKey(TOOLKEY_MINUS, 0);
        EXPECT_EQ(Step(w), -6);
    });
}

} // namespace
