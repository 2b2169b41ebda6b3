// The curve editor without a dialog: the tables its curves give, worked by hand, its modes and
// node rules, the eyedropper's end points, and the ".crv" file against bytes written out by
// hand, with a table of damaged files that must change nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor_dialog_shell_stand_in.h"
#include "kiln/color/color_modes.h"
#include "kiln/dialogs/curve_editor.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/testing/files.h"

namespace
{

using Bytes = std::vector<std::uint8_t>;

void PutBigEndian(Bytes& bytes, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    bytes.push_back(static_cast<std::uint8_t>(v >> 24));
    bytes.push_back(static_cast<std::uint8_t>(v >> 16));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    bytes.push_back(static_cast<std::uint8_t>(v));
}

// A file of the mode and the curves, each node an (x, y) pair.
Bytes CurveFile(int mode, const std::vector<std::vector<std::pair<int, int>>>& curves)
{
    Bytes bytes;
    PutBigEndian(bytes, mode);
    PutBigEndian(bytes, static_cast<std::int32_t>(curves.size()));
    for (const auto& curve : curves)
    {
        PutBigEndian(bytes, static_cast<std::int32_t>(curve.size()));
        for (const auto& [x, y] : curve)
        {
            PutBigEndian(bytes, x);
            PutBigEndian(bytes, y);
        }
    }
    return bytes;
}

using Curve = std::vector<std::pair<int, int>>;

const std::vector<std::pair<int, int>> DIAGONAL = {{0, 160}, {160, 0}};
const std::vector<std::pair<int, int>> FIVE = {{0, 160}, {40, 120}, {80, 80}, {120, 40}, {160, 0}};

class CurveEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { g_editorDialogShellService.Install(&m_shell); }
    void TearDown() override { g_editorDialogShellService.Remove(); }

    // An editor of n entries without a dialog or a document window.
    static std::unique_ptr<CCurveEditor> Editor(int n = 4, int mode = COLOR_MODE_RGB,
                                                bool composite = true)
    {
        const int inputs[5] = {8, 9, 10, 11, 12};
        const int outputs[5] = {13, 14, 15, 16, 17};
        return std::make_unique<CCurveEditor>(nullptr, CIntPoint(20, 45), CIntPoint(160, 160), n,
                                              inputs, outputs, false, nullptr, mode, composite);
    }
    static int Table(const CCurveEditor& editor, int entry, int value)
    {
        return editor.GetTables().GetTable(entry)[value];
    }
    static bool IsIdentity(const CCurveEditor& editor, int entry)
    {
        for (int v = 0; v < 256; ++v)
            if (Table(editor, entry, v) != v)
                return false;
        return true;
    }
    static std::vector<std::pair<int, int>> Nodes(const CCurveEditor& editor, int entry)
    {
        std::vector<std::pair<int, int>> nodes;
        for (const CCurveNode* n = editor.GetCurve(entry).First(); n; n = n->next)
            nodes.emplace_back(static_cast<int>(n->x), static_cast<int>(n->y));
        return nodes;
    }
    bool WriteTo(const CCurveEditor& editor, const std::string& path)
    {
        int file = NO_FILE;
        if (!FileOpen(&file, path.c_str(), OPEN_CREATE))
            return false;
        const bool written = editor.Write(file);
        FileClose(file);
        return written;
    }
    bool ReadFrom(CCurveEditor& editor, const Bytes& bytes)
    {
        const std::string path = m_folder.File("in.crv");
        EXPECT_TRUE(kiln_test::WriteFileBytes(path, bytes));
        int file = NO_FILE;
        if (!FileOpen(&file, path.c_str(), OPEN_READ))
            return false;
        const bool read = editor.Read(file);
        FileClose(file);
        return read;
    }

    kiln_test::CEditorDialogShellStandIn m_shell;
    kiln_test::CScratchFolder m_folder{"curves"};
};

} // namespace

TEST_F(CurveEditorTest, TheStartingCurveIsTheIdentityAndItsFileIsEightyEightBytes)
{
    auto editor = Editor();
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_TRUE(IsIdentity(*editor, k)) << k;
        EXPECT_EQ(Nodes(*editor, k), DIAGONAL);
    }
    EXPECT_EQ(editor->GetMode(), CURVE_MODE_FREE);
    const std::string path = m_folder.File("start.crv");
    ASSERT_TRUE(WriteTo(*editor, path));
    const Bytes written = kiln_test::ReadFileBytes(path);
    // 00 00 00 01 mode, 00 00 00 04 curves, then four times: 00 00 00 02 nodes,
    // 0 / 160 (00 00 00 a0) and 160 / 0.
    Bytes expected = {0, 0, 0, 1, 0, 0, 0, 4};
    for (int k = 0; k < 4; ++k)
        expected.insert(expected.end(), {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0xa0, 0, 0, 0, 0xa0, 0, 0, 0, 0});
    EXPECT_EQ(written.size(), 88u);
    EXPECT_EQ(written, expected);
}

