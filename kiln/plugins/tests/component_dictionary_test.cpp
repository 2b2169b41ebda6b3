#include "kiln/plugins/component_list.h"
#include "kiln/plugins/tests/component_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using component_test::Bytes;
using component_test::PutInt16;
using component_test::PutInt32;
using component_test::ReadBytes;
using component_test::RuntimeFixture;
using component_test::WriteBytes;

typedef RuntimeFixture KeyTableTest;
typedef RuntimeFixture DictionaryTest;

TEST_F(KeyTableTest, KeysOfUpTo260BytesWithTheirZeroAreInterned)
{
    const std::string longest(259, 'k');
    const std::string tooLong(260, 'k');
    const char* key = keys->InternText(longest.c_str());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(OvoKeyTable::LengthOf(key), 260u);
    EXPECT_EQ(keys->InternText(longest.c_str()), key);
    EXPECT_EQ(keys->InternText(tooLong.c_str()), nullptr);

    OvoDict* dict = OvoDict::Create(pool, keys, 0);
    ASSERT_NE(dict, nullptr);
    std::int32_t v = 5;
    EXPECT_EQ(dict->Put(OVO_TYPE_INT32, &v, 0, tooLong.c_str()), OVO_E_OUT_OF_MEMORY);
    EXPECT_EQ(dict->Get(OVO_TYPE_INT32, &v, 4, tooLong.c_str()), OVO_E_OUT_OF_MEMORY);
    EXPECT_EQ(dict->Put(OVO_TYPE_INT32, &v, 0, longest.c_str()), OVO_OK);
    dict->Release();
}

TEST_F(KeyTableTest, SavesInBucketOrderAndLoadsTheSameBytes)
{
    // "a" falls in bucket 6, "b" in bucket 39.
    keys->InternText("b");
    keys->InternText("a");
    OvoFileStream* out = OpenStream("keys", OvoFileStream::MODE_WRITE);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(OvoKeyTable::Save(keys, out), OVO_OK);
    ASSERT_EQ(out->Close(), OVO_OK);
    out->Release();
    const Bytes expected = {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 'a', 0, 2, 0, 0, 0, 2, 0, 'b', 0};
    EXPECT_EQ(ReadBytes(scratch.File("keys")), expected);

    OvoKeyTable* other = nullptr;
    ASSERT_EQ(OvoKeyTable::Create(&other), OVO_OK);
    const char* stale = other->InternText("stale");
    OvoKeyTable::SetIndex(stale, 9);
    OvoFileStream* in = OpenStream("keys", OvoFileStream::MODE_READ);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(OvoKeyTable::Load(other, in), OVO_OK);
    in->Release();
    EXPECT_EQ(OvoKeyTable::IndexOf(stale), 0);
    EXPECT_STREQ(other->KeyAt(1), "a");
    EXPECT_STREQ(other->KeyAt(2), "b");
    EXPECT_EQ(other->KeyAt(3), nullptr);
    EXPECT_EQ(other->KeyAt(0), nullptr);
    other->Destroy();
    EXPECT_EQ(OvoKeyTable::Save(nullptr, nullptr), OVO_E_NO_TABLE);
}

TEST_F(KeyTableTest, DamagedTablesAreRefused)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        OvoResult result;
    };
    Bytes longString;
    PutInt32(longString, 1);
    PutInt32(longString, 1);
    PutInt16(longString, 300);
    longString.insert(longString.end(), 300, 'x');
    const Case cases[] = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, OVO_E_READ_WRITE},
        {"count beyond the file", {0, 0, 0, 0x10, 1, 0, 0, 0, 2, 0, 'a', 0}, OVO_E_READ_WRITE},
        {"length 0", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, OVO_E_READ_WRITE},
        {"no zero", {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 'a', 'b'}, OVO_E_READ_WRITE},
        {"index 0", {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 'a', 0}, OVO_E_READ_WRITE},
        {"index beyond the count", {1, 0, 0, 0, 7, 0, 0, 0, 2, 0, 'a', 0}, OVO_E_READ_WRITE},
        {"length beyond the file", {1, 0, 0, 0, 1, 0, 0, 0, 9, 0, 'a', 0}, OVO_E_END_OF_FILE},
        {"over 260 bytes", longString, OVO_E_OUT_OF_MEMORY},
        {"empty file", {}, OVO_E_END_OF_FILE},
    };
    for (const Case& c : cases)
    {
        WriteBytes(scratch.File("bad"), c.bytes);
        OvoFileStream* in = OpenStream("bad", OvoFileStream::MODE_READ);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(OvoKeyTable::Load(keys, in), c.result) << c.what;
        in->Release();
    }
}

