// PXD documents: the fixed bytes, round trips of objects, paths, text and colour tables, the
// version rules and damaged files.
#include "kiln/testing/composition_fixture.h"

#include "kiln/color/color_table.h"
#include "kiln/document/anchor_point.h"
#include "kiln/document/document_output.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/pxd_file.h"
#include "kiln/document/text_block.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/string_items.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/testing/files.h"
#include "kiln/tiles/channel_set.h"

#include <win32.h>
#include <win32_harness.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::int32_t IntAt(const Bytes& b, std::size_t at)
{
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

void PutInt(Bytes& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * i)) & 255);
}

std::string NameOf(const CObjectLayer* object)
{
    char name[OBJECT_NAME_CHARS + 1];
    object->GetName(name);
    return name;
}

class PxdFileTest : public CCompositionFixture
{
protected:
    std::string PathOf(const char* name) const { return m_scratch.File(name); }

    // A 300 x 200 RGB document: two objects with known pixels, one named, one hidden and
    // half opaque, and a named path.
    CompositionPtr MakeDocument()
    {
        CompositionPtr c = MakeComposition(300, 200);
        CObjectLayer* a = NewObject(150, 130);
        PaintLevel(a->GetLevel0(), 0, [](int x, int y) { return x + 3 * y; });
        PaintLevel(a->GetLevel0(), 1, [](int x, int) { return x; });
        PaintLevel(a->GetLevel0(), 2, [](int, int y) { return 255 - y; });
        EXPECT_TRUE(a->SetName("Background"));
        EXPECT_TRUE(c->AddObject(a, CIntPoint(10, 20)));
        CObjectLayer* b = NewObject(40, 30);
        PaintLevel(b->GetLevel0(), 0, [](int x, int y) { return x * y; });
        b->SetVisible(0);
        b->SetOpacity(128);
        b->SetBlendMode(3);
        b->SetSelected(1);
        EXPECT_TRUE(c->AddObject(b, CIntPoint(-5, 170)));
        auto* path = new CPathCollection;
        EXPECT_TRUE(path->SetName("Outline"));
        EXPECT_TRUE(path->AddAnchorToLastPath(CRealPoint(12, 40)));
        EXPECT_TRUE(path->AddAnchorToLastPath(CRealPoint(200, 40)));
        EXPECT_TRUE(path->AddAnchorToLastPath(CRealPoint(200, 151)));
        EXPECT_TRUE(c->PutPath(0, path, 1));
        c->SetClippingPathIndex(0);
        return c;
    }

    // The pixels of every channel of every object are the same.
    static void ExpectSameObjects(const CComposition& a, const CComposition& b)
    {
        ASSERT_EQ(a.GetObjectCount(), b.GetObjectCount());
        for (int i = 0; i < a.GetObjectCount(); ++i)
        {
            CObjectLayer* p = a.GetObject(i);
            CObjectLayer* q = b.GetObject(i);
            EXPECT_EQ(p->GetSize(), q->GetSize());
            EXPECT_EQ(p->GetPositionAtLevel(0), q->GetPositionAtLevel(0));
            EXPECT_EQ(NameOf(p), NameOf(q));
            EXPECT_EQ(p->IsVisible(), q->IsVisible());
            EXPECT_EQ(p->IsSelected(), q->IsSelected());
            EXPECT_EQ(p->GetOpacity(), q->GetOpacity());
            EXPECT_EQ(p->GetBlendMode(), q->GetBlendMode());
            EXPECT_EQ(p->GetChannelCount(), q->GetChannelCount());
            for (int ch = 0; ch < p->GetChannelCount(); ++ch)
                for (int y = 0; y < p->GetSize().y; y += 7)
                    for (int x = 0; x < p->GetSize().x; x += 5)
                        ASSERT_EQ(LevelPixel(p->GetLevel0(), x, y, ch),
                                  LevelPixel(q->GetLevel0(), x, y, ch))
                            << "object " << i << " channel " << ch << " at " << x << "," << y;
        }
    }

    CompositionPtr Read(const std::string& path, int* cancelled = nullptr)
    {
        int stop = 0;
        CompositionPtr c(ReadPxdFile(path.c_str(), &stop));
        if (cancelled)
            *cancelled = stop;
        return c;
    }
};

