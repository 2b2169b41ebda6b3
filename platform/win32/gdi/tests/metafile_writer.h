// Builds small Windows metafiles in memory for the playback tests and the fuzz seeds: records
// of 16-bit words, the standard header, and the 22-byte placeable header in front.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <win32.h>

namespace mftest
{

class MetafileWriter
{
public:
    // One record of the given parameter words; the size is filled in.
    MetafileWriter& Record(WORD function, const std::vector<WORD>& params)
    {
        DWORD size = static_cast<DWORD>(3 + params.size());
        Put32(size);
        Put16(function);
        for (WORD w : params)
            Put16(w);
        m_maxRecord = std::max<DWORD>(m_maxRecord, size);
        return *this;
    }
    // Raw bytes, for damaged records.
    MetafileWriter& Raw(const std::vector<uint8_t>& bytes)
    {
        m_body.insert(m_body.end(), bytes.begin(), bytes.end());
        return *this;
    }

    static WORD W(int v) { return static_cast<WORD>(static_cast<int16_t>(v)); }
    static std::vector<WORD> Color(COLORREF c)
    {
        return {static_cast<WORD>(c & 0xFFFF), static_cast<WORD>(c >> 16)};
    }
    // Bytes packed two to a word, low byte first, padded to a whole word.
    static std::vector<WORD> Text(const std::string& s)
    {
        std::vector<WORD> out;
        for (size_t i = 0; i < s.size(); i += 2)
        {
            WORD lo = static_cast<uint8_t>(s[i]);
            WORD hi = i + 1 < s.size() ? static_cast<uint8_t>(s[i + 1]) : 0;
            out.push_back(static_cast<WORD>(lo | (hi << 8)));
        }
        return out;
    }
    static std::vector<WORD> Join(std::initializer_list<std::vector<WORD>> parts)
    {
        std::vector<WORD> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    MetafileWriter& Box(WORD function, int l, int t, int r, int b)
    {
        return Record(function, {W(b), W(r), W(t), W(l)});
    }
    MetafileWriter& Pen(int style, int width, COLORREF c)
    {
        return Record(META_CREATEPENINDIRECT, Join({{W(style), W(width), 0}, Color(c)}));
    }
    MetafileWriter& Brush(int style, COLORREF c, int hatch = 0)
    {
        return Record(META_CREATEBRUSHINDIRECT, Join({{W(style)}, Color(c), {W(hatch)}}));
    }
    MetafileWriter& Font(int height, const std::string& face)
    {
        std::vector<WORD> p{W(height), 0, 0, 0, W(FW_NORMAL), 0, 0, 0, 0};
        std::string name = face;
        name.resize(32, '\0');
        std::vector<WORD> n = Text(name);
        p.insert(p.end(), n.begin(), n.end());
        return Record(META_CREATEFONTINDIRECT, p);
    }
    MetafileWriter& Select(int slot) { return Record(META_SELECTOBJECT, {W(slot)}); }
    MetafileWriter& Delete(int slot) { return Record(META_DELETEOBJECT, {W(slot)}); }
    MetafileWriter& Points(WORD function, const std::vector<POINT>& pts)
    {
        std::vector<WORD> p{W(static_cast<int>(pts.size()))};
        for (const POINT& q : pts)
        {
            p.push_back(W(q.x));
            p.push_back(W(q.y));
        }
        return Record(function, p);
    }
    MetafileWriter& XY(WORD function, int x, int y) { return Record(function, {W(y), W(x)}); }
    MetafileWriter& TextRecord(int x, int y, const std::string& s)
    {
        return Record(META_TEXTOUT,
                      Join({{W(static_cast<int>(s.size()))}, Text(s), {W(y), W(x)}}));
    }

    // The standard metafile: header, records, the end record.
    std::vector<uint8_t> Bytes(WORD objects) const
    {
        std::vector<uint8_t> body = m_body;
        const uint8_t eof[] = {3, 0, 0, 0, 0, 0};
        body.insert(body.end(), eof, eof + 6);
        std::vector<uint8_t> out;
        DWORD words = static_cast<DWORD>((18 + body.size()) / 2);
        Append16(out, 1);
        Append16(out, 9);
        Append16(out, 0x300);
        Append32(out, words);
        Append16(out, objects);
        Append32(out, std::max<DWORD>(m_maxRecord, 3));
        Append16(out, 0);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

    // The placeable form: the 22-byte header with its box, then the standard metafile.
    std::vector<uint8_t> Placeable(WORD objects, int l, int t, int r, int b, WORD inch = 1440) const
    {
        std::vector<uint8_t> out;
        Append32(out, 0x9AC6CDD7);
        Append16(out, 0);
        Append16(out, W(l));
        Append16(out, W(t));
        Append16(out, W(r));
        Append16(out, W(b));
        Append16(out, inch);
        Append32(out, 0);
        WORD sum = 0;
        for (size_t i = 0; i < 20; i += 2)
            sum ^= static_cast<WORD>(out[i] | (out[i + 1] << 8));
        Append16(out, sum);
        std::vector<uint8_t> rest = Bytes(objects);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }

private:
    static void Append16(std::vector<uint8_t>& out, WORD v)
    {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void Append32(std::vector<uint8_t>& out, DWORD v)
    {
        Append16(out, static_cast<WORD>(v & 0xFFFF));
        Append16(out, static_cast<WORD>(v >> 16));
    }
    void Put16(WORD v) { Append16(m_body, v); }
    void Put32(DWORD v) { Append32(m_body, v); }

    std::vector<uint8_t> m_body;
    DWORD m_maxRecord = 0;
};

} // namespace mftest
