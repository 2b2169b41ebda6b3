#include "kiln/kernels/mode_conversion_operations.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/separation_tables.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile.h"

#include <algorithm>

namespace
{

std::int32_t ReadInt(const std::uint8_t* record, int i)
{
    const std::uint8_t* p = record + 4 * i;
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

bool IsConvertibleMode(int mode)
{
    return mode == COLOR_MODE_RGB || mode == COLOR_MODE_CMYK || mode == COLOR_MODE_GRAY;
}

std::uint8_t Byte(std::uint16_t v)
{
    return static_cast<std::uint8_t>(std::min<int>(v, 255));
}

// The black generation table of a record converting into CMYK.
void RecordBlackTable(CTileJob* job, std::uint8_t* table)
{
    BuildBlackGenerationTable(table, job->GetIntParam(1), job->GetIntParam(2),
                              job->GetIntParam(3) / 256.0);
}

// The current state rebuilt as NT colour planes of the target mode from the NS colour planes of
// the spare copy. restructure(target) removes or inserts channels; convert(in, out) maps one
// pixel.
template <int NS, int NT, class Restructure, class Convert>
int ConvertState(CTileJob* job, int targetMode, Restructure restructure, Convert convert)
{
    CTileStateStack* stack = job->GetTileStack();
    if (!stack)
        return 0;
    CTileChannelSet* source = stack->GetSpare();
    CTileChannelSet* target = stack->GetState(0);
    if (!source || !target || source->GetChannelCount() < NS)
        return 0;
    const int sourceMode = source->GetColorMode();
    target->SetColorMode(targetMode);
    if (!restructure(target) || target->GetChannelCount() < NT)
        return 0;
    CTile* from[4] = {};
    CTile* to[4] = {};
    for (int c = 0; c < NS; ++c)
        if (!(from[c] = source->GetPlane(c)))
            return 0;
    for (int c = 0; c < NT; ++c)
        if (!target->EnsurePlane(c) || !(to[c] = target->GetPlane(c)))
            return 0;
    int in[4] = {};
    int out[4] = {};
    bool allSolid = true;
    for (int c = 0; c < NS; ++c)
        allSolid = allSolid && from[c]->IsSolid();
    if (allSolid)
    {
        for (int c = 0; c < NS; ++c)
            in[c] = from[c]->GetSolidValue();
        convert(in, out);
        for (int c = 0; c < NT; ++c)
        {
            to[c]->Fill(static_cast<std::uint8_t>(out[c]));
            to[c]->MarkDirty();
        }
    }
    else
    {
        if (!LockTiles(from, NS))
            return 0;
        if (!LockTiles(to, NT))
        {
            UnlockTiles(from, NS);
            return 0;
        }
        const std::uint8_t* s[4] = {};
        std::uint8_t* d[4] = {};
        for (int c = 0; c < NS; ++c)
            s[c] = from[c]->GetData();
        for (int c = 0; c < NT; ++c)
            d[c] = to[c]->GetData();
        for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
        {
            for (int c = 0; c < NS; ++c)
                in[c] = s[c][i];
            convert(in, out);
            for (int c = 0; c < NT; ++c)
                d[c][i] = static_cast<std::uint8_t>(out[c]);
        }
        for (int c = 0; c < NT; ++c)
            to[c]->MarkDirty();
        UnlockTiles(to, NT);
        UnlockTiles(from, NS);
    }
    target->ConvertChannelColors(sourceMode);
    return 1;
}

auto RemoveFront(int times)
{
    return [times](CTileChannelSet* target)
    {
        for (int i = 0; i < times; ++i)
            if (!target->RemoveChannel(0))
                return false;
        return true;
    };
}

auto InsertAt(int index, int times)
{
    return [index, times](CTileChannelSet* target)
    {
        for (int i = 0; i < times; ++i)
            if (!target->InsertChannel(index) || !target->EnsurePlane(index) ||
                !target->GetPlane(index)->Clear())
                return false;
        return true;
    };
}

} // namespace

// --- mode conversion ---------------------------------------------------------------------------

void CModeConvertOperation::AccumulateChannels(int* colorMode, int*, int* channelCount,
                                               int* maximumChannelCount, const std::uint8_t* record)
{
    const int target = ReadInt(record, 0);
    // Only the pairs that convert change the structure.
    if (!IsConvertibleMode(*colorMode) || !IsConvertibleMode(target) || target == *colorMode)
        return;
    const int o = GetModeChannelCount(*colorMode);
    const int t = GetModeChannelCount(target);
    *channelCount = std::max(t, *channelCount - o + t);
    *colorMode = target;
    *maximumChannelCount = std::max(*maximumChannelCount, *channelCount);
}

int CModeConvertOperation::NeedsSpareState()
{
    return 1;
}

int CModeConvertOperation::Execute(CTileJob* job, int, int*)
{
    if (!job->KeepSpareState())
        return 0;
    const int source = job->GetColorMode();
    const int target = job->GetIntParam(0);
    switch (source * 16 + target)
    {
    case COLOR_MODE_CMYK * 16 + COLOR_MODE_RGB:
        return ConvertCmykToRgb(job);
    case COLOR_MODE_CMYK * 16 + COLOR_MODE_GRAY:
        return ConvertCmykToGray(job);
    case COLOR_MODE_GRAY * 16 + COLOR_MODE_CMYK:
        return ConvertGrayToCmyk(job);
    case COLOR_MODE_GRAY * 16 + COLOR_MODE_RGB:
        return ConvertGrayToRgb(job);
    case COLOR_MODE_RGB * 16 + COLOR_MODE_CMYK:
        return ConvertRgbToCmyk(job);
    case COLOR_MODE_RGB * 16 + COLOR_MODE_GRAY:
        return ConvertRgbToGray(job);
    default:
        return 1;
    }
}

int CModeConvertOperation::ConvertCmykToRgb(CTileJob* job)
{
    return ConvertState<4, 3>(job, COLOR_MODE_RGB, RemoveFront(1),
                              [](const int* in, int* out)
                              {
                                  std::uint16_t r, g, b;
                                  CmykToRgb(static_cast<std::uint16_t>(in[0]),
                                            static_cast<std::uint16_t>(in[1]),
                                            static_cast<std::uint16_t>(in[2]),
                                            static_cast<std::uint16_t>(in[3]), &r, &g, &b);
                                  out[0] = Byte(r);
                                  out[1] = Byte(g);
                                  out[2] = Byte(b);
                              });
}

int CModeConvertOperation::ConvertCmykToGray(CTileJob* job)
{
    return ConvertState<4, 1>(
        job, COLOR_MODE_GRAY, RemoveFront(3),
        [](const int* in, int* out)
        {
            std::uint16_t v;
            CmykToGray(static_cast<std::uint16_t>(in[0]), static_cast<std::uint16_t>(in[1]),
                       static_cast<std::uint16_t>(in[2]), static_cast<std::uint16_t>(in[3]), &v);
            out[0] = Byte(v);
        });
}

int CModeConvertOperation::ConvertGrayToCmyk(CTileJob* job)
{
    std::uint8_t table[256];
    RecordBlackTable(job, table);
    return ConvertState<1, 4>(job, COLOR_MODE_CMYK, InsertAt(0, 3),
                              [&table](const int* in, int* out)
                              {
                                  std::uint16_t c, m, y, k;
                                  GrayToCmykWithTable(table, static_cast<std::uint16_t>(in[0]), &c,
                                                      &m, &y, &k);
                                  out[0] = Byte(c);
                                  out[1] = Byte(m);
                                  out[2] = Byte(y);
                                  out[3] = Byte(k);
                              });
}

int CModeConvertOperation::ConvertGrayToRgb(CTileJob* job)
{
    return ConvertState<1, 3>(job, COLOR_MODE_RGB, InsertAt(0, 2),
                              [](const int* in, int* out) { out[0] = out[1] = out[2] = in[0]; });
}

int CModeConvertOperation::ConvertRgbToCmyk(CTileJob* job)
{
    std::uint8_t table[256];
    RecordBlackTable(job, table);
    return ConvertState<3, 4>(job, COLOR_MODE_CMYK, InsertAt(3, 1),
                              [&table](const int* in, int* out)
                              {
                                  std::uint16_t c, m, y, k;
                                  RgbToCmykWithTable(table, static_cast<std::uint16_t>(in[0]),
                                                     static_cast<std::uint16_t>(in[1]),
                                                     static_cast<std::uint16_t>(in[2]), &c, &m, &y,
                                                     &k);
                                  out[0] = Byte(c);
                                  out[1] = Byte(m);
                                  out[2] = Byte(y);
                                  out[3] = Byte(k);
                              });
}

int CModeConvertOperation::ConvertRgbToGray(CTileJob* job)
{
    return ConvertState<3, 1>(job, COLOR_MODE_GRAY, RemoveFront(2),
                              [](const int* in, int* out)
                              {
                                  std::uint16_t v;
                                  RgbToGray(static_cast<std::uint16_t>(in[0]),
                                            static_cast<std::uint16_t>(in[1]),
                                            static_cast<std::uint16_t>(in[2]), &v);
                                  out[0] = Byte(v);
                              });
}

// --- GCR / UCR ---------------------------------------------------------------------------------

int CGcrUcrOperation::Execute(CTileJob* job, int, int*)
{
    // Values outside the dialog's ranges (a damaged record) are held to them.
    const int gcr = job->GetIntParam(0);
    const int blackLimit = std::clamp(job->GetIntParam(1), 0, 100) * 255 / 100;
    const int coverage = std::clamp(job->GetIntParam(2), 0, 400) * 255 / 100;
    const int start = std::clamp(job->GetIntParam(3), 0, 100) * 255 / 100;
    const int amount = std::clamp(job->GetIntParam(4), 0, 100) * 256 / 100;

    if (job->IsTileUnselected())
        return 1;
    CTile* mask = nullptr;
    if (!job->GetSelectionMask(&mask))
        return 0;
    CTileStateStack* stack = job->GetTileStack();
    if (!stack)
    {
        if (mask)
            mask->Unlock();
        return 1;
    }
    // Planes never written yet are made (solid 0) like any other.
    CTile* planes[4] = {};
    for (int c = 0; c < 4; ++c)
        planes[c] = job->GetChannelTile(c);
    bool ok = planes[0] && planes[1] && planes[2] && planes[3] && LockTiles(planes, 4);
    if (ok)
    {
        std::uint8_t* p[4];
        for (int c = 0; c < 4; ++c)
            p[c] = planes[c]->GetData();
        const std::uint8_t* m = mask ? mask->GetData() : nullptr;
        for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
        {
            int c = p[0][i], mg = p[1][i], y = p[2][i], k = p[3][i];
            int n = std::min({c, mg, y});
            int total = c + mg + y + k;
            int t = 0;
            if (gcr)
            {
                if (start < n)
                    t = ((n - start) * amount) >> 8;
            }
            else if (start < n && coverage < total)
                t = std::min(n, (total - coverage) / 2);
            // The black limit holds for every pixel, also where nothing moves.
            int values[4] = {c - t, mg - t, y - t, std::min(blackLimit, k + t)};
            int mv = m ? m[i] : 255;
            for (int ch = 0; ch < 4; ++ch)
                p[ch][i] = MixThroughMask(p[ch][i], values[ch], mv);
        }
        for (int c = 0; c < 4; ++c)
            planes[c]->MarkDirty();
        UnlockTiles(planes, 4);
    }
    if (mask)
        mask->Unlock();
    return ok ? 1 : 0;
}