struct PutCase
{
    const char* what;
    int type;
    const void* data;
    std::uint32_t length;
    OvoResult result;
    std::uint32_t held;
};

TEST_F(DictionaryTest, PutTakesEachTypesLengthRules)
{
    OvoDict* dict = OvoDict::Create(pool, keys, 0);
    ASSERT_NE(dict, nullptr);
    const std::int32_t i32 = 3;
    const std::int64_t i64 = 0x123456789ll;
    const char text[] = "hello";
    const unsigned char id[16] = {1, 2, 3};
    const PutCase cases[] = {
        {"text of length 0", OVO_TYPE_TEXT, text, 0, OVO_OK, 6},
        {"text longer than given", OVO_TYPE_TEXT, text, 3, OVO_E_BAD_LENGTH, 0},
        {"text with room", OVO_TYPE_TEXT, text, 10, OVO_OK, 6},
        {"bytes of length 0", OVO_TYPE_BYTES, text, 0, OVO_E_BAD_LENGTH, 0},
        {"bytes", OVO_TYPE_BYTES, text, 3, OVO_OK, 3},
        {"int32 of length 2", OVO_TYPE_INT32, &i32, 2, OVO_E_BAD_LENGTH, 0},
        {"int32", OVO_TYPE_INT32, &i32, 4, OVO_OK, 4},
        {"int64 of its own length", OVO_TYPE_INT64, &i64, 0, OVO_OK, 8},
        {"id", OVO_TYPE_ID, id, 16, OVO_OK, 16},
        {"flag of length 4", OVO_TYPE_FLAG, &i32, 4, OVO_E_BAD_LENGTH, 0},
        {"type 13", 13, &i32, 4, OVO_E_WRONG_TYPE, 0},
        {"type 0", 0, &i32, 4, OVO_E_WRONG_TYPE, 0},
    };
    for (const PutCase& c : cases)
    {
        EXPECT_EQ(dict->Put(c.type, c.data, c.length, "k"), c.result) << c.what;
        if (c.result != OVO_OK)
            continue;
        int type = 0;
        std::uint32_t length = 0;
        ASSERT_EQ(dict->GetInfo(&type, &length, "k"), OVO_OK);
        EXPECT_EQ(type, c.type) << c.what;
        EXPECT_EQ(length, c.held) << c.what;
        unsigned char back[32] = {};
        ASSERT_EQ(dict->Get(c.type, back, sizeof(back), "k"), OVO_OK);
        EXPECT_EQ(std::memcmp(back, c.data, c.held), 0) << c.what;
    }
    std::int32_t count = 0;
    dict->GetCount(&count);
    EXPECT_EQ(count, 1); // every success replaced the one entry
    dict->Release();
}

