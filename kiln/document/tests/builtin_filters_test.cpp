#include "kiln/kernels/builtin_filters.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/kernels/filter_operations.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/testing/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using engine_test::CEngineTest;
using engine_test::JournalIds;

// The application, document and dialog as the filters see them, recording every call.
struct CFakeWorld
{
    bool m_hasDocument = true;
    int m_colorMode = COLOR_MODE_RGB;
    int m_selected = 1;
    int m_commit = 1;
    int m_swapFilterRun = 1;
    int m_swapSelected = 1;
    std::vector<std::string> m_calls;
    std::vector<CFilterParamSpec> m_dialogs;
    std::vector<int> m_applied;
    std::vector<std::string> m_filters;
    std::vector<int> m_indexes;
    int m_filterCount = 7;
    CObjectLayer* m_object = nullptr;
    int m_beeps = 0;
    bool m_refuseFilters = false;
    int m_gradient = 1;
};

CFakeWorld* g_world = nullptr;
CImageDocument* const FAKE_DOCUMENT = reinterpret_cast<CImageDocument*>(0x1000);

// The application, its document, the parameter dialog and the filter lists, answering from the
// fake world.
class CFakeFilterHost final : public IFilterDocumentHost,
                              public IFilterParameterDialog,
                              public IFilterMenuLists
{
public:
    CImageDocument* GetActiveDocument() override
    {
        return g_world->m_hasDocument ? FAKE_DOCUMENT : nullptr;
    }
    void SoundBeep() override { ++g_world->m_beeps; }
    int CommitTransforms(CImageDocument*) override
    {
        g_world->m_calls.push_back("commit");
        return g_world->m_commit;
    }
    void BeginObjectEdit(CImageDocument*) override { g_world->m_calls.push_back("edit"); }
    int RecordColorTableUndo(CImageDocument*) override
    {
        g_world->m_calls.push_back("tableundo");
        return 1;
    }
    int GetColorMode(CImageDocument*) override { return g_world->m_colorMode; }
    int CountSelectedObjects(CImageDocument*) override { return g_world->m_selected; }
    int ShowParameterDialog(CImageDocument* document, const CFilterParamSpec& spec) override
    {
        g_world->m_calls.push_back("dialog");
        g_world->m_dialogs.push_back(spec);
        // OK: the undo is prepared before anything is recorded.
        BeginFilterEdit(document);
        // Records the start values on the object, as the dialog's OK does.
        if (g_world->m_object)
        {
            std::int32_t values[FILTER_PARAM_FIELDS] = {};
            int n = spec.GetFieldCount();
            for (int i = 0; i < n; ++i)
                values[i] =
                    FilterFieldRecordValue(spec, i, FilterFieldStartValue(spec, i, false, 0));
            return g_world->m_object->RecordOperationInts(spec.m_operation, values, n);
        }
        return 1;
    }
    int ApplyGradient(CImageDocument*, CRealPoint a, CRealPoint b, int flag) override
    {
        g_world->m_calls.push_back("gradient " + std::to_string(flag) +
                                   (a.x == 0 && a.y == 0 && b.x == 0 && b.y == 0 ? " origin" : ""));
        return 1;
    }
    int CanApplyGradient() override { return g_world->m_gradient; }
    int CheckpointSelectedObjects(CImageDocument*) override
    {
        g_world->m_calls.push_back("checkpoint");
        return 1;
    }
    int ApplyToSelectedObjects(CImageDocument*, int operation, const std::int32_t* values,
                               int count) override
    {
        g_world->m_calls.push_back("apply");
        g_world->m_applied.push_back(operation);
        if (g_world->m_object)
            return g_world->m_object->RecordOperationInts(operation, values, count);
        return 1;
    }
    void RefreshAfterFilter(CImageDocument*, int whole) override
    {
        g_world->m_calls.push_back(whole ? "refresh document" : "refresh");
    }
    int CheckSwapForFilterRun(CImageDocument*) override
    {
        g_world->m_calls.push_back("swap run");
        return g_world->m_swapFilterRun;
    }
    int CheckSwapForSelectedObjects(CImageDocument*) override
    {
        g_world->m_calls.push_back("swap selected");
        return g_world->m_swapSelected;
    }
    int GetFilterCount(CApplication*) override { return g_world->m_filterCount; }
    int AddFilter(CApplication*, const char* category, const char* menu, const char* module,
                  int index, BuiltinFilterCallback callback, const char* entry) override
    {
        if (g_world->m_refuseFilters)
            return 0;
        g_world->m_filters.push_back(std::string(category) + "|" + menu + "|" + module +
                                     (entry ? "|entry" : "") + (callback ? "" : "|null"));
        g_world->m_indexes.push_back(index);
        return 1;
    }
};

