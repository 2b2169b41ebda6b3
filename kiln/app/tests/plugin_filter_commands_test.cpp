// The Effects runner with filter modules of the test tree, in the running program.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "kiln/app/application.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/operations/filter_run_record.h"
#include "kiln/plugins/tests/modules/filter_test_log.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"

namespace
{

std::string ModulePath(const char* name)
{
    return std::string(PROJECT_BINARY_ROOT) + "/test-plugins/filter/" + name + ".8BF";
}

class PlugInFilterCommandsTest : public kiln_test::CProgramDocumentTest
{
protected:
    void SetUp() override
    {
        CProgramDocumentTest::SetUp();
        for (const char* name : {"Invert", "Cancel"})
        {
            void* module = dlopen(ModulePath(name).c_str(), RTLD_NOW);
            ASSERT_NE(module, nullptr) << dlerror();
            reinterpret_cast<void (*)()>(dlsym(module, "FilterTestReset"))();
            (name[0] == 'I' ? m_invert : m_cancel) = module;
        }
    }
    void TearDown() override
    {
        for (void* module : {m_invert, m_cancel})
            if (module)
                dlclose(module);
        CProgramDocumentTest::TearDown();
    }
    static FilterTestLog* Log(void* module)
    {
        return reinterpret_cast<FilterTestLog* (*)()>(dlsym(module, "FilterTestGetLog"))();
    }
    // The two entries in a category of their own; its index.
    static int AddEntries()
    {
        CFilterCategoryList* registry = g_filterRegistry.Require();
        EXPECT_TRUE(registry->AddFilter("Test", "Invert", ModulePath("Invert").c_str(), 0, nullptr,
                                        "FilterMain"));
        EXPECT_TRUE(registry->AddFilter("Test", "Cancel...", ModulePath("Cancel").c_str(), 0,
                                        nullptr, "FilterMain"));
        return registry->IndexOfCategory("Test");
    }
    static CObjectLayer* OpenGreyObject(CComposition** out)
    {
        auto* composition = new CComposition(200, 100, 1, 300.0, 0, COLOR_MODE_RGB,
                                             MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        auto* object = new CObjectLayer(60, 40, COLOR_MODE_RGB, CColor(90, 90, 90, 0), 3, 3, 0);
        EXPECT_EQ(composition->AddObject(object, CIntPoint(0, 0)), 1);
        object->SetSelected(1);
        OpenComposition(composition, CIntPoint(400, 300));
        *out = composition;
        return object;
    }

    void* m_invert = nullptr;
    void* m_cancel = nullptr;
};

TEST_F(PlugInFilterCommandsTest, ACancelledDialogRecordsNothing)
{
    RunWith(
        [&]
        {
            const int category = AddEntries();
            CComposition* composition = nullptr;
            CObjectLayer* object = OpenGreyObject(&composition);
            const int step = object->GetHistoryStep();
            g_app->RunEffectsCommand(category, 1);
            EXPECT_EQ(Log(m_cancel)->parameterCalls, 1);
            EXPECT_EQ(object->GetHistoryStep(), step);
            EXPECT_EQ(object->GetFilterRuns()->GetCount(), 0);
            EXPECT_EQ(g_app->GetLastEffect(), nullptr);
            g_filterRegistry.Require()->Clear();
        });
}

TEST_F(PlugInFilterCommandsTest, ARunRecordsOnceAndTheRepeatAsksNoParameters)
{
    RunWith(
        [&]
        {
            const int category = AddEntries();
            CComposition* composition = nullptr;
            CObjectLayer* object = OpenGreyObject(&composition);
            const int step = object->GetHistoryStep();
            int cancelled = 0;
            ASSERT_TRUE(object->UpdateLevel(0, 0, &cancelled));
            const int before = kiln_test::LevelPixel(object->GetLevel0(), 5, 5, 0);
            g_app->RunEffectsCommand(category, 0);
            EXPECT_EQ(object->GetHistoryStep(), step + 2) << "checkpoint and operation 13";
            ASSERT_EQ(object->GetFilterRuns()->GetCount(), 1);
            CFilterParameterBlock* block =
                object->GetFilterRuns()->GetFilterOpAt<CFilterRunRecord>(0)->GetParameterData();
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->m_obtained, 1);
            ASSERT_TRUE(object->UpdateLevel(0, 0, &cancelled));
            EXPECT_EQ(kiln_test::LevelPixel(object->GetLevel0(), 5, 5, 0), 255 - before);

            g_app->RepeatLastEffect();
            ASSERT_EQ(object->GetFilterRuns()->GetCount(), 2);
            EXPECT_EQ(
                object->GetFilterRuns()->GetFilterOpAt<CFilterRunRecord>(1)->GetParameterData(),
                block);
            ASSERT_TRUE(object->UpdateLevel(0, 0, &cancelled));
            EXPECT_EQ(kiln_test::LevelPixel(object->GetLevel0(), 5, 5, 0), before);
            EXPECT_EQ(Log(m_invert)->parameterCalls, 1);
            g_filterRegistry.Require()->Clear();
        });
}

} // namespace