TEST_F(DictionaryTest, GetRefusesOtherTypesAndSmallBuffers)
{
    OvoDict* dict = OvoDict::Create(pool, keys, 0);
    const std::int64_t wide = 42;
    const std::int32_t narrow = 7;
    dict->Put(OVO_TYPE_INT64, &wide, 0, "wide");
    dict->Put(OVO_TYPE_INT32, &narrow, 0, "narrow");
    std::int32_t small = 0;
    std::int64_t big = 0;
    EXPECT_EQ(dict->Get(OVO_TYPE_INT64, &small, 4, "wide"), OVO_E_BAD_LENGTH);
    EXPECT_EQ(dict->Get(OVO_TYPE_INT64, &big, 8, "wide"), OVO_OK);
    EXPECT_EQ(big, 42);
    EXPECT_EQ(dict->Get(OVO_TYPE_FLAG, &small, 4, "narrow"), OVO_E_WRONG_TYPE);
    EXPECT_EQ(dict->Get(OVO_TYPE_INT32, &small, 4, "missing"), OVO_E_NOT_FOUND);
    EXPECT_EQ(dict->Remove("missing"), OVO_E_NOT_FOUND);
    EXPECT_EQ(dict->Remove("wide"), OVO_OK);
    EXPECT_EQ(dict->GetInfo(nullptr, nullptr, "wide"), OVO_E_NOT_FOUND);
    EXPECT_EQ(dict->GetEntryAt(1, nullptr, nullptr, nullptr), OVO_E_NOT_FOUND);
    const char* key = nullptr;
    EXPECT_EQ(dict->GetEntryAt(0, nullptr, nullptr, &key), OVO_OK);
    EXPECT_EQ(key, dict->InternKey("narrow"));
    void* copy = nullptr;
    std::uint32_t length = 0;
    ASSERT_EQ(dict->GetCopy("narrow", &copy, &length), OVO_OK);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(std::memcmp(copy, &narrow, 4), 0);
    pool->Free(copy);
    dict->Release();
}

TEST_F(DictionaryTest, AFifthKeyGrowsTheCapacityTo8)
{
    OvoDict* dict = OvoDict::Create(pool, keys, 4);
    const char* names[] = {"k1", "k2", "k3", "k4", "k5"};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(dict->GetCapacity(), 4);
        ASSERT_EQ(dict->Put(OVO_TYPE_INT32, &i, 0, names[i]), OVO_OK);
    }
    EXPECT_EQ(dict->GetCapacity(), 8);
    for (int i = 0; i < 5; ++i)
    {
        int v = -1;
        ASSERT_EQ(dict->Get(OVO_TYPE_INT32, &v, 4, names[i]), OVO_OK);
        EXPECT_EQ(v, i);
    }
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(reinterpret_cast<std::uintptr_t>(dict->EntryAt(i - 1).key),
                  reinterpret_cast<std::uintptr_t>(dict->EntryAt(i).key));
    dict->Release();
    OvoDict* empty = OvoDict::Create(pool, keys, 0);
    EXPECT_EQ(empty->GetCapacity(), 4);
    empty->Release();
}

TEST_F(DictionaryTest, ObjectsAreHeldAndDroppedByType)
{
    OvoDict* dict = OvoDict::Create(pool, keys, 0);
    OvoList* list = OvoList::Create(pool);
    IOvoUnknown* object = list;
    ASSERT_EQ(dict->Put(OVO_TYPE_OBJECT, &object, 0, "_rt_list"), OVO_OK);
    EXPECT_EQ(list->AddRef(), 3u); // ours, the dictionary's, this one
    list->Release();
    OvoDict* sub = nullptr;
    ASSERT_EQ(dict->NewSubDict(&sub, "sub"), OVO_OK);
    OvoDict* got = nullptr;
    ASSERT_EQ(dict->Get(OVO_TYPE_DICT, &got, sizeof(got), "sub"), OVO_OK);
    EXPECT_EQ(got, sub);
    void* self = nullptr;
    EXPECT_EQ(dict->QueryInterface(OVO_ID_DICTIONARY, &self), OVO_OK);
    EXPECT_EQ(self, dict);
    dict->Release();
    EXPECT_EQ(dict->QueryInterface(OVO_ID_REGISTRY, &self), OVO_E_NO_INTERFACE);

    dict->DropType(OVO_TYPE_OBJECT);
    EXPECT_EQ(list->AddRef(), 2u);
    list->Release();
    int type = 0;
    std::uint32_t length = 9;
    ASSERT_EQ(dict->GetInfo(&type, &length, "_rt_list"), OVO_OK);
    EXPECT_EQ(type, OVO_TYPE_OBJECT);
    EXPECT_EQ(length, 0u);
    IOvoUnknown* none = object;
    EXPECT_EQ(dict->Get(OVO_TYPE_OBJECT, &none, sizeof(none), "_rt_list"), OVO_OK);
    EXPECT_EQ(none, nullptr);
    dict->Release();
    EXPECT_EQ(list->Release(), 0u);
}