CFakeFilterHost g_fakeFilterHost;

void InstallFakes(CFakeWorld* world)
{
    g_world = world;
    g_filterDocumentHostService.Install(&g_fakeFilterHost);
    g_filterParameterDialogService.Install(&g_fakeFilterHost);
    g_filterMenuListsService.Install(&g_fakeFilterHost);
}

void RemoveFakes()
{
    g_filterDocumentHostService.Remove();
    g_filterParameterDialogService.Remove();
    g_filterMenuListsService.Remove();
    g_world = nullptr;
}

class BuiltinFiltersTest : public ::testing::Test
{
protected:
    void SetUp() override { InstallFakes(&m_world); }
    void TearDown() override { RemoveFakes(); }
    CFakeWorld m_world;
};

TEST_F(BuiltinFiltersTest, RegistersTwentyEightEntriesWithOneIndex)
{
    ASSERT_TRUE(RegisterBuiltinFilters(nullptr));
    ASSERT_EQ(m_world.m_filters.size(), 28u);
    EXPECT_EQ(m_world.m_indexes, std::vector<int>(28, 7));
    const CBuiltinFilterEntry* entries = GetBuiltinFilterEntries();
    EXPECT_EQ(entries[0].m_callback, &OnFilterSharpen);
    EXPECT_EQ(entries[0].m_categoryId, 3700);
    EXPECT_EQ(entries[0].m_menuTextId, 3710);
    EXPECT_EQ(entries[14].m_callback, &OnFilterColorize);
    EXPECT_EQ(entries[27].m_callback, &OnFilterThreshold);
    EXPECT_EQ(entries[27].m_menuTextId, 3737);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(entries[i].m_menuTextId, 3710 + i);
    EXPECT_EQ(m_world.m_filters[0], "&Sharpen|&Basic...|Test");
    EXPECT_EQ(m_world.m_filters[13], "&Distort|Whirl&pool...|Test");
    EXPECT_EQ(m_world.m_filters[27], "&Other|&Threshold...|Test");
    m_world.m_refuseFilters = true;
    EXPECT_FALSE(RegisterBuiltinFilters(nullptr));
}

