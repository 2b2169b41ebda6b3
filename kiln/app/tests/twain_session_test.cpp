// TWAIN on the running program: Scan enables the layer's synthetic source and greys itself,
// the message loop hands the source's messages to it, the image becomes the active document and
// the menus come back; Select Source without any source says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/shell_globals.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/plugins/twain_acquire.h"
#include "kiln/resources/command_ids.h"

#include "kiln/testing/program_session.h"

namespace
{

using kiln_test::IsGrey;

class TwainSessionTest : public kiln_test::CProgramSessionTest
{
protected:
    void TearDown() override
    {
        w32::ClearTwainSyntheticSources();
        CProgramSessionTest::TearDown();
    }
};

TEST_F(TwainSessionTest, ScanBringsTheSourcesImageThroughTheLoopIntoANewDocument)
{
    w32::TwainSyntheticImage image;
    image.productName = "Synthetic";
    image.pixelType = TWPT_RGB;
    image.width = 30;
    image.height = 20;
    image.xResolution = {200, 0};
    w32::AddTwainSyntheticSource(image);

    struct Seen
    {
        int enabled = -1;
        bool scanGrey = false;
        bool dialog = false;
        bool pressed = false;
        int enabledAfter = -1;
        bool scanGreyAfter = true;
        std::string document = "none";
        int pixel = -1;
    } seen;
    Command(ID_FILE_TWAIN_SCAN);
    WhenIdle(
        [&seen]
        {
            seen.enabled = g_app->IsTwainEnabled();
            seen.scanGrey = IsGrey(ID_FILE_TWAIN_SCAN);
            seen.dialog = w32::TwainSourceDialog() != nullptr;
            // The meter would let the next step in while the transfer runs.
            g_progressService.Install(&kiln_test::TestServices().m_progress);
            seen.pressed = w32::TwainPressScan();
        });
    WhenIdle(
        [&seen]
        {
            seen.enabledAfter = g_app->IsTwainEnabled();
            seen.scanGreyAfter = IsGrey(ID_FILE_TWAIN_SCAN);
            g_progressService.Install(&GetNestedProgress());
            CImageDocument* document = g_app->GetActiveDocument();
            if (!document || !document->GetView())
                return;
            CComposition* c = document->GetComposition();
            CObjectLayer* object = c->GetObject(0);
            seen.document = std::to_string(object->GetSize().x) + "x" +
                            std::to_string(object->GetSize().y) + " mode " +
                            std::to_string(c->GetColorMode()) + " at " +
                            std::to_string(static_cast<int>(c->GetResolution()));
            std::vector<std::uint8_t> row(30);
            if (object->GetLevel0()->GetRow(7, 1, row.data()))
                seen.pixel = row[11];
        });
    RunDiscarding();
    EXPECT_EQ(seen.enabled, 1);
    EXPECT_TRUE(seen.scanGrey) << "Scan is grey while the source is enabled";
    EXPECT_TRUE(seen.dialog);
    EXPECT_TRUE(seen.pressed);
    EXPECT_EQ(seen.enabledAfter, 0);
    EXPECT_FALSE(seen.scanGreyAfter);
    EXPECT_EQ(seen.document, "30x20 mode " + std::to_string(COLOR_MODE_RGB) + " at 200");
    EXPECT_EQ(seen.pixel, w32::TwainSyntheticSample(11, 7, 1));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TwainSessionTest, SelectSourceWithoutAnySourceReportsTheManagersCondition)
{
    Command(ID_FILE_TWAIN_SELECT);
    Run();
    EXPECT_EQ(m_boxes, std::vector<std::string>{"Twain Error: 3\n\nNo scanner was found."});
}

} // namespace