// A dictionary of two values: "a" an int32 of 7, "b" the text "hello".
Bytes TwoValueForm(bool bFirst)
{
    Bytes bytes;
    PutInt32(bytes, 2);
    PutInt32(bytes, 4);
    const Bytes a = {1, 0, 0, 0, 7, 0, 0, 0, 4, 0, 3, 1};
    const Bytes b = {2, 0, 0, 0, 0, 0, 0, 0, 6, 0, 9, 1};
    bytes.insert(bytes.end(), bFirst ? b.begin() : a.begin(), bFirst ? b.end() : a.end());
    bytes.insert(bytes.end(), bFirst ? a.begin() : b.begin(), bFirst ? a.end() : b.end());
    const char hello[] = "hello";
    bytes.insert(bytes.end(), hello, hello + 6);
    return bytes;
}

TEST_F(DictionaryTest, BinaryFormRoundTripsWithItsBytes)
{
    const char* a = keys->InternText("a");
    const char* b = keys->InternText("b");
    OvoDict* dict = OvoDict::Create(pool, keys, 4);
    const std::int32_t seven = 7;
    dict->Put(OVO_TYPE_INT32, &seven, 0, a);
    dict->Put(OVO_TYPE_TEXT, "hello", 0, b);
    OvoFileStream* out = OpenStream("dict", OvoFileStream::MODE_WRITE);
    ASSERT_EQ(OvoKeyTable::Save(keys, out), OVO_OK);
    ASSERT_EQ(OvoDict::Save(dict, out), OVO_OK);
    ASSERT_EQ(out->Close(), OVO_OK);
    out->Release();
    dict->Release();

    Bytes expected = {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 'a', 0, 2, 0, 0, 0, 2, 0, 'b', 0};
    const Bytes form = TwoValueForm(std::less<const char*>()(b, a));
    expected.insert(expected.end(), form.begin(), form.end());
    ASSERT_EQ(ReadBytes(scratch.File("dict")), expected);

    OvoKeyTable* other = nullptr;
    ASSERT_EQ(OvoKeyTable::Create(&other), OVO_OK);
    OvoFileStream* in = OpenStream("dict", OvoFileStream::MODE_READ);
    ASSERT_EQ(OvoKeyTable::Load(other, in), OVO_OK);
    OvoDict* back = nullptr;
    ASSERT_EQ(OvoDict::Load(in, pool, other, &back), OVO_OK);
    in->Release();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCapacity(), 4);
    std::int32_t v = 0;
    char text[8] = {};
    EXPECT_EQ(back->Get(OVO_TYPE_INT32, &v, 4, "a"), OVO_OK);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(back->Get(OVO_TYPE_TEXT, text, sizeof(text), "b"), OVO_OK);
    EXPECT_STREQ(text, "hello");
    back->Release();
    other->Destroy();
}