TEST_F(PxdFileTest, HeaderBytesOfADirectDocumentAreFixed)
{
    CompositionPtr c = MakeComposition(300, 200);
    std::string path = PathOf("empty.pxd");
    int cancelled = 0;
    ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    Bytes b = ReadBytes(path);
    const Bytes expected = {
        'K', 'i', 'l', 'n', ' ', 'F', 'O', 'R', 'M', 'A', 'T', 0x1A, // signature
        200, 0, 0, 0,                                                 // version
        44, 1, 0, 0, 200, 0, 0, 0,                                    // 300 x 200
        1, 0, 0, 0,                                                   // inches
        0, 0x2C, 1, 0,                                                // 300.0 as 24.8
        0, 0, 0, 0,                                                   // pixels per inch
        0, 0, 0, 0,                                                   // RGB
        0, 0, 0, 0, 0, 0, 0, 0,                                       // Direct, no table
        0, 0, 0, 0,                                                   // empty source record
        0, 0, 0, 0, 0, 0, 0, 0,                                       // progress, objects
        0, 0, 0, 0,                                                   // no paths
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};              // no current, no clip
    EXPECT_EQ(b, expected);
}

TEST_F(PxdFileTest, ReopeningAPxdDocumentReadsItAgainAndAStopGivesNothing)
{
    CompositionPtr c = MakeDocument();
    std::string path = PathOf("reopen.pxd");
    int cancelled = 0;
    ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    CompositionPtr back(ReopenDocumentFile(path.c_str(), FILE_FORMAT_PXD, &cancelled));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetObjectCount(), c->GetObjectCount());
    EXPECT_EQ(ReopenDocumentFile(path.c_str(), FILE_FORMAT_LRG, &cancelled), nullptr);
    kiln_test::TestServices().m_progress.m_stopFromPoll = 1;
    EXPECT_EQ(ReopenDocumentFile(path.c_str(), FILE_FORMAT_PXD, &cancelled), nullptr);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(PxdFileTest, ObjectsPathsAndAttributesReadBackEqual)
{
    CompositionPtr c = MakeDocument();
    std::string path = PathOf("doc.pxd");
    int cancelled = 0;
    ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    EXPECT_FALSE(cancelled);
    CompositionPtr back = Read(path, &cancelled);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(back->GetCompositeImage()->GetSize(), CIntPoint(300, 200));
    EXPECT_EQ(back->GetResolution(), 300.0);
    EXPECT_EQ(back->GetDocumentUnit(), 1);
    ExpectSameObjects(*c, *back);
    ASSERT_EQ(back->GetPathList()->GetCount(), 1);
    EXPECT_TRUE(back->GetPathList()->GetAt(0)->Equals(*c->GetPathList()->GetAt(0)));
    EXPECT_STREQ(back->GetPathList()->GetAt(0)->GetName(), "Outline");
    EXPECT_EQ(back->GetClippingPathIndex(), 0);
    EXPECT_EQ(back->GetCurrentPathIndex(), 0);
    // The bytes written again are the same bytes.
    std::string again = PathOf("again.pxd");
    ASSERT_TRUE(WritePxdFile(back.get(), again.c_str(), &cancelled));
    EXPECT_EQ(ReadBytes(path), ReadBytes(again));
}

