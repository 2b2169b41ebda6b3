// The seed inputs of the archive fuzz target, written by the archive itself: a mode byte, then
// the stream. With MFC_FUZZ_SEED_DIR set they are written there (fuzz/corpus/mfc_archive);
// either way each must read back cleanly.
#include "test_classes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
std::vector<BYTE> WithMode(BYTE mode, const std::vector<BYTE>& stream)
{
    std::vector<BYTE> out{mode};
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

std::vector<BYTE> TreeSeed()
{
    CTestItem root("letterhead");
    root.m_value = 1001;
    root.m_ratio = 0.5;
    root.m_parent = &root;
    CTestItem* group = new CTestItem(CString('g', 300));
    root.AddChild(group);
    group->AddChild(new CTestDerived);
    root.AddChild(new CTestItem("second"));
    return WithMode(0, StoreObject(&root));
}

std::vector<BYTE> SheetSeed()
{
    CTestSheet sheet;
    sheet.m_title = "styles";
    sheet.m_kind = 3;
    sheet.m_slots.SetSize(6);
    sheet.m_slots.SetAt(0, new CTestItem("beaver"));
    sheet.m_slots.SetAt(2, new CTestDerived);
    for (DWORD i = 0; i < 5; i++)
        sheet.m_numbers.Add(i * 77);
    return WithMode(1, StoreObject(&sheet));
}

std::vector<BYTE> LooseSeed()
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << CString("loose text");
        ar.WriteCount(2);
        ar << 1.25 << -3.5;
        CDWordArray numbers;
        numbers.Add(7);
        numbers.Serialize(ar);
        ar.WriteString("line one\r\nline two\n");
    }
    return WithMode(2, std::vector<BYTE>(file.GetBytes(), file.GetBytes() + file.GetLength()));
}
} // namespace

TEST(FuzzSeeds, SeedsReadBackCleanly)
{
    const char* folder = std::getenv("MFC_FUZZ_SEED_DIR");
    struct Seed
    {
        const char* name;
        std::vector<BYTE> bytes;
    };
    Seed seeds[] = {
        {"tree.bin", TreeSeed()}, {"sheet.bin", SheetSeed()}, {"loose.bin", LooseSeed()}};
    for (const Seed& seed : seeds)
    {
        if (folder != nullptr)
        {
            std::ofstream out(std::string(folder) + "/" + seed.name, std::ios::binary);
            out.write((const char*)seed.bytes.data(), (std::streamsize)seed.bytes.size());
        }
        std::vector<BYTE> stream(seed.bytes.begin() + 1, seed.bytes.end());
        if (seed.bytes[0] == 2)
            continue; // loose values are not an object
        const CRuntimeClass* expected =
            seed.bytes[0] == 0 ? RUNTIME_CLASS(CTestItem) : RUNTIME_CLASS(CTestSheet);
        CObject* object = LoadObject(stream, expected);
        EXPECT_NE(object, nullptr) << seed.name;
        EXPECT_EQ(StoreObject(object), stream) << seed.name;
        delete object;
    }
    EXPECT_EQ(LiveTestObjects(), 0);
}