TEST_F(DictionaryTest, NestedDictionariesAndNoneRoundTrip)
{
    OvoDict* dict = OvoDict::Create(pool, keys, 1);
    OvoDict* sub = nullptr;
    ASSERT_EQ(dict->NewSubDict(&sub, "sub"), OVO_OK);
    const unsigned char id[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    sub->Put(OVO_TYPE_ID, id, 0, "id");
    OvoDict* deeper = nullptr;
    sub->NewSubDict(&deeper, "deeper");
    deeper->Put(OVO_TYPE_BYTES, "xyz", 3, "raw");
    OvoFileStream* out = OpenStream("nested", OvoFileStream::MODE_WRITE);
    ASSERT_EQ(OvoKeyTable::Save(keys, out), OVO_OK);
    ASSERT_EQ(OvoDict::Save(dict, out), OVO_OK);
    ASSERT_EQ(OvoDict::Save(nullptr, out), OVO_OK);
    out->Release();
    dict->Release();

    OvoFileStream* in = OpenStream("nested", OvoFileStream::MODE_READ);
    ASSERT_EQ(OvoKeyTable::Load(keys, in), OVO_OK);
    OvoDict* back = nullptr;
    ASSERT_EQ(OvoDict::Load(in, pool, keys, &back), OVO_OK);
    OvoDict* none = reinterpret_cast<OvoDict*>(1);
    EXPECT_EQ(OvoDict::Load(in, pool, keys, &none), OVO_OK);
    EXPECT_EQ(none, nullptr);
    in->Release();
    OvoDict* s = nullptr;
    OvoDict* d = nullptr;
    unsigned char idBack[16] = {};
    char raw[3] = {};
    ASSERT_EQ(back->Get(OVO_TYPE_DICT, &s, sizeof(s), "sub"), OVO_OK);
    ASSERT_EQ(s->Get(OVO_TYPE_ID, idBack, 16, "id"), OVO_OK);
    EXPECT_EQ(std::memcmp(idBack, id, 16), 0);
    ASSERT_EQ(s->Get(OVO_TYPE_DICT, &d, sizeof(d), "deeper"), OVO_OK);
    ASSERT_EQ(d->Get(OVO_TYPE_BYTES, raw, 3, "raw"), OVO_OK);
    EXPECT_EQ(std::memcmp(raw, "xyz", 3), 0);
    back->Release();
}

TEST_F(DictionaryTest, TransientEntriesAreSavedAsCount0)
{
    OvoDict* dict = OvoDict::Create(pool, keys, 6);
    IOvoUnknown* object = dict; // any object will do
    OvoDict* holder = OvoDict::Create(pool, keys, 6);
    holder->Put(OVO_TYPE_OBJECT, &object, 0, "object");
    const std::int32_t one = 1;
    holder->Put(OVO_TYPE_FLAG, &one, 0, "_rt_flag");
    OvoFileStream* out = OpenStream("transient", OvoFileStream::MODE_WRITE);
    ASSERT_EQ(OvoKeyTable::Save(keys, out), OVO_OK);
    ASSERT_EQ(OvoDict::Save(holder, out), OVO_OK);
    out->Release();
    holder->Release();
    dict->Release();
    Bytes bytes = ReadBytes(scratch.File("transient"));
    const Bytes tail = {0, 0, 0, 0, 6, 0, 0, 0};
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), tail);

    OvoFileStream* in = OpenStream("transient", OvoFileStream::MODE_READ);
    ASSERT_EQ(OvoKeyTable::Load(keys, in), OVO_OK);
    OvoDict* back = nullptr;
    ASSERT_EQ(OvoDict::Load(in, pool, keys, &back), OVO_OK);
    in->Release();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Count(), 0);
    EXPECT_EQ(back->GetCapacity(), 6);
    back->Release();
}

