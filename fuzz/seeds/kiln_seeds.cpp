// Writes kiln's readers' seed inputs with kiln's own writers.
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/kiln_engine.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/text_block.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_table.h"
#include "kiln/foundation/string_items.h"
#include "kiln/operations/filter_run_record.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tiled_image.h"

#include <win32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace {

void Check(int ok, const char* what)
{
    if (!ok)
    {
        std::fprintf(stderr, "cannot write seed: %s\n", what);
        std::exit(1);
    }
}

// Opens a seed file for writing, runs the writer, closes it.
void WriteSeed(const char* target, const char* file, const std::function<int(int)>& writer)
{
    std::string path = fuzz::SeedPath(target, file);
    int handle = NO_FILE;
    Check(FileOpen(&handle, path.c_str(), OPEN_CREATE), path.c_str());
    Check(writer(handle), path.c_str());
    FileClose(handle);
}

// A plane of few runs, so that its packed record stays small.
void PaintStripes(CTile* tile, int seed)
{
    Check(tile->Lock(), "lock");
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
            tile->SetPixel(x, y, static_cast<std::uint8_t>(y < 64 ? seed : (x < 32 ? 200 : 7)));
    tile->MarkDirty();
    tile->Unlock();
}

void TileSeeds()
{
    std::unique_ptr<CTile> solid(new CTile);
    solid->MakeSolid(77);
    WriteSeed("tile_stream", "seed-solid", [&](int f) { return solid->WriteStream(f, 1); });
    std::unique_ptr<CTile> stripes(new CTile);
    PaintStripes(stripes.get(), 3);
    WriteSeed("tile_stream", "seed-packed", [&](int f) { return stripes->WriteStream(f, 1); });
}

void ChannelSetSeeds()
{
    std::unique_ptr<CTileChannelSet> holes(new CTileChannelSet(3, COLOR_MODE_RGB));
    holes->SetChannelColor(2, CColor(7, 8, 9, 10));
    holes->SetChannelFlag(1, 66);
    WriteSeed("channel_set", "seed-rgb-holes", [&](int f) { return holes->Write(f); });

    std::unique_ptr<CTileChannelSet> hls(new CTileChannelSet(4, COLOR_MODE_HLS));
    hls->SetChannelColor(3, CColor(120, 128, 200, 0));
    WriteSeed("channel_set", "seed-hls-spot", [&](int f) { return hls->Write(f); });

    // Found: an RGB spot colour of 510 divided by zero when converted to HLS.
    std::unique_ptr<CTileChannelSet> wild(new CTileChannelSet(4, COLOR_MODE_RGB));
    wild->SetChannelColor(3, CColor(510, 0, 0, 0));
    WriteSeed("channel_set", "crash-rgb-510-to-hls", [&](int f) { return wild->Write(f); });

    std::unique_ptr<CTileChannelSet> gray(new CTileChannelSet(1, COLOR_MODE_GRAY));
    Check(gray->FillPlane(0, 44), "fill");
    WriteSeed("channel_set", "seed-gray-plane", [&](int f) { return gray->Write(f); });
}

void StateStackSeeds()
{
    std::unique_ptr<CTileStateStack> stack(new CTileStateStack(2, COLOR_MODE_GRAY, 4));
    stack->SetCurrentStamp(33);
    WriteSeed("state_stack", "seed-holes", [&](int f) { return stack->Write(f); });
    std::unique_ptr<CTileStateStack> pushed(new CTileStateStack(3, COLOR_MODE_CMYK16, 3));
    Check(pushed->PushShared(), "push");
    pushed->SetCurrentStamp(5);
    WriteSeed("state_stack", "seed-pushed", [&](int f) { return pushed->Write(f); });
}

// The stream after the four bytes that give the level's shape to the target.
void TiledImageSeeds()
{
    struct Shape
    {
        const char* name;
        int width, height, planes, mode;
    } shapes[] = {{"seed-gray-2x1", 200, 100, 1, COLOR_MODE_GRAY},
                  {"seed-rgb-1x1", 60, 60, 3, COLOR_MODE_RGB}};
    for (const Shape& s : shapes)
    {
        std::unique_ptr<CTiledImage> level(
            new CTiledImage(s.width, s.height, s.planes, s.mode, CColor(), 2));
        Check(level->IsValid(), "level");
        // The target maps byte b to 1 + b * 384 / 256 pixels.
        auto code = [](int pixels) { return static_cast<std::uint8_t>(((pixels - 1) * 256 + 383) / 384); };
        std::uint8_t shape[4] = {code(s.width), code(s.height),
                                 static_cast<std::uint8_t>(s.planes - 1),
                                 static_cast<std::uint8_t>(s.mode)};
        int cancelled = 0;
        WriteSeed("tiled_image_stream", s.name,
                  [&](int f) { return FileWrite(f, shape, 4) && level->WriteTiles(f, &cancelled); });
    }
}