TEST_F(CurveEditorTest, ModeTwoRebuildsTheCurrentTableFromTheFiveNodeDiagonalOnly)
{
    auto editor = Editor();
    editor->ChangeMode(CURVE_MODE_THREE_POINT);
    EXPECT_EQ(Nodes(*editor, 0), FIVE);
    EXPECT_EQ(Nodes(*editor, 3), FIVE);
    for (int v = 0; v < 256; ++v)
    {
        int expected = v;
        if (v >= 58 && v <= 62)
            expected = 63;
        else if (v >= 122 && v <= 126)
            expected = 127;
        else if (v >= 186 && v <= 190)
            expected = 191;
        else if (v == 254)
            expected = 255;
        EXPECT_EQ(Table(*editor, 0, v), expected) << v;
    }
    EXPECT_TRUE(IsIdentity(*editor, 1)) << "the other entries keep identity tables";
    // Every mode button resets every entry, not only the current one.
    editor->SelectEntry(2);
    ASSERT_TRUE(editor->SetNodeFromPercent(1, -1, 40));
    editor->ChangeMode(CURVE_MODE_SHIFT);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(Nodes(*editor, k), DIAGONAL) << k;
        EXPECT_TRUE(IsIdentity(*editor, k)) << k;
    }
}

TEST_F(CurveEditorTest, AModeOnePressAddsANodeThatBendsTheTable)
{
    auto editor = Editor();
    // (80, 40) of the graph is the dialog point (100, 85); with no button held the press ends
    // at once.
    EXPECT_TRUE(editor->OnButtonDown(CIntPoint(100, 85)));
    EXPECT_EQ(Nodes(*editor, 0), (std::vector<std::pair<int, int>>{{0, 160}, {80, 40}, {160, 0}}));
    EXPECT_EQ(Table(*editor, 0, 64), 107);
    EXPECT_EQ(Table(*editor, 0, 128), 192);
    EXPECT_EQ(Table(*editor, 0, 192), 230);
    EXPECT_EQ(Table(*editor, 0, 255), 255);
    EXPECT_EQ(Table(*editor, 0, 0), 0);
    EXPECT_FALSE(editor->OnButtonDown(CIntPoint(19, 85))) << "left of the graph";
    EXPECT_FALSE(editor->OnButtonDown(CIntPoint(100, 206))) << "below the graph";
}

TEST_F(CurveEditorTest, APressOnTheGraphsRightEdgeTakesTheLastNodeInsteadOfAddingOne)
{
    auto editor = Editor();
    EXPECT_TRUE(editor->OnButtonDown(CIntPoint(180, 125)));
    EXPECT_EQ(Nodes(*editor, 0), (std::vector<std::pair<int, int>>{{0, 160}, {160, 80}}));
}

TEST_F(CurveEditorTest, TypedNodePlacesKeepTheSpacingRules)
{
    auto editor = Editor();
    EXPECT_FALSE(editor->SetNodeFromPercent(3, 50, 50)) << "mode 1 has no fourth node";
    editor->ChangeMode(CURVE_MODE_THREE_POINT);
    EXPECT_TRUE(editor->SetNodeFromPercent(2, 30, -1));
    EXPECT_EQ(Nodes(*editor, 0)[2], std::make_pair(48, 80));
    EXPECT_FALSE(editor->SetNodeFromPercent(2, 27, -1)) << "x 43 is closer than 6 to node 1";
    EXPECT_EQ(Nodes(*editor, 0)[2], std::make_pair(48, 80));
    EXPECT_FALSE(editor->SetNodeFromPercent(0, -1, 101)) << "above the graph";
    EXPECT_FALSE(editor->SetNodeFromPercent(4, 101, -1)) << "right of the graph";
    EXPECT_TRUE(editor->SetNodeFromPercent(4, -1, 75));
    EXPECT_EQ(Nodes(*editor, 0)[4], std::make_pair(160, 40));
    EXPECT_FALSE(editor->SetNodeFromPercent(7, 50, 50));
}