TEST_F(DictionaryTest, DamagedDictionariesAreRefused)
{
    // Keys 1 "a" and 2 "_rt_x" come first.
    keys->InternText("a");
    keys->InternText("_rt_x");
    keys->NumberForSaving();
    const std::int32_t a = OvoKeyTable::IndexOf(keys->FindText("a"));
    const std::int32_t t = OvoKeyTable::IndexOf(keys->FindText("_rt_x"));
    auto form = [](std::int32_t count, std::int32_t capacity, Bytes records) {
        Bytes b;
        PutInt32(b, count);
        PutInt32(b, capacity);
        b.insert(b.end(), records.begin(), records.end());
        return b;
    };
    auto record = [](std::int32_t key, std::uint16_t length, std::uint8_t type,
                     std::int32_t value = 0) {
        Bytes b;
        PutInt32(b, key);
        PutInt32(b, value);
        PutInt16(b, static_cast<std::int16_t>(length));
        b.push_back(type);
        b.push_back(1);
        return b;
    };
    Bytes twice = record(a, 4, 3);
    const Bytes again = record(a, 4, 3);
    twice.insert(twice.end(), again.begin(), again.end());
    Bytes deep;
    for (int i = 0; i < OvoDict::MAX_LOAD_DEPTH + 2; ++i)
    {
        const Bytes level = form(1, 1, record(a, 4, 1));
        deep.insert(deep.end(), level.begin(), level.end());
    }
    const Bytes noZero = form(1, 1, record(a, 2, 9, 0x6261)); // "ab"
    struct Case
    {
        const char* what;
        Bytes bytes;
        OvoResult result;
    } cases[] = {
        {"count above capacity", form(5, 4, {}), OVO_E_READ_WRITE},
        {"count beyond the file", form(3, 4, record(a, 4, 3)), OVO_E_READ_WRITE},
        {"count below -1", form(-2, 4, {}), OVO_E_READ_WRITE},
        {"capacity too large", form(0, 0x8000, {}), OVO_E_READ_WRITE},
        {"unknown key index", form(1, 4, record(99, 4, 3)), OVO_E_NO_TABLE},
        {"saved object", form(1, 4, record(a, 4, 2)), OVO_E_READ_WRITE},
        {"type 13", form(1, 4, record(a, 4, 13)), OVO_E_READ_WRITE},
        {"int32 of length 2", form(1, 4, record(a, 2, 3)), OVO_E_READ_WRITE},
        {"transient key", form(1, 4, record(t, 4, 3)), OVO_E_READ_WRITE},
        {"a key twice", form(2, 4, twice), OVO_E_READ_WRITE},
        {"value beyond the file", form(1, 4, record(a, 300, 8)), OVO_E_READ_WRITE},
        {"text without its zero", noZero, OVO_E_READ_WRITE},
        {"too deep", deep, OVO_E_READ_WRITE},
    };
    for (const Case& c : cases)
    {
        component_test::WriteBytes(scratch.File("bad"), c.bytes);
        OvoFileStream* in = OpenStream("bad", OvoFileStream::MODE_READ);
        ASSERT_NE(in, nullptr);
        OvoDict* dict = nullptr;
        EXPECT_EQ(OvoDict::Load(in, pool, keys, &dict), c.result) << c.what;
        if (dict)
            dict->Release();
        in->Release();
    }
}

TEST_F(DictionaryTest, ListsKeepTheirOrderAndAnswerMinusOne)
{
    OvoList* list = OvoList::Create(pool);
    OvoListCursor cursor;
    EXPECT_EQ(list->First(&cursor), OVO_NO);
    OvoDict* items[3];
    for (OvoDict*& item : items)
    {
        item = OvoDict::Create(pool, keys, 1);
        ASSERT_EQ(list->Prepend(item), OVO_OK);
    }
    EXPECT_EQ(list->Prepend(items[0]), OVO_E_BAD_LENGTH); // already on a list
    std::int32_t index = -1;
    EXPECT_EQ(list->IndexOf(items[2], &index), OVO_OK);
    EXPECT_EQ(index, 0);
    list->Reverse();
    EXPECT_EQ(list->IndexOf(items[2], &index), OVO_OK);
    EXPECT_EQ(index, 2);
    OvoDict* stranger = OvoDict::Create(pool, keys, 1);
    EXPECT_EQ(list->Remove(stranger), OVO_NO);
    EXPECT_EQ(list->IndexOf(stranger, &index), OVO_NO);
    // Removing the current item of a walk keeps the walk going.
    int seen = 0;
    for (OvoResult r = list->First(&cursor); r == OVO_OK; r = list->Next(&cursor))
    {
        EXPECT_EQ(cursor.item, items[seen]);
        if (seen == 1)
        {
            EXPECT_EQ(list->Remove(cursor.item), OVO_OK);
        }
        ++seen;
    }
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(list->IndexOf(items[1], &index), OVO_NO);
    for (OvoDict* item : items)
        item->Release();
    stranger->Release();
    void* out = nullptr;
    EXPECT_EQ(list->QueryInterface(IID_IUnknown, &out), OVO_E_NO_INTERFACE);
    EXPECT_EQ(list->Release(), 0u);
}

} // namespace