void WriteText(const char* target, const char* file, const std::string& text)
{
    std::ofstream out(fuzz::SeedPath(target, file), std::ios::binary | std::ios::trunc);
    out << text;
    Check(static_cast<bool>(out), file);
}

void JournalSeeds()
{
    // The history of a small object as the document keeps it; the replay target reads the
    // same stream after one byte that picks the object's colour mode.
    std::unique_ptr<CObjectLayer> object(new CObjectLayer(200, 150, COLOR_MODE_RGB, CColor(), 3, 2, 0));
    Check(object->IsValid(), "object");
    Check(object->RecordCheckpoint(0), "checkpoint");
    Check(object->RecordInts(OP_SET_CHANNEL_FLAG, 0, 7), "flag");
    Check(object->RecordFillMask(128), "fill mask");
    Check(object->RecordCheckpoint(0), "checkpoint");
    Check(object->RecordInts(OP_CHANNEL_INVERT, 1), "invert");
    Check(object->RecordChannelColor(3, CColor(10, 20, 30, 0)) || true, "colour");
    Check(object->RecordInts(OP_INVERT_MASK), "invert mask");
    COperationJournal* journal = object->GetJournal();
    WriteSeed("journal", "seed-object-history", [&](int f) { return journal->WriteStream(f); });
    WriteSeed("journal_replay", "seed-rgb-history", [&](int f) {
        std::uint8_t mode = COLOR_MODE_RGB;
        return FileWrite(f, &mode, 1) && journal->WriteStream(f);
    });
    COperationJournal empty;
    WriteSeed("journal", "seed-empty", [&](int f) { return empty.WriteStream(f); });

    std::unique_ptr<CObjectLayer> gray(new CObjectLayer(200, 150, COLOR_MODE_GRAY, CColor(), 1, 2, 0));
    Check(gray->IsValid(), "object");
    Check(gray->RecordCheckpoint(0), "checkpoint");
    Check(gray->RecordInts(OP_CHANNEL_FILL, 0, 99), "fill");
    Check(gray->RecordCheckpoint(0), "checkpoint");
    Check(gray->RecordInts(OP_REMOVE_MASK), "remove mask");
    WriteSeed("journal_replay", "seed-gray-history", [&](int f) {
        std::uint8_t mode = COLOR_MODE_GRAY;
        return FileWrite(f, &mode, 1) && gray->GetJournal()->WriteStream(f);
    });
}

void LookupTableSeeds()
{
    CLookupTableStore store;
    std::uint8_t table[LOOKUP_TABLE_BYTES];
    for (int t = 0; t < 3; ++t)
    {
        for (int i = 0; i < LOOKUP_TABLE_BYTES; ++i)
            table[i] = static_cast<std::uint8_t>(t == 0 ? 255 - i : (i * (t + 1)) & 255);
        std::int16_t index = 0;
        Check(store.InternTable(table, &index), "intern");
    }
    WriteSeed("lookup_table_store", "seed-three-tables", [&](int f) { return store.WriteStream(f); });
    CLookupTableStore empty;
    WriteSeed("lookup_table_store", "seed-empty", [&](int f) { return empty.WriteStream(f); });
}

void FilterRunSeeds()
{
    CFilterRunRecord record;
    record.SetFirstColor(CColor(255, 128, 0, 0));
    record.SetSecondColor(CColor(0, 0, 0, 255));
    WriteSeed("filter_run_record", "seed-two-colours", [&](int f) { return record.WriteStream(f); });
}