TEST_F(PxdFileTest, AnUnnamedObjectWritesNoNameAndIsNamedWhenAdded)
{
    CompositionPtr c = MakeComposition(100, 100);
    CObjectLayer* object = NewObject(20, 20);
    ASSERT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
    ASSERT_TRUE(object->SetName(nullptr));
    std::string path = PathOf("unnamed.pxd");
    int cancelled = 0;
    ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    Bytes b = ReadBytes(path);
    // Object record after the 48-byte header, the empty record, progress, count, paths and the
    // two path indexes: position 8, then 23 fields; the name length follows the blend mode.
    const std::size_t record = 48 + 4 + 8 + 4 + 8 + 8;
    const std::size_t nameLength = record + 4 + 8 + 4 + 8 + 4 + 4 + 4 + 4 + 16 + 4 + 4 + 4 +
                                   4 + 4 + 4 + 1 + 4;
    EXPECT_EQ(IntAt(b, nameLength), 0);
    EXPECT_EQ(IntAt(b, nameLength + 4), 0); // fill source follows at once
    CompositionPtr back = Read(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(NameOf(back->GetObject(0)), "Object 1");
}

TEST_F(PxdFileTest, IndexedDocumentKeepsItsColourTableAtOffset48)
{
    auto* table = new CColorTable;
    for (int i = 0; i < 256; ++i)
    {
        std::uint8_t* e = table->GetEntry(i);
        e[0] = static_cast<std::uint8_t>(i);
        e[1] = static_cast<std::uint8_t>(255 - i);
        e[2] = static_cast<std::uint8_t>(i * 7);
    }
    table->SetVoidIndex(3);
    table->SetMatteIndex(9);
    CompositionPtr c(new CComposition(64, 64, 0, 72.0, 0, COLOR_MODE_INDEXED,
                                      MakeZeroColor(COLOR_MODE_INDEXED), 0, table));
    ASSERT_NE(c->GetCompositeImage(), nullptr);
    std::string path = PathOf("indexed.pxd");
    int cancelled = 0;
    ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    Bytes b = ReadBytes(path);
    EXPECT_EQ(IntAt(b, 44), 1);
    EXPECT_EQ(IntAt(b, 48), 3);
    EXPECT_EQ(IntAt(b, 52), 9);
    EXPECT_EQ(b[56 + 3 * 10 + 2], 70);
    EXPECT_EQ(IntAt(b, 48 + 776), 0); // the source record follows the table
    CompositionPtr back = Read(path);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetColorTable(), nullptr);
    EXPECT_EQ(back->GetMatteIndex(), 9);
    EXPECT_EQ(back->GetColorTable()->GetEntry(200)[1], 55);
}

TEST_F(PxdFileTest, VersionRules)
{
    struct Case
    {
        int version;
        int kiln;
        bool reads;
        const char* message;
    };
    // Named with the reason; a version that is not known is not a file this Kiln reads.
    const char* const cannotRead =
        "Cannot open 'v.pxd'.\nThe file is not in a format Kiln can read or write.";
    const char* const mac = "Cannot open 'v.pxd'.\nCannot read Kiln mode MAC files on a PC";
    const Case cases[] = {
        {200, 0, true, ""},     {100, 0, true, ""},         {300, 0, false, cannotRead},
        {100, 1, false, mac},   {300, 1, false, cannotRead}, {200, 1, true, ""},
    };
    std::string path = PathOf("v.pxd");
    for (const Case& k : cases)
    {
        CompositionPtr c = MakeComposition(50, 40, COLOR_MODE_RGB, k.kiln);
        int cancelled = 0;
        ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
        Bytes b = ReadBytes(path);
        PutInt(b, 12, k.version);
        WriteBytes(path, b);
        w32::HarnessReset();
        CompositionPtr back = Read(path);
        EXPECT_EQ(back != nullptr, k.reads) << k.version << " kiln " << k.kiln;
        const auto& log = w32::HarnessMessageBoxLog();
        EXPECT_EQ(log.empty() ? std::string() : log.back().m_text, k.message)
            << k.version << " kiln " << k.kiln;
    }
}