TEST_F(BuiltinFiltersTest, ParameterTableRows)
{
    struct Case
    {
        BuiltinFilterCallback callback;
        int mode, title, operation, fields, label0, key0;
        double min0, max0, def0;
        int key1;
    };
    const Case cases[] = {
        {OnFilterSharpen, 0, 3347, OP_COMPOUND_SHARPEN, 1, 9011, 2400, 1, 10, 10, 0},
        {OnFilterSharpenLuminosity, 0, 3349, OP_SHARPEN_LUMINOSITY, 1, 9011, 2404, 1, 10, 10, 0},
        {OnFilterUnsharpMask, 0, 3348, OP_UNSHARP_MASK, 3, 9011, 2401, 1, 500, 50, 2403},
        {OnFilterSimpleBlur, 0, 3335, OP_COMPOUND_SIMPLE_BLUR, 1, 9011, 2370, 1, 10, 10, 0},
        {OnFilterGaussianBlur, 0, 3336, OP_COMPOUND_GAUSSIAN_BLUR, 1, 9011, 2371, 1, 128, 3, 0},
        {OnFilterRadialBlur, 0, 3338, OP_RADIAL_BLUR, 2, 9012, 2375, -180, 180, 30, 2376},
        {OnFilterMotionBlur, 0, 3337, OP_MOTION_BLUR, 3, 9012, 2372, -180, 180, 45, 2373},
        {OnFilterAddNoise, 0, 3345, OP_ADD_NOISE, 1, 9011, 2390, 1, 100, 50, 0},
        {OnFilterHlsNoise, 0, 3346, OP_HLS_NOISE, 3, 9008, 2392, 0, 100, 0, 2393},
        {OnFilterCylinder, 0, 3340, OP_CYLINDER, 1, 9011, 2380, 1, 100, 50, 0},
        {OnFilterFishEye, 0, 3341, OP_FISH_EYE, 1, 9011, 2381, -100, 100, 50, 0},
        {OnFilterRipple, 0, 3342, OP_RIPPLE, 2, 9017, 2382, 1, 100, 20, 2383},
        {OnFilterWave, 0, 3343, OP_WAVE, 2, 9017, 2382, 1, 100, 20, 2383},
        {OnFilterWhirlpool, 0, 3344, OP_WHIRLPOOL, 1, 9012, 2384, -999, 999, 360, 0},
        {OnFilterDiffuse, 0, 3352, OP_DIFFUSE, 1, 9011, 2415, 1, 32, 5, 0},
        {OnFilterEmboss, 0, 3351, OP_EMBOSS, 3, 9020, 2412, 1, 10, 1, 2413},
        {OnFilterGlowingEdge, 0, 3350, OP_GLOWING_EDGE, 2, 9011, 2410, 1, 10, 5, 2411},
        {OnFilterMosaic, 0, 3353, OP_MOSAIC, 2, 9021, 2416, 2, 32, 10, 2417},
        {OnFilterPosterize, 0, 3354, OP_POSTERIZE, 1, 9015, 2418, 2, 32, 2, 0},
        {OnFilterTint, COLOR_MODE_RGB, 3355, OP_TINT, 3, 9002, 2470, 0, 255, 255, 2471},
        {OnFilterTint, COLOR_MODE_CMYK, 3355, OP_TINT, 3, 9005, 2473, 0, 100, 100, 2474},
        {OnFilterMaximum, 0, 3361, OP_MAXIMUM, 1, 9016, 2422, 1, 5, 1, 0},
        {OnFilterMinimum, 0, 3363, OP_MINIMUM, 1, 9016, 2423, 1, 5, 1, 0},
        {OnFilterMedian, 0, 3362, OP_MEDIAN, 2, 9016, 2424, 1, 5, 1, 2391},
        {OnFilterOffset, 0, 3360, OP_OFFSET, 2, 9023, 2420, -999, 999, 0, 2421},
        {OnFilterThreshold, 0, 3364, OP_THRESHOLD, 1, 9019, 2425, 1, 255, 128, 0},
    };
    for (const Case& c : cases)
    {
        CFilterParamSpec spec;
        ASSERT_TRUE(GetBuiltinFilterSpec(c.callback, c.mode, &spec)) << c.title;
        EXPECT_EQ(spec.m_title, c.title);
        EXPECT_EQ(spec.m_operation, c.operation) << c.title;
        EXPECT_EQ(spec.GetFieldCount(), c.fields) << c.title;
        EXPECT_EQ(spec.m_labels[0], c.label0) << c.title;
        EXPECT_EQ(spec.m_keys[0], c.key0) << c.title;
        EXPECT_EQ(spec.m_minimums[0], c.min0) << c.title;
        EXPECT_EQ(spec.m_maximums[0], c.max0) << c.title;
        EXPECT_EQ(spec.m_defaults[0], c.def0) << c.title;
        EXPECT_EQ(spec.m_keys[1], c.key1) << c.title;
        EXPECT_EQ(spec.m_tenths[0], c.callback == OnFilterGlowingEdge ? 1 : 0) << c.title;
    }
    CFilterParamSpec spec;
    EXPECT_FALSE(GetBuiltinFilterSpec(OnFilterTint, COLOR_MODE_GRAY, &spec));
    EXPECT_FALSE(GetBuiltinFilterSpec(OnFilterSolarize, COLOR_MODE_RGB, &spec));
    ASSERT_TRUE(GetBuiltinFilterSpec(OnFilterMotionBlur, 0, &spec));
    EXPECT_EQ(spec.m_keys[2], 2374);
    EXPECT_EQ(spec.m_maximums[2], 10);
    ASSERT_TRUE(GetBuiltinFilterSpec(OnFilterEmboss, 0, &spec));
    EXPECT_EQ(spec.m_labels[2], 9001);
    EXPECT_EQ(spec.m_defaults[2], 100);
}

