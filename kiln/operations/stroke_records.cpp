#include "kiln/operations/stroke_records.h"

#include <cmath>
#include <cstring>

namespace
{

void PutInt16(std::uint8_t* p, std::int32_t v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

void PutInt32(std::uint8_t* p, std::int32_t v)
{
    std::uint32_t u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
}

std::int16_t GetInt16(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

std::uint16_t GetUInt16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int32_t GetInt32(const std::uint8_t* p)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

void PutRect(std::uint8_t* p, const CIntRect& r)
{
    PutInt32(p, r.left);
    PutInt32(p + 4, r.top);
    PutInt32(p + 8, r.bottom);
    PutInt32(p + 12, r.right);
}

CIntRect GetRect(const std::uint8_t* p)
{
    return CIntRect(GetInt32(p), GetInt32(p + 4), GetInt32(p + 12), GetInt32(p + 8));
}

void PutColor(std::uint8_t* p, const std::uint16_t* color)
{
    for (int i = 0; i < 4; ++i)
        PutInt16(p + 2 * i, color[i]);
}

void GetColor(const std::uint8_t* p, std::uint16_t* color)
{
    for (int i = 0; i < 4; ++i)
        color[i] = GetUInt16(p + 2 * i);
}

} // namespace

int GetDabRecordVariationSize(int flags)
{
    return 8 * ((flags & DAB_VARY_COLOR) != 0) + ((flags & DAB_VARY_SIZE) != 0) +
           ((flags & DAB_VARY_CONCENTRATION) != 0) + ((flags & DAB_VARY_BLACKNESS) != 0);
}

int GetStrokeDabRecordLength(int flags)
{
    return DAB_POSITION_BYTES + GetDabRecordVariationSize(flags);
}

int GetDynamicDabRecordLength(int flags)
{
    if ((flags & DAB_VARIATION_MASK) == 0)
        return DAB_POSITION_BYTES;
    return DAB_POSITION_BYTES + 1 + GetDabRecordVariationSize(flags);
}

void EncodeDabPosition(double v, std::uint8_t* out3)
{
    // A value beyond the 32-bit range would make the truncation undefined; it wraps like any
    // other value outside the 16-bit range.
    double scaled = std::trunc(v * 256.0);
    std::int64_t f = 0;
    if (std::isfinite(scaled))
        f = scaled > 9.0e18 ? 0 : (scaled < -9.0e18 ? 0 : static_cast<std::int64_t>(scaled));
    std::int32_t high = static_cast<std::int32_t>(f >> 8);
    PutInt16(out3, high);
    out3[2] = static_cast<std::uint8_t>(f & 0xFF);
}

double DecodeDabPosition(const std::uint8_t* in3)
{
    return (GetInt16(in3) * 256 + in3[2]) / 256.0;
}

void EncodeDabPoint(CRealPoint p, std::uint8_t* out6)
{
    EncodeDabPosition(p.x, out6);
    EncodeDabPosition(p.y, out6 + 3);
}

CRealPoint DecodeDabPoint(const std::uint8_t* in6)
{
    return CRealPoint(DecodeDabPosition(in6), DecodeDabPosition(in6 + 3));
}

int EncodeDabVariation(const CDabVariation& v, int flags, std::uint8_t* out)
{
    int n = 0;
    if (flags & DAB_VARY_COLOR)
    {
        PutColor(out, v.color);
        n += 8;
    }
    if (flags & DAB_VARY_SIZE)
        out[n++] = v.variant;
    if (flags & DAB_VARY_CONCENTRATION)
        out[n++] = v.concentration;
    if (flags & DAB_VARY_BLACKNESS)
        out[n++] = v.blackness;
    return n;
}

int DecodeDabVariation(const std::uint8_t* in, int flags, CDabVariation* v)
{
    int n = 0;
    if (flags & DAB_VARY_COLOR)
    {
        GetColor(in, v->color);
        n += 8;
    }
    if (flags & DAB_VARY_SIZE)
        v->variant = in[n++];
    if (flags & DAB_VARY_CONCENTRATION)
        v->concentration = in[n++];
    if (flags & DAB_VARY_BLACKNESS)
        v->blackness = in[n++];
    return n;
}

int EncodeStrokeDabRecord(const CLiveDabRecord& dab, std::uint8_t* out)
{
    EncodeDabPoint(dab.position, out);
    CDabVariation v;
    std::memcpy(v.color, dab.color, sizeof v.color);
    v.variant = dab.variant;
    v.concentration = dab.concentration;
    v.blackness = dab.blackness;
    return DAB_POSITION_BYTES + EncodeDabVariation(v, dab.flags & DAB_VARIATION_MASK,
                                                   out + DAB_POSITION_BYTES);
}

int DecodeStrokeDabRecord(const std::uint8_t* in, int length, int flags, CRealPoint* position,
                          CDabVariation* v)
{
    if (length < GetStrokeDabRecordLength(flags))
        return 0;
    *position = DecodeDabPoint(in);
    DecodeDabVariation(in + DAB_POSITION_BYTES, flags, v);
    return 1;
}

int EncodeDynamicDabRecord(CRealPoint position, int flags, std::uint8_t* out)
{
    int length = GetDynamicDabRecordLength(flags);
    std::memset(out, 0, static_cast<std::size_t>(length));
    EncodeDabPoint(position, out);
    return length;
}

int DecodeDynamicDabRecord(const std::uint8_t* in, int length, int flags, CDynamicDabRecord* r)
{
    if (length < GetDynamicDabRecordLength(flags))
        return 0;
    r->position = DecodeDabPoint(in);
    r->mark = 0;
    if (flags & DAB_VARIATION_MASK)
    {
        r->mark = in[DAB_POSITION_BYTES];
        DecodeDabVariation(in + DAB_POSITION_BYTES + 1, flags, &r->variation);
    }
    return 1;
}

int EncodeComputedDynamicDab(const CDabVariation& v, int flags, std::uint8_t* record)
{
    if ((flags & DAB_VARIATION_MASK) == 0)
        return 0;
    record[DAB_POSITION_BYTES] = 1;
    return DAB_POSITION_BYTES + 1 + EncodeDabVariation(v, flags, record + DAB_POSITION_BYTES + 1);
}

void EncodeStrokeSetupRecord(const CStrokeSetupRecord& r, std::uint8_t* out28)
{
    std::memset(out28, 0, STROKE_SETUP_RECORD_BYTES);
    PutInt32(out28, r.textureSelector);
    PutInt16(out28 + 4, r.brushIndex);
    PutInt32(out28 + 8, r.colorSampling);
    PutColor(out28 + 12, r.color);
    PutInt32(out28 + 20, r.maskMode);
    out28[24] = r.variationFlags;
}

void DecodeStrokeSetupRecord(const std::uint8_t* in28, CStrokeSetupRecord* r)
{
    r->textureSelector = GetInt32(in28);
    r->brushIndex = GetInt16(in28 + 4);
    r->colorSampling = GetInt32(in28 + 8);
    GetColor(in28 + 12, r->color);
    r->maskMode = GetInt32(in28 + 20);
    r->variationFlags = in28[24];
}

void EncodeStrokeBoundsRecord(const CStrokeBoundsRecord& r, std::uint8_t* out20)
{
    PutRect(out20, r.bounds);
    PutInt32(out20 + 16, r.count);
}

void DecodeStrokeBoundsRecord(const std::uint8_t* in20, CStrokeBoundsRecord* r)
{
    r->bounds = GetRect(in20);
    r->count = GetInt32(in20 + 16);
}

void EncodeStrokeParamsRecord(const CStrokeParamsRecord& r, std::uint8_t* out56)
{
    std::memset(out56, 0, STROKE_PARAMS_RECORD_BYTES);
    PutRect(out56, r.bounds);
    PutInt32(out56 + 16, r.count);
    PutInt32(out56 + 20, r.textureSelector);
    PutInt32(out56 + 24, r.stampOffset.x);
    PutInt32(out56 + 28, r.stampOffset.y);
    PutInt16(out56 + 32, r.brushIndex);
    PutInt32(out56 + 36, r.paintMode);
    PutColor(out56 + 40, r.color);
    PutInt32(out56 + 48, r.maskMode);
    out56[52] = r.variationFlags;
}

void DecodeStrokeParamsRecord(const std::uint8_t* in56, CStrokeParamsRecord* r)
{
    r->bounds = GetRect(in56);
    r->count = GetInt32(in56 + 16);
    r->textureSelector = GetInt32(in56 + 20);
    r->stampOffset = CIntPoint(GetInt32(in56 + 24), GetInt32(in56 + 28));
    r->brushIndex = GetInt16(in56 + 32);
    r->paintMode = GetInt32(in56 + 36);
    GetColor(in56 + 40, r->color);
    r->maskMode = GetInt32(in56 + 48);
    r->variationFlags = in56[52];
}

void EncodeStrokeExtentRecord(const CStrokeExtentRecord& r, std::uint8_t* out24)
{
    PutRect(out24, r.bounds);
    PutInt32(out24 + 16, r.offset.x);
    PutInt32(out24 + 20, r.offset.y);
}

void DecodeStrokeExtentRecord(const std::uint8_t* in24, CStrokeExtentRecord* r)
{
    r->bounds = GetRect(in24);
    r->offset = CIntPoint(GetInt32(in24 + 16), GetInt32(in24 + 20));
}