void ColorFileSeeds()
{
    // As the resource generators make the shipped files.
    BuildDefaultCmyToRgbTables();
    Check(WriteKcbCmyFile(fuzz::SeedPath("kcb", "seed-KilnCMY.kcb").c_str()), "kcb");
    Check(BuildRgbToCmyTables(), "inversion");
    Check(WriteKcbRgbFile(fuzz::SeedPath("kcb", "seed-KilnRGB.kcb").c_str()), "kcb");
    CInkFileRecord inks;
    InkSetToRecord(GetDefaultInkSet(), DEFAULT_GAMMA_SLIDER_WIDTH, &inks);
    Check(WriteInkSetFile(fuzz::SeedPath("ink_set", "seed-Default.inks").c_str(), inks), "inks");
    InkSetToRecord(GetDefaultInkSet(), 1, &inks);
    Check(WriteInkSetFile(fuzz::SeedPath("ink_set", "seed-narrow.ink").c_str(), inks), "inks");

    WriteText("color_book", "seed-full.acf",
              "ACF 1.0\nKiln Seed Colors\nLibraryVersion: 1.0\nCopyright: (c) Kiln\n"
              "AboutMessage: First line.\nSecond line.\nNames: Full\nRows: 3\nEntries: 4\n"
              "Prefix: K\nSuffix: CV\nModels: CMYK RGB\nData:\n"
              "0.5 0 0 0 0.5 0.8 0.9 Cyan 50\n0 1 0 0 0.9 0 0.5 Magenta\n"
              "0 0 1 0.25 1 1 0 Yellow Quarter Black\n1 1 1 1 0 0 0 Registration\n");
    // Found: a second AboutMessage block appended past the message buffer.
    std::string about = "ACF 1.0\nAbout\nPrefix: P\n";
    for (int block = 0; block < 3; ++block)
    {
        about += "AboutMessage: \n";
        for (int i = 0; i < 4; ++i)
            about += std::string(90, static_cast<char>('a' + block)) + "\n";
        about += "Names: x\n";
    }
    about += "Entries: 1\nData:\n0 0 0 0 One\n";
    WriteText("color_book", "crash-about-blocks.acf", about);
    WriteText("color_book", "seed-rgb-first.acf",
              "ACF 1.0\r\nRGB First\r\nModels: RGB CMYK\r\nEntries: 2\r\nRows: 1\r\n"
              "Data:\r\n1 0 0 0 1 0 0 Red\r\n0 0 1 0 0 1 1 Cyan\r\n");

    CColorTable table;
    table.SetCube666();
    table.SetVoidIndex(3);
    table.SetMatteIndex(NO_MATTE_INDEX);
    WriteSeed("color_table", "seed-cube", [&](int f) { return table.Write(f); });
    table.SetGrayRamp();
    table.SetMatteIndex(255);
    WriteSeed("color_table", "seed-gray", [&](int f) { return table.Write(f); });
}

void ListSeeds()
{
    CPointerList strings;
    for (const char* text : {"Texture 1", "", "Paper grain \xC3\xA9"})
        Check(strings.Append(new CStringItem(text)), "string");
    WriteSeed("string_list", "seed-three", [&](int f) { return strings.WriteStringItemList(f); });
    strings.RemoveAll(true);

    CPointerList colors;
    Check(colors.Append(new CNamedColor("Sky", CColor(10, 20, 250, 0))), "colour");
    Check(colors.Append(new CNamedColor(nullptr, CColor(1, 2, 3, 4))), "colour");
    WriteSeed("named_color_list", "seed-two", [&](int f) { return colors.WriteNamedColorList(f); });
    colors.RemoveAll(true);
}

void SettingsSeeds()
{
    // The settings writers fill the store in the scratch folder's Windows folder.
    RegisterKilnStrings();
    fuzz::ScratchFolder();
    WriteSettingInt(IDS_KEY_BLACK_START, 20);
    WriteSettingDouble(IDS_KEY_BLACK_GAMMA, 2.0);
    WriteSettingBool(IDS_KEY_USE_GAMMA, 1);
    WriteSettingDouble(IDS_KEY_RED_GAMMA, 1.4);
    WriteSettingInt(IDS_KEY_SELECTION_COLOR_MODEL, 1);
    WriteSettingColor(IDS_KEY_BLACK_LIMIT, CColor(255, 0, 128, 7));
    WriteSettingLong(IDS_KEY_GRAY_PRIMARY, -5);
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, sizeof folder);
    char name[256];
    LoadResString(IDS_SETTINGS_FILE, name, sizeof name);
    std::filesystem::copy_file(std::string(folder) + "/" + name,
                               fuzz::SeedPath("settings", "seed-Kiln.ini"),
                               std::filesystem::copy_options::overwrite_existing);
}

void DocumentPartSeeds()
{
    CTextLines* lines = new CTextLines;
    Check(lines->SplitLines("Kiln\rLetterhead line two\r"), "lines");
    std::unique_ptr<CTextBlock> block(
        new CTextBlock(lines, "Liberation Sans", 1, 240, 2, COLOR_MODE_RGB, CColor(200, 10, 0, 0), 8));
    WriteSeed("text_block", "seed-two-lines", [&](int f) { return block->Write(f); });

    CPointerList polygons;
    CPolygon* triangle = new CPolygon;
    Check(triangle->AddPoint(CIntPoint(0, 0)) && triangle->AddPoint(CIntPoint(100, 0)) &&
              triangle->AddPoint(CIntPoint(50, 80)),
          "polygon");
    Check(polygons.Append(triangle), "append");
    Check(polygons.Append(new CPolygon), "append");
    WriteSeed("polygon_list", "seed-triangle-and-empty",
              [&](int f) { return polygons.WritePolygonList(f); });
    polygons.RemoveAll(true);
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    fuzz::StartTileEngine();
    TileSeeds();
    ChannelSetSeeds();
    StateStackSeeds();
    TiledImageSeeds();
    fuzz::StartOperationEngine();
    JournalSeeds();
    LookupTableSeeds();
    FilterRunSeeds();
    ColorFileSeeds();
    ListSeeds();
    SettingsSeeds();
    DocumentPartSeeds();
    return 0;
}
