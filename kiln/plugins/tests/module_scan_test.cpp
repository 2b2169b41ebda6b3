#include "kiln/plugins/module_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// A property list as a module stores it, each property's data padded to 4 bytes.
class PiPLBuilder
{
public:
    explicit PiPLBuilder(std::uint32_t count = 0xFFFFFFFFu) : m_count(count) {}

    PiPLBuilder& Pascal(std::uint32_t key, const std::string& text)
    {
        std::vector<unsigned char> data{static_cast<unsigned char>(text.size())};
        data.insert(data.end(), text.begin(), text.end());
        return Property(key, data);
    }
    PiPLBuilder& Text(std::uint32_t key, const std::string& text)
    {
        std::vector<unsigned char> data(text.begin(), text.end());
        data.push_back(0);
        return Property(key, data);
    }
    PiPLBuilder& Property(std::uint32_t key, const std::vector<unsigned char>& data,
                          std::uint32_t length = 0xFFFFFFFFu)
    {
        m_properties.push_back({key, data, length == 0xFFFFFFFFu
                                               ? static_cast<std::uint32_t>(data.size())
                                               : length});
        return *this;
    }
    std::vector<unsigned char> Bytes() const
    {
        std::vector<unsigned char> out{0, 0};
        Put(out, 1);
        Put(out, m_count == 0xFFFFFFFFu ? static_cast<std::uint32_t>(m_properties.size())
                                        : m_count);
        for (const auto& p : m_properties)
        {
            Put(out, 0x3842494Du); // vendor
            Put(out, p.key);
            Put(out, 0);
            Put(out, p.length);
            out.insert(out.end(), p.data.begin(), p.data.end());
            while (out.size() % 4 != 2)
                out.push_back(0);
        }
        return out;
    }

private:
    struct Prop
    {
        std::uint32_t key;
        std::vector<unsigned char> data;
        std::uint32_t length;
    };
    static void Put(std::vector<unsigned char>& out, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    std::uint32_t m_count;
    std::vector<Prop> m_properties;
};

TEST(ReadPiPL, OddLengthStringsDoNotMisalignTheLaterProperties)
{
    const auto bytes = PiPLBuilder()
                           .Pascal(PIPL_KEY_CATEGORY, "Blur") // 5 bytes, padded to 8
                           .Pascal(PIPL_KEY_NAME, "Soft")
                           .Text(PIPL_KEY_ENTRY_POINT, "SoftEntry")
                           .Bytes();
    CPiPLProperties p;
    ASSERT_EQ(ReadPiPL(bytes.data(), bytes.size(), &p), 1);
    EXPECT_STREQ(p.category, "Blur");
    EXPECT_STREQ(p.name, "Soft");
    EXPECT_STREQ(p.entryName, "SoftEntry");
}

TEST(ReadPiPL, TheLastOccurrenceOfAKeyCounts)
{
    const auto bytes =
        PiPLBuilder().Pascal(PIPL_KEY_NAME, "First").Pascal(PIPL_KEY_NAME, "Second").Bytes();
    CPiPLProperties p;
    ASSERT_EQ(ReadPiPL(bytes.data(), bytes.size(), &p), 1);
    EXPECT_STREQ(p.name, "Second");
    EXPECT_FALSE(p.hasCategory);
}

TEST(ReadPiPL, AWholeLengthByteNameIsTakenWhole)
{
    const std::string name(255, 'n');
    const auto bytes = PiPLBuilder().Pascal(PIPL_KEY_NAME, name).Bytes();
    CPiPLProperties p;
    ASSERT_EQ(ReadPiPL(bytes.data(), bytes.size(), &p), 1);
    EXPECT_EQ(std::string(p.name), name);
}

struct MalformedCase
{
    const char* what;
    std::vector<unsigned char> bytes;
    bool header;
    const char* name;
};

TEST(ReadPiPL, MalformedListsStopAtTheResourcesEnd)
{
    auto good = PiPLBuilder().Pascal(PIPL_KEY_NAME, "Kept").Bytes();
    auto countTooLarge = PiPLBuilder(50).Pascal(PIPL_KEY_NAME, "Kept").Bytes();
    auto lengthPastEnd =
        PiPLBuilder().Pascal(PIPL_KEY_NAME, "Kept").Property(PIPL_KEY_CATEGORY, {3, 'a'}, 4000)
            .Bytes();
    auto pascalLongerThanData =
        PiPLBuilder().Property(PIPL_KEY_NAME, {200, 'a', 'b', 'c'}).Bytes();
    auto cut = good;
    cut.resize(cut.size() - 4);
    // "Unpadded" is 9 bytes with its length: the list may end before the padding.
    auto unpadded = PiPLBuilder().Pascal(PIPL_KEY_NAME, "Unpadded").Bytes();
    unpadded.resize(unpadded.size() - 3);
    const std::vector<MalformedCase> cases = {
        {"empty", {}, false, ""},
        {"header only in part", {0, 0, 1, 0, 0}, false, ""},
        {"count larger than the properties", countTooLarge, true, "Kept"},
        {"a length past the end", lengthPastEnd, true, "Kept"},
        {"a Pascal length beyond its data", pascalLongerThanData, true, "abc"},
        {"cut inside the last property", cut, true, ""},
        {"the last property without its padding", unpadded, true, "Unpadded"},
    };
    for (const MalformedCase& c : cases)
    {
        CPiPLProperties p;
        EXPECT_EQ(ReadPiPL(c.bytes.data(), c.bytes.size(), &p), c.header ? 1 : 0) << c.what;
        EXPECT_STREQ(p.name, c.name) << c.what;
    }
}

} // namespace