TEST_F(PxdFileTest, EveryTruncationAndEveryDamagedWordIsRefusedWithoutACrash)
{
    CompositionPtr c = MakeDocument();
    std::string path = PathOf("whole.pxd");
    int cancelled = 0;
    ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    const Bytes whole = ReadBytes(path);
    std::string damaged = PathOf("damaged.pxd");
    // Cut short anywhere: nothing comes back.
    for (std::size_t n = 0; n < whole.size(); n += (n < 400 ? 1 : 97))
    {
        WriteBytes(damaged, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
        EXPECT_EQ(Read(damaged), nullptr) << "cut at " << n;
    }
    // Hostile lengths and counts in every word of the header, record, paths and attributes.
    const std::int32_t hostile[] = {-1, 65536, 0x7FFFFFFF, 1 << 20};
    for (std::size_t at = 12; at + 4 <= 400; at += 4)
        for (std::int32_t v : hostile)
        {
            Bytes b = whole;
            PutInt(b, at, v);
            WriteBytes(damaged, b);
            int stop = 0;
            CComposition* back = ReadPxdFile(damaged.c_str(), &stop);
            delete back;
        }
}

// The descriptors this process has open, to see that a failed read leaves none behind.
int OpenDescriptors()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// Damaged copies of a document, cut short or patched at every group of fields: each read gives
// nothing, one message that names the file and says why, and leaves no file open.
TEST_F(PxdFileTest, ADamagedDocumentIsRefusedWithOneMessageThatNamesIt)
{
    CompositionPtr c = MakeComposition(300, 200);
    CObjectLayer* object = NewObject(150, 130);
    PaintLevel(object->GetLevel0(), 0, [](int x, int y) { return x + 3 * y; });
    ASSERT_TRUE(c->AddObject(object, CIntPoint(10, 20)));
    const std::string path = PathOf("whole.pxd");
    int cancelled = 0;
    ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    const Bytes whole = kiln_test::ReadFileBytes(path);
    // The layout the patches below rely on: a header of 48 bytes, an empty source record, one
    // object, no paths, then the object at (10, 20) with its head.
    ASSERT_EQ(kiln_test::Int32At(whole, 16), 300);
    ASSERT_EQ(kiln_test::Int32At(whole, 48), 0);
    ASSERT_EQ(kiln_test::Int32At(whole, 56), 1);
    ASSERT_EQ(kiln_test::Int32At(whole, 60), 0);
    ASSERT_EQ(kiln_test::Int32At(whole, 72), 10);
    ASSERT_EQ(kiln_test::Int32At(whole, 84), 150);
    ASSERT_EQ(kiln_test::Int32At(whole, 104), 3);

    const std::string notKiln =
        "Cannot open 'damaged.pxd'.\nThe file is not in a format Kiln can read or write.";
    const std::string damagedFile =
        "Cannot open 'damaged.pxd'.\nThe file is damaged and cannot be read.";
    struct Case
    {
        const char* name;
        std::size_t keep; // the bytes kept (ALL: every one)
        std::size_t at;   // where a word is patched, or 0
        std::int32_t word;
        const std::string& message;
    };
    const std::size_t n = whole.size();
    const std::size_t ALL = n;
    const Case cases[] = {
        {"empty", 0, 0, 0, notKiln},
        {"cut in the signature", 6, 0, 0, notKiln},
        {"wrong signature", ALL, 4, 0x21212121, notKiln},
        {"cut after the signature", 12, 0, 0, damagedFile},
        {"cut in the header", 30, 0, 0, damagedFile},
        {"cut before the source record", 48, 0, 0, damagedFile},
        {"cut before the object count", 56, 0, 0, damagedFile},
        {"cut before the paths", 60, 0, 0, damagedFile},
        {"cut before the objects", 72, 0, 0, damagedFile},
        {"cut in the object's head", 96, 0, 0, damagedFile},
        {"cut in the tiles", n / 2, 0, 0, damagedFile},
        {"last byte missing", n - 1, 0, 0, damagedFile},
        {"unknown version", ALL, 12, 300, notKiln},
        {"no width", ALL, 16, 0, damagedFile},
        {"negative height", ALL, 20, -1, damagedFile},
        {"unknown unit", ALL, 24, 9, damagedFile},
        {"unknown resolution unit", ALL, 32, 5, damagedFile},
        {"unknown colour mode", ALL, 36, 77, damagedFile},
        {"a colour table in an RGB document", ALL, 44, 1, damagedFile},
        {"a source count past the file", ALL, 48, 0x7FFFFFFF, damagedFile},
        {"an object count past the file", ALL, 56, 1 << 20, damagedFile},
        {"a negative path count", ALL, 60, -1, damagedFile},
        {"an object without width", ALL, 84, 0, damagedFile},
        {"an unknown object colour mode", ALL, 92, 77, damagedFile},
        {"too many channels", ALL, 104, 99, damagedFile},
        {"no undo depth", ALL, 108, 0, damagedFile},
    };
    const std::string damaged = PathOf("damaged.pxd");
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        Bytes b = kiln_test::Prefix(whole, k.keep);
        if (k.at)
            kiln_test::PutInt32At(b, k.at, k.word);
        ASSERT_TRUE(kiln_test::WriteFileBytes(damaged, b));
        w32::HarnessReset();
        const int descriptors = OpenDescriptors();
        int stop = 0;
        CompositionPtr back(ReadPxdFile(damaged.c_str(), &stop));
        EXPECT_EQ(back, nullptr);
        EXPECT_EQ(stop, 0);
        EXPECT_EQ(OpenDescriptors(), descriptors);
        const auto& log = w32::HarnessMessageBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].m_text, k.message);
    }

    w32::HarnessReset();
    EXPECT_EQ(Read(PathOf("missing.pxd")), nullptr);
    const auto& log = w32::HarnessMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].m_text, std::string("Cannot open 'missing.pxd'.\n") + std::strerror(ENOENT));
}