TEST_F(BuiltinFiltersTest, FieldStartAndRecordedValues)
{
    CFilterParamSpec glow, threshold, whirl;
    ASSERT_TRUE(GetBuiltinFilterSpec(OnFilterGlowingEdge, 0, &glow));
    ASSERT_TRUE(GetBuiltinFilterSpec(OnFilterThreshold, 0, &threshold));
    ASSERT_TRUE(GetBuiltinFilterSpec(OnFilterWhirlpool, 0, &whirl));
    EXPECT_EQ(FilterFieldRecordValue(glow, 0, 2.5), 25);
    EXPECT_EQ(FilterFieldRecordValue(glow, 1, 0.3), 10) << "held to the range first";
    EXPECT_EQ(FilterFieldStartValue(threshold, 0, false, 0), 128);
    EXPECT_EQ(FilterFieldStartValue(whirl, 0, false, 0), 360);
    EXPECT_EQ(FilterFieldStartValue(whirl, 0, true, 45), 45);
    EXPECT_EQ(FilterFieldStartValue(whirl, 0, true, 5000), 999);
    EXPECT_EQ(FilterFieldRecordValue(threshold, 0, 77.9), 77);
}

TEST_F(BuiltinFiltersTest, NoDocumentBeepsExceptFishEye)
{
    m_world.m_hasDocument = false;
    for (int i = 0; i < BUILTIN_FILTER_COUNT; ++i)
    {
        m_world.m_beeps = 0;
        const CBuiltinFilterEntry& entry = GetBuiltinFilterEntries()[i];
        entry.m_callback();
        EXPECT_EQ(m_world.m_beeps, entry.m_callback == OnFilterFishEye ? 0 : 1) << i;
    }
    EXPECT_TRUE(m_world.m_calls.empty());
}

TEST_F(BuiltinFiltersTest, OpensTheDialogWhichPreparesTheUndoOnOk)
{
    OnFilterEmboss();
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"swap run", "commit", "dialog", "edit"}));
    ASSERT_EQ(m_world.m_dialogs.size(), 1u);
    EXPECT_EQ(m_world.m_dialogs[0].m_operation, OP_EMBOSS);

    // Posterize and Tint use the selected-objects guard.
    m_world.m_calls.clear();
    OnFilterPosterize();
    EXPECT_EQ(m_world.m_calls.front(), "swap selected");
    m_world.m_calls.clear();
    OnFilterTint();
    EXPECT_EQ(m_world.m_calls.front(), "swap selected");
    EXPECT_EQ(m_world.m_dialogs.back().m_labels[0], 9002);
    m_world.m_colorMode = COLOR_MODE_CMYK;
    OnFilterTint();
    EXPECT_EQ(m_world.m_dialogs.back().m_labels[0], 9005);
}

TEST_F(BuiltinFiltersTest, RefusalsAndIndexedDocuments)
{
    // No selected object: a beep instead of the dialog, and the undo left as it was.
    m_world.m_selected = 0;
    OnFilterMedian();
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"swap run", "commit"}));
    EXPECT_EQ(m_world.m_beeps, 1);

    // Indexed: a colour-table undo instead of the object edit.
    m_world.m_calls.clear();
    m_world.m_selected = 2;
    m_world.m_colorMode = COLOR_MODE_INDEXED;
    OnFilterAddNoise();
    EXPECT_EQ(m_world.m_calls,
              (std::vector<std::string>{"swap run", "commit", "dialog", "tableundo"}));

    // Tint in a grey document beeps without any guard or dialog.
    m_world.m_calls.clear();
    m_world.m_beeps = 0;
    m_world.m_colorMode = COLOR_MODE_GRAY;
    OnFilterTint();
    EXPECT_EQ(m_world.m_beeps, 1);
    EXPECT_TRUE(m_world.m_calls.empty());

    // A failed swap guard or commit ends quietly.
    m_world.m_colorMode = COLOR_MODE_RGB;
    m_world.m_beeps = 0;
    m_world.m_swapFilterRun = 0;
    m_world.m_calls.clear();
    EXPECT_EQ(OnFilterGaussianBlur(), 0);
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"swap run"}));
    m_world.m_swapFilterRun = 1;
    m_world.m_commit = 0;
    m_world.m_calls.clear();
    EXPECT_EQ(OnFilterGaussianBlur(), 0);
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"swap run", "commit"}));
    EXPECT_EQ(m_world.m_beeps, 0);
}