TEST_F(CurveEditorTest, TheBlackPointEyedropperMovesEachChannelsFirstNode)
{
    auto editor = Editor();
    editor->SetPickMode(CURVE_PICK_BLACK);
    editor->SetEndsFromSample(COLOR_MODE_RGB, CColor(51, 0, 0, 0));
    // Red 51 is x = 51 x 160 / 255 = 32.
    EXPECT_EQ(Nodes(*editor, 1), (std::vector<std::pair<int, int>>{{32, 160}, {160, 0}}));
    for (int v = 0; v <= 51; ++v)
        EXPECT_EQ(Table(*editor, 1, v), 0) << v;
    EXPECT_EQ(Table(*editor, 1, 52), 1);
    EXPECT_EQ(Table(*editor, 1, 128), 96);
    EXPECT_EQ(Table(*editor, 1, 255), 255);
    EXPECT_TRUE(IsIdentity(*editor, 0)) << "the composite curve is left alone";
    EXPECT_EQ(Nodes(*editor, 0), DIAGONAL);

    // The white point of a grey document moves the last node of its one curve.
    auto grey = Editor(1, COLOR_MODE_GRAY, false);
    grey->SetPickMode(CURVE_PICK_WHITE);
    grey->SetEndsFromSample(COLOR_MODE_GRAY, CColor(204, 0, 0, 0));
    EXPECT_EQ(Nodes(*grey, 0), (std::vector<std::pair<int, int>>{{0, 160}, {128, 0}}));
    EXPECT_EQ(Table(*grey, 0, 204), 255);
    EXPECT_EQ(Table(*grey, 0, 102), 127);
}

TEST_F(CurveEditorTest, TheSampleMarkSitsOnTheCurveAtThePickedValue)
{
    auto editor = Editor();
    editor->SelectEntry(1);
    editor->ShowSampleMark(COLOR_MODE_RGB, CColor(51, 0, 0, 0), 1);
    ASSERT_TRUE(editor->IsSampleMarkShown());
    // (20 + 51 x 160 / 255 + 1, 45 + (255 - 51) x 160 / 255 + 1)
    EXPECT_EQ(editor->GetSampleMark(), CIntPoint(53, 174));
    EXPECT_STREQ(editor->GetInputReadout(), "20");
    EXPECT_STREQ(editor->GetOutputReadout(), "20");
    editor->ShowSampleMark(COLOR_MODE_RGB, CColor(51, 0, 0, 0), 0);
    EXPECT_FALSE(editor->IsSampleMarkShown());
    EXPECT_STREQ(editor->GetInputReadout(), "");
}

TEST_F(CurveEditorTest, AFileOfTwoCurvesReplacesTheFirstTwoEntriesOnly)
{
    auto editor = Editor();
    editor->SelectEntry(3);
    ASSERT_TRUE(editor->OnButtonDown(CIntPoint(100, 85)));
    const auto kept = Nodes(*editor, 3);
    editor->SelectEntry(0);
    const std::vector<std::pair<int, int>> bent = {{0, 160}, {80, 40}, {160, 0}};
    ASSERT_TRUE(ReadFrom(*editor, CurveFile(1, {bent, {{0, 120}, {160, 40}}})));
    EXPECT_EQ(Nodes(*editor, 0), bent);
    EXPECT_EQ(Table(*editor, 0, 128), 192);
    EXPECT_EQ(Nodes(*editor, 1), (std::vector<std::pair<int, int>>{{0, 120}, {160, 40}}));
    EXPECT_EQ(Table(*editor, 1, 0), 63) << "(160 - 120) x 255 / 160";
    EXPECT_EQ(Nodes(*editor, 2), DIAGONAL);
    EXPECT_EQ(Nodes(*editor, 3), kept);

    // A two-curve file of mode 2 leaves entries 2 and 3, which mode 2 cannot edit with two
    // nodes, at its starting curve; what the editor then writes it reads again.
    const std::string path = m_folder.File("mixed.crv");
    ASSERT_TRUE(ReadFrom(*editor, CurveFile(2, {FIVE, FIVE})));
    EXPECT_EQ(Nodes(*editor, 3), FIVE);
    EXPECT_EQ(Table(*editor, 3, 60), 63) << "its table from that curve";
    ASSERT_TRUE(WriteTo(*editor, path));
    ASSERT_TRUE(ReadFrom(*editor, kiln_test::ReadFileBytes(path)));

    // Four curves into a grey document: its one entry from the first record.
    auto grey = Editor(1, COLOR_MODE_GRAY, false);
    ASSERT_TRUE(ReadFrom(*grey, CurveFile(2, {FIVE, FIVE, FIVE, FIVE})));
    EXPECT_EQ(grey->GetMode(), CURVE_MODE_THREE_POINT);
    EXPECT_EQ(Nodes(*grey, 0), FIVE);
}