TEST_F(PxdFileTest, UndoAndRedoCountsAreHeldToTheDepth)
{
    CompositionPtr c = MakeComposition(40, 40);
    ASSERT_TRUE(c->AddObject(NewObject(10, 10), CIntPoint(0, 0)));
    std::string path = PathOf("counts.pxd");
    int cancelled = 0;
    ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    Bytes b = ReadBytes(path);
    const std::size_t record = 48 + 4 + 8 + 4 + 8 + 8;
    // Name "Object 1" (8 bytes) after its length; then fill, stroke target, redo, undo.
    const std::size_t nameLength = record + 4 + 8 + 4 + 8 + 4 + 4 + 4 + 4 + 16 + 4 + 4 + 4 +
                                   4 + 4 + 4 + 1 + 4;
    ASSERT_EQ(IntAt(b, nameLength), 8);
    const std::size_t redo = nameLength + 4 + 8 + 4 + 4;
    PutInt(b, redo, 1000);
    PutInt(b, redo + 4, 1000);
    WriteBytes(path, b);
    CompositionPtr back = Read(path);
    ASSERT_NE(back, nullptr);
    CObjectLayer* object = back->GetObject(0);
    EXPECT_LE(object->GetRedoCount() + object->GetUndoCount(), object->GetUndoDepth() - 1);
    EXPECT_GE(object->GetUndoCount(), 0);
}

TEST_F(PxdFileTest, AStoppedSaveLeavesNoFileAndAStoppedReadSaysSo)
{
    CompositionPtr c = MakeDocument();
    std::string path = PathOf("stopped.pxd");
    kiln_test::TestServices().m_progress.m_stopFromPoll = 1;
    int cancelled = 0;
    EXPECT_FALSE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(FileExists(path.c_str()));
    kiln_test::TestServices().m_progress.m_stopFromPoll = 0;
    ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    kiln_test::TestServices().m_progress.m_stopFromPoll = 1;
    kiln_test::TestServices().m_progress.m_polls = 0;
    CompositionPtr back = Read(path, &cancelled);
    EXPECT_TRUE(cancelled);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetObjectCount(), 1);
}

TEST_F(PxdFileTest, KilnObjectsWithoutSourcesKeepTheirHistoryAndOutlines)
{
    CompositionPtr c = MakeComposition(256, 256, COLOR_MODE_RGB, 1);
    CObjectLayer* object = NewObject(200, 150, COLOR_MODE_RGB, 1);
    ASSERT_TRUE(c->AddObject(object, CIntPoint(3, 4)));
    ASSERT_TRUE(object->RecordCheckpoint(0));
    ASSERT_TRUE(object->RecordFillMask(200));
    ASSERT_TRUE(object->RecordCheckpoint(0));
    ASSERT_TRUE(object->RecordInvertMask());
    auto* name = new CStringItem("Canvas");
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(object->GetTextureNames()->Append(name));
    std::string path = PathOf("kiln.pxd");
    int cancelled = 0;
    ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    CompositionPtr back = Read(path);
    ASSERT_NE(back, nullptr);
    CObjectLayer* read = back->GetObject(0);
    ASSERT_TRUE(read->IsKilnMode());
    EXPECT_EQ(read->GetJournal()->GetCount(), object->GetJournal()->GetCount());
    EXPECT_EQ(read->GetUndoCount(), object->GetUndoCount());
    EXPECT_EQ(read->GetTextureNames()->GetCount(), 1);
    ASSERT_TRUE(UpdateLevelTiles(read, 2));
    ASSERT_TRUE(UpdateLevelTiles(object, 2));
    EXPECT_EQ(LevelPixel(read->GetLevel(2), 5, 5, -1), LevelPixel(object->GetLevel(2), 5, 5, -1));
    std::string again = PathOf("kiln2.pxd");
    ASSERT_TRUE(WritePxdFile(back.get(), again.c_str(), &cancelled));
    EXPECT_EQ(ReadBytes(path), ReadBytes(again));
}