TEST_F(BuiltinFiltersTest, FiltersWithoutParameters)
{
    OnFilterColorize();
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"commit", "edit", "gradient 1 origin"}));
    m_world.m_calls.clear();
    OnFilterFindEdge();
    EXPECT_EQ(m_world.m_calls,
              (std::vector<std::string>{"commit", "edit", "checkpoint", "apply", "refresh"}));
    m_world.m_calls.clear();
    OnFilterSolarize();
    EXPECT_EQ(m_world.m_calls,
              (std::vector<std::string>{"commit", "swap selected", "edit", "checkpoint", "apply",
                                        "refresh document"}));
    EXPECT_EQ(m_world.m_applied, (std::vector<int>{OP_COMPOUND_FIND_EDGE, OP_SOLARIZE}));
    m_world.m_calls.clear();
    m_world.m_swapSelected = 0;
    EXPECT_EQ(OnFilterSolarize(), 0);
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"commit", "swap selected"}));
    EXPECT_EQ(HandleFilterCommand(3710), 0);

    // Without a current gradient Colorize is refused before it touches the document.
    m_world.m_calls.clear();
    m_world.m_gradient = 0;
    EXPECT_EQ(IsBuiltinFilterAvailable(OnFilterColorize), 0);
    EXPECT_EQ(IsBuiltinFilterAvailable(OnFilterFindEdge), 1);
    EXPECT_EQ(OnFilterColorize(), 0);
    EXPECT_TRUE(m_world.m_calls.empty());
    EXPECT_EQ(m_world.m_beeps, 1);
}

class BuiltinFilterRecordingTest : public CEngineTest
{
protected:
    void RegisterFactories() override
    {
        ASSERT_TRUE(RegisterToneAndMaskOperations());
        ASSERT_TRUE(RegisterFilterOperations());
    }
    void SetUp() override
    {
        CEngineTest::SetUp();
        InstallFakes(&m_world);
        m_object = new CObjectLayer(200, 130, COLOR_MODE_RGB, CColor(), 3, 3, 1);
        ASSERT_TRUE(m_object->IsValid());
        m_world.m_object = m_object;
    }
    void TearDown() override
    {
        delete m_object;
        RemoveFakes();
        CEngineTest::TearDown();
    }
    std::vector<int> Ids() { return JournalIds(m_object->GetJournal(), m_registry); }

    CFakeWorld m_world;
    CObjectLayer* m_object = nullptr;
};

TEST_F(BuiltinFilterRecordingTest, EntriesRecordTheCompoundOperationsTheyName)
{
    struct Case
    {
        BuiltinFilterCallback callback;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {OnFilterGaussianBlur, {OP_GAUSSIAN_PASS_1, OP_GAUSSIAN_PASS_2}},
        {OnFilterSharpen, {OP_CONVOLVE_3X3}},
        {OnFilterSimpleBlur, {OP_CONVOLVE_3X3}},
        {OnFilterFindEdge, {OP_CONVOLVE_3X3, OP_INVERT}},
        {OnFilterMedian, {OP_MEDIAN}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> before = Ids();
        c.callback();
        std::vector<int> after = Ids();
        ASSERT_GE(after.size(), before.size());
        std::vector<int> added(after.begin() + static_cast<long>(before.size()), after.end());
        added.erase(std::remove(added.begin(), added.end(), OP_GROUP_BEGIN), added.end());
        EXPECT_EQ(added, c.ids);
    }
    // The Gaussian passes carry the radius: the default 3.
    COperationJournal* journal = m_object->GetJournal();
    std::uint8_t bytes[MAX_RECORD_BYTES] = {};
    int position = -1;
    for (int i = 0; i < journal->GetCount(); ++i)
    {
        ASSERT_TRUE(journal->GetRecord(i, &position, bytes));
        if (m_registry->GetIdAt(position) == OP_GAUSSIAN_PASS_2)
        {
            EXPECT_EQ(bytes[0], 3);
            break;
        }
    }
}

} // namespace