TEST_F(CurveEditorTest, CurvesWrittenInEveryModeReadBackToTheSameBytes)
{
    const std::vector<std::pair<int, int>> high = {{0, -200}, {160, -360}};
    for (const Bytes& bytes :
         {CurveFile(1, {DIAGONAL, {{0, 160}, {80, 40}, {160, 0}}, DIAGONAL, DIAGONAL}),
          CurveFile(2, {FIVE, FIVE, FIVE, FIVE}), CurveFile(3, {high, DIAGONAL, DIAGONAL, DIAGONAL}),
          CurveFile(5, {{{0, 160}, {40, 150}, {80, 80}, {120, 20}, {160, 0}}, FIVE, FIVE, FIVE})})
    {
        auto editor = Editor();
        ASSERT_TRUE(ReadFrom(*editor, bytes));
        const std::string path = m_folder.File("out.crv");
        ASSERT_TRUE(WriteTo(*editor, path));
        EXPECT_EQ(kiln_test::ReadFileBytes(path), bytes);
    }
    // A curve shifted above the graph maps everything to white.
    auto editor = Editor();
    ASSERT_TRUE(ReadFrom(*editor, CurveFile(3, {high, DIAGONAL, DIAGONAL, DIAGONAL})));
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(Table(*editor, 0, v), 255) << v;
}

TEST_F(CurveEditorTest, ADamagedFileChangesNothing)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    const Bytes good = CurveFile(1, {DIAGONAL, DIAGONAL});
    Bytes cut = good;
    cut.resize(good.size() - 2);
    Bytes noRecords = good;
    noRecords.resize(8);
    const std::vector<Case> cases = {
        {"empty", {}},
        {"mode only", Bytes(good.begin(), good.begin() + 4)},
        {"mode 0", CurveFile(0, {DIAGONAL})},
        {"mode 6", CurveFile(6, {FIVE})},
        {"mode -1", CurveFile(-1, {DIAGONAL})},
        {"no curves", CurveFile(1, std::vector<Curve>{})},
        {"negative count", kiln_test::WithInt32At(good, 4, -1)},
        {"34 curves", CurveFile(1, std::vector<Curve>(34, DIAGONAL))},
        {"huge count", [] {
             Bytes b = CurveFile(1, {DIAGONAL});
             b[4] = 0x7f;
             return b;
         }()},
        {"records missing", noRecords},
        {"cut inside a record", cut},
        {"one node", CurveFile(1, {Curve{{0, 160}}})},
        {"no nodes", CurveFile(1, {Curve{}})},
        {"huge node count", [] {
             Bytes b = CurveFile(1, {DIAGONAL});
             b[8] = 0x40;
             return b;
         }()},
        {"out of x order", CurveFile(1, {{{0, 160}, {100, 60}, {90, 50}, {160, 0}}})},
        {"two nodes at one x", CurveFile(1, {{{0, 160}, {80, 60}, {80, 50}, {160, 0}}})},
        {"x left of the graph", CurveFile(1, {{{-1, 160}, {160, 0}}})},
        {"x right of the graph", CurveFile(1, {{{0, 160}, {161, 0}}})},
        {"y below the graph in mode 1", CurveFile(1, {{{0, 161}, {160, 0}}})},
        {"y above the graph in mode 2", CurveFile(2, {{{0, 160}, {40, -1}, {80, 80}, {120, 40}, {160, 0}}})},
        {"y far off in mode 3", CurveFile(3, {{{0, 160 + CURVE_HEIGHT_SLACK + 1}, {160, 0}}})},
        {"mode 2 with two nodes", CurveFile(2, {DIAGONAL})},
        {"mode 5 with four nodes", CurveFile(5, {{{0, 160}, {40, 120}, {120, 40}, {160, 0}}})},
        {"second record bad", CurveFile(1, {DIAGONAL, Curve{{0, 160}}})},
    };
    for (const Case& c : cases)
    {
        auto editor = Editor();
        ASSERT_TRUE(editor->OnButtonDown(CIntPoint(100, 85)));
        const auto before = Nodes(*editor, 0);
        Bytes table0(editor->GetTables().GetTable(0), editor->GetTables().GetTable(0) + 256);
        EXPECT_FALSE(ReadFrom(*editor, c.bytes)) << c.what;
        EXPECT_EQ(editor->GetMode(), CURVE_MODE_FREE) << c.what;
        EXPECT_EQ(Nodes(*editor, 0), before) << c.what;
        EXPECT_EQ(Nodes(*editor, 1), DIAGONAL) << c.what;
        EXPECT_EQ(Bytes(editor->GetTables().GetTable(0), editor->GetTables().GetTable(0) + 256),
                  table0)
            << c.what;
    }
}