TEST_F(PxdFileTest, ATransformedObjectIsStoredUntransformedAndTransformedAgainOnReading)
{
    CompositionPtr c = MakeComposition(512, 512, COLOR_MODE_RGB, 1);
    CObjectLayer* object = NewObject(120, 80, COLOR_MODE_RGB, 1);
    object->SetFillSource(1);
    ASSERT_TRUE(object->RecordCheckpoint(0));
    ASSERT_TRUE(object->RecordInts(OP_INVERT));
    ASSERT_TRUE(c->AddObject(object, CIntPoint(7, 9)));
    CMatrix2x2 m(1.5, 0.25, 0.0, 2.0);
    int cancelled = 0;
    ASSERT_TRUE(object->TransformObjectLevels(m, 1, &cancelled));
    const CIntPoint transformed = object->GetSize();
    std::string path = PathOf("transformed.pxd");
    ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    Bytes b = ReadBytes(path);
    // The object record's size field follows the Kiln flag, after the position.
    const std::size_t record = 48 + 4 + 8 + 4 + 8 + 8;
    EXPECT_EQ(IntAt(b, record + 4), 120);
    EXPECT_EQ(IntAt(b, record + 8), 80);
    CompositionPtr back = Read(path);
    ASSERT_NE(back, nullptr);
    CObjectLayer* read = back->GetObject(0);
    EXPECT_EQ(read->GetSize(), transformed);
    ASSERT_NE(read->GetUntransformedCopy(), nullptr);
    EXPECT_EQ(read->GetUntransformedCopy()->GetSize(), CIntPoint(120, 80));
    EXPECT_TRUE(CMatrix2x2::Equals(read->GetTransform(), m));
    EXPECT_FALSE(read->IsModified());
    EXPECT_EQ(read->GetJournal()->GetCount(), object->GetJournal()->GetCount());
    ASSERT_TRUE(UpdateLevelTiles(read, 0));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    for (CIntPoint p : {CIntPoint(60, 60), CIntPoint(100, 40), CIntPoint(2, 150)})
        EXPECT_EQ(LevelPixel(read->GetLevel0(), p.x, p.y, 1),
                  LevelPixel(object->GetLevel0(), p.x, p.y, 1))
            << p.x << "," << p.y;
}

// Source files as the file formats would open them: a Kiln-mode object of the asked depth.
class CTestSourceFiles final : public IPxdSourceFiles
{
public:
    int RelinkPxdSources(CPxdRecord* record, const char*) override
    {
        m_relinkedEntries = record->GetCount();
        return m_relink;
    }
    CObjectLayer* OpenImageFileAsObject(const char* path, int formatId, int undoDepth, int,
                                        int kilnMode) override
    {
        m_opened.push_back(std::string(path) + "#" + std::to_string(formatId));
        auto* object = new CObjectLayer(64, 64, COLOR_MODE_RGB, CColor(0, 0, 0, 0), 3, undoDepth,
                                        kilnMode);
        object->SetSourceFile(path, formatId, 0, 0);
        return object;
    }
    int m_relink = 1;
    int m_relinkedEntries = -1;
    std::vector<std::string> m_opened;
};

TEST_F(PxdFileTest, KilnObjectsShareOneSourceEntryPerExactPath)
{
    CompositionPtr c = MakeComposition(256, 256, COLOR_MODE_RGB, 1);
    const char* paths[] = {"/images/Sky.lrg", "/images/Sky.lrg", "/images/sky.lrg"};
    for (const char* source : paths)
    {
        CObjectLayer* object = NewObject(64, 64, COLOR_MODE_RGB, 1);
        ASSERT_TRUE(object->SetSourceFile(source, FILE_FORMAT_LRG, 0, 0));
        ASSERT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
    }
    std::string path = PathOf("sources.pxd");
    int cancelled = 0;
    ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
    EXPECT_EQ(c->GetObject(0)->GetPxdIndex(), 1);
    EXPECT_EQ(c->GetObject(1)->GetPxdIndex(), 1);
    EXPECT_EQ(c->GetObject(2)->GetPxdIndex(), 2);
    Bytes b = ReadBytes(path);
    EXPECT_EQ(IntAt(b, 48), 2);
    const std::string tail = "/images/Sky.lrg";
    const std::string names = tail + '\0' + "/images/sky.lrg" + '\0';
    ASSERT_GE(b.size(), names.size());
    EXPECT_EQ(std::string(b.end() - static_cast<long>(names.size()), b.end()), names);

    CTestSourceFiles sources;
    g_pxdSourceFilesService.Install(&sources);
    CompositionPtr back = Read(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(sources.m_relinkedEntries, 2);
    const std::vector<std::string> opened = {"/images/Sky.lrg#4", "/images/Sky.lrg#4",
                                             "/images/sky.lrg#4"};
    EXPECT_EQ(sources.m_opened, opened);
    sources.m_relink = 0;
    EXPECT_EQ(Read(path), nullptr) << "a refused relink fails the read";
    g_pxdSourceFilesService.Install(&m_sourceFiles);
}

// One path with a curve, its handles and a second, open path.
CPathCollection* CurvedPaths()
{
    auto* c = new CPathCollection;
    c->SetName("Curves");
    c->AddAnchorToLastPath(CRealPoint(10, 20));
    c->AddAnchorToLastPath(CRealPoint(300, 20));
    c->AddAnchorToLastPath(CRealPoint(300, 250));
    CAnchorPoint* a = c->GetPath(0)->GetAnchor(1);
    a->SetOutHandle(CRealPoint(40, 0));
    a->SetInHandle(CRealPoint(-40, -3));
    c->GetPath(0)->SetClosed(1);
    c->GetPath(0)->SetEnded(1);
    c->AddAnchorToLastPath(CRealPoint(5, 5));
    c->AddAnchorToLastPath(CRealPoint(6, 900));
    return c;
}

TEST_F(PxdFileTest, PathsComeBackEqualFromDocumentObjectAndPathFiles)
{
    struct Case
    {
        const char* what;
        double resolution;
        int resolutionUnit;
    };
    const Case cases[] = {{"72 ppi", 72.0, 0}, {"300 ppi", 300.0, 0}, {"118 ppcm", 118.0, 1}};
    for (const Case& k : cases)
    {
        CompositionPtr c(new CComposition(400, 400, 1, k.resolution, k.resolutionUnit,
                                          COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 1,
                                          nullptr));
        CPathCollection* named = CurvedPaths();
        ASSERT_GE(named->GetCount(), 2);
        ASSERT_TRUE(c->PutPath(0, named, 1));
        CObjectLayer* object = NewObject(64, 64, COLOR_MODE_RGB, 1);
        ASSERT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
        CPathCollection* outline = CurvedPaths();
        ASSERT_GE(object->GetPathList()->FindOrAdd(*outline), 0);
        std::string path = PathOf("paths.pxd");
        int cancelled = 0;
        ASSERT_TRUE(WritePxdFile(c.get(), path.c_str(), &cancelled));
        CompositionPtr back = Read(path);
        ASSERT_NE(back, nullptr) << k.what;
        ASSERT_EQ(back->GetPathList()->GetCount(), 1);
        EXPECT_TRUE(back->GetPathList()->GetAt(0)->Equals(*named)) << k.what << " document";
        ASSERT_EQ(back->GetObject(0)->GetPathList()->GetCount(), 1);
        EXPECT_TRUE(back->GetObject(0)->GetPathList()->GetAt(0)->Equals(*outline))
            << k.what << " object";
        std::string pth = PathOf("paths.pth");
        ASSERT_TRUE(back->GetPathList()->GetAt(0)->WritePathFile(pth.c_str()));
        CPathCollection fromFile;
        ASSERT_TRUE(fromFile.ReadPathFile(pth.c_str()));
        EXPECT_TRUE(fromFile.Equals(*named)) << k.what << " path file";
        delete outline;
    }
}

TEST_F(PxdFileTest, SourceRecordSharesEqualPathsOnlyByteForByte)
{
    CPxdRecord record;
    int a = 0, b = 0, c = 0;
    ASSERT_TRUE(record.AddUnique(&a, "/images/Sky.lrg", 4));
    ASSERT_TRUE(record.AddUnique(&b, "/images/Sky.lrg", 9));
    ASSERT_TRUE(record.AddUnique(&c, "/images/sky.lrg", 4));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    char* path = nullptr;
    int format = 0;
    ASSERT_TRUE(record.Lookup(1, &path, &format));
    EXPECT_STREQ(path, "/images/Sky.lrg");
    EXPECT_EQ(format, 4);
    MemFree(path);
    path = nullptr;
    EXPECT_TRUE(record.Lookup(5, &path, &format));
    EXPECT_EQ(path, nullptr);
}

} // namespace
