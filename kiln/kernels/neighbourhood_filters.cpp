#include "kiln/kernels/neighbourhood_filters.h"

#include "kiln/color/color_conversion.h"
#include "kiln/foundation/memory.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/tiles/padded_tile.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/vector_support.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// The window radius of Maximum, Minimum and Median: the record's value within the dialog's
// 1..5, then halved per level.
int WindowRadius(const CFilterTileContext& context)
{
    return HalveForLevel(std::clamp(context.Param(0), 1, MAX_WINDOW_RADIUS), context.m_level);
}

// Offsets of the (2r + 1)^2 window cells from the pixel, row-major from (-r, -r).
std::ptrdiff_t* MakeWindowOffsets(const CPaddedTile* source, int r)
{
    int n = (2 * r + 1) * (2 * r + 1);
    auto* offsets = static_cast<std::ptrdiff_t*>(MemAlloc(sizeof(std::ptrdiff_t) * n));
    if (!offsets)
        return nullptr;
    int k = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            offsets[k++] = static_cast<std::ptrdiff_t>(dy) * source->GetStride() + dx;
    return offsets;
}

// The window's extreme as row-wide steps: each window cell's row folded into the running
// extremes of the whole row, the order of the folds immaterial to a maximum or a minimum.
template <bool Maximum>
KILN_VECTOR_CLONES void ExtremeRow(const std::uint8_t* centre, std::ptrdiff_t stride, int r,
                                   int width, std::uint8_t* out)
{
    for (int x = 0; x < width; ++x)
        out[x] = centre[x];
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
        {
            const std::uint8_t* p = centre + dy * stride + dx;
            for (int x = 0; x < width; ++x)
                out[x] = Maximum ? std::max(out[x], p[x]) : std::min(out[x], p[x]);
        }
}

template <bool Maximum>
int ExtremePadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                  const CFilterTileContext& context)
{
    CopyPaddedCenter(destination, source);
    const int r = WindowRadius(context);
    const CIntRect& vr = context.m_validRect;
    const int width = vr.right - vr.left;
    if (width <= 0)
        return 1;
    alignas(32) std::uint8_t extremes[TILE_SIZE];
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        const std::uint8_t* p = source->GetPixelPtr(vr.left, y);
        std::uint8_t* out = destination->GetPixelPtr(vr.left, y);
        ExtremeRow<Maximum>(p, source->GetStride(), r, width, extremes);
        for (int i = 0; i < width; ++i)
            out[i] = MaskMix(p[i], extremes[i], m, vr.left + i);
    }
    return 1;
}

// One pixel at a time through the window offsets: the reference of the form above.
template <class Pick>
int ExtremePaddedScalar(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                        const CFilterTileContext& context, Pick pick)
{
    CopyPaddedCenter(destination, source);
    int r = WindowRadius(context);
    int n = (2 * r + 1) * (2 * r + 1);
    std::ptrdiff_t* offsets = MakeWindowOffsets(source, r);
    if (!offsets)
        return 0;
    const CIntRect& vr = context.m_validRect;
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        const std::uint8_t* p = source->GetPixelPtr(vr.left, y);
        std::uint8_t* out = destination->GetPixelPtr(vr.left, y);
        for (int x = vr.left; x < vr.right; ++x, ++p, ++out)
        {
            int v = p[offsets[0]];
            for (int k = 1; k < n; ++k)
                v = pick(v, static_cast<int>(p[offsets[k]]));
            *out = MaskMix(*p, v, m, x);
        }
    }
    MemFree(offsets);
    return 1;
}

} // namespace

std::uint8_t PivotMedian(const std::uint8_t* values, int n, std::uint8_t* lower,
                         std::uint8_t* upper)
{
    int pivot = values[0];
    int nl = 0, nu = 0;
    for (int i = 1; i < n; ++i)
    {
        int s = values[i];
        if (s < pivot)
        {
            if (nu > nl)
            {
                lower[nl++] = static_cast<std::uint8_t>(s);
                continue;
            }
            upper[nu++] = static_cast<std::uint8_t>(pivot);
            // The largest of s and the lower buffer becomes the pivot; s takes its place.
            int best = -1;
            for (int k = 0; k < nl; ++k)
                if (lower[k] > s && (best < 0 || lower[k] > lower[best]))
                    best = k;
            if (best < 0)
                pivot = s;
            else
            {
                pivot = lower[best];
                lower[best] = static_cast<std::uint8_t>(s);
            }
        }
        else
        {
            if (nl == nu)
            {
                upper[nu++] = static_cast<std::uint8_t>(s);
                continue;
            }
            lower[nl++] = static_cast<std::uint8_t>(pivot);
            int best = -1;
            for (int k = 0; k < nu; ++k)
                if (upper[k] < s && (best < 0 || upper[k] < upper[best]))
                    best = k;
            if (best < 0)
                pivot = s;
            else
            {
                pivot = upper[best];
                upper[best] = static_cast<std::uint8_t>(s);
            }
        }
    }
    return static_cast<std::uint8_t>(pivot);
}

int MaximumPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                  const CFilterTileContext& context)
{
    return ExtremePadded<true>(destination, source, mask, context);
}

int MinimumPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                  const CFilterTileContext& context)
{
    return ExtremePadded<false>(destination, source, mask, context);
}

namespace
{

// The median of the window as a network of compare-exchanges on whole rows: Batcher's odd-even
// merge sort of the window's values padded with 255 to a power of two, cut down to the steps
// the middle value depends on. Steps against a padding 255 need no work, so they become
// renamings of the slots.
class CMedianNetwork
{
public:
    enum EKind : std::uint8_t
    {
        BOTH,
        MIN_ONLY,
        MAX_ONLY
    };
    struct CStep
    {
        std::uint8_t low, high;
        EKind kind;
    };

    explicit CMedianNetwork(int n)
    {
        int size = 1;
        while (size < n)
            size <<= 1;
        std::vector<int> slot(static_cast<std::size_t>(size));
        std::vector<bool> padding(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i)
        {
            slot[i] = i;
            padding[i] = i >= n;
        }
        std::vector<CStep> forward;
        for (int p = 1; p < size; p <<= 1)
            for (int k = p; k >= 1; k >>= 1)
                for (int j = k % p; j + k < size; j += 2 * k)
                    for (int i = 0; i < std::min(k, size - j - k); ++i)
                        if ((i + j) / (2 * p) == (i + j + k) / (2 * p))
                        {
                            int a = slot[i + j], b = slot[i + j + k];
                            if (padding[b])
                                continue;
                            if (padding[a])
                                std::swap(slot[i + j], slot[i + j + k]);
                            else
                                forward.push_back({static_cast<std::uint8_t>(a),
                                                   static_cast<std::uint8_t>(b), BOTH});
                        }
        m_result = slot[n / 2];
        std::vector<bool> needed(static_cast<std::size_t>(n));
        needed[m_result] = true;
        for (auto it = forward.rbegin(); it != forward.rend(); ++it)
        {
            bool low = needed[it->low], high = needed[it->high];
            if (!low && !high)
                continue;
            m_steps.push_back({it->low, it->high, low && high ? BOTH : low ? MIN_ONLY : MAX_ONLY});
            needed[it->low] = needed[it->high] = true;
        }
        std::reverse(m_steps.begin(), m_steps.end());
    }

    const std::vector<CStep>& Steps() const { return m_steps; }
    int Result() const { return m_result; }

private:
    std::vector<CStep> m_steps;
    int m_result = 0;
};

const CMedianNetwork& MedianNetworkOf(int r)
{
    static const CMedianNetwork networks[] = {CMedianNetwork(9), CMedianNetwork(25)};
    return networks[r - 1];
}

// Runs the steps over `lanes` pixels: values[i * TILE_SIZE + x] is window cell i of pixel x.
KILN_VECTOR_CLONES
void RunMedianSteps(const CMedianNetwork::CStep* steps, int count, std::uint8_t* values, int lanes)
{
    for (int s = 0; s < count; ++s)
    {
        std::uint8_t* a = values + steps[s].low * TILE_SIZE;
        std::uint8_t* b = values + steps[s].high * TILE_SIZE;
        switch (steps[s].kind)
        {
        case CMedianNetwork::BOTH:
            for (int x = 0; x < lanes; ++x)
            {
                std::uint8_t lo = std::min(a[x], b[x]), hi = std::max(a[x], b[x]);
                a[x] = lo;
                b[x] = hi;
            }
            break;
        case CMedianNetwork::MIN_ONLY:
            for (int x = 0; x < lanes; ++x)
                a[x] = std::min(a[x], b[x]);
            break;
        case CMedianNetwork::MAX_ONLY:
            for (int x = 0; x < lanes; ++x)
                b[x] = std::max(a[x], b[x]);
            break;
        }
    }
}

// The largest window the network serves; wider ones count values per byte instead.
constexpr int MEDIAN_NETWORK_RADIUS = 2;

} // namespace

int MaximumPaddedScalar(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                        const CFilterTileContext& context)
{
    return ExtremePaddedScalar(destination, source, mask, context,
                               [](int a, int b) { return a > b ? a : b; });
}

int MinimumPaddedScalar(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                        const CFilterTileContext& context)
{
    return ExtremePaddedScalar(destination, source, mask, context,
                               [](int a, int b) { return a < b ? a : b; });
}

int MedianPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                 const CFilterTileContext& context)
{
    int r = WindowRadius(context);
    if (r > MEDIAN_NETWORK_RADIUS || r < 1)
        return MedianPaddedScalar(destination, source, mask, context);
    CopyPaddedCenter(destination, source);
    const int t = context.Param(1);
    const CMedianNetwork& network = MedianNetworkOf(r);
    const int side = 2 * r + 1;
    const CIntRect& vr = context.m_validRect;
    const int width = vr.right - vr.left;
    if (width <= 0)
        return 1;
    alignas(32) std::uint8_t values[25 * TILE_SIZE];
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        for (int dy = 0; dy < side; ++dy)
            for (int dx = 0; dx < side; ++dx)
                std::memcpy(values + (dy * side + dx) * TILE_SIZE,
                            source->GetPixelPtr(vr.left + dx - r, y + dy - r),
                            static_cast<std::size_t>(width));
        RunMedianSteps(network.Steps().data(), static_cast<int>(network.Steps().size()), values,
                       width);
        const std::uint8_t* median = values + network.Result() * TILE_SIZE;
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        const std::uint8_t* in = source->GetPixelPtr(vr.left, y);
        std::uint8_t* out = destination->GetPixelPtr(vr.left, y);
        for (int i = 0; i < width; ++i)
        {
            int old = in[i];
            int v = std::abs(median[i] - old) > t ? median[i] : old;
            out[i] = MaskMix(old, v, m, vr.left + i);
        }
    }
    return 1;
}

// Counts per byte value slid along the row: the reference of the network and the form of the
// wide windows.
int MedianPaddedScalar(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                       const CFilterTileContext& context)
{
    CopyPaddedCenter(destination, source);
    int r = WindowRadius(context);
    int t = context.Param(1);
    const int n = (2 * r + 1) * (2 * r + 1);
    const int k = n / 2;
    const int stride = source->GetStride();
    // The window's values counted per byte value and slid along the row: the middle value is
    // found from the previous one in a few steps, the same value the pivot scheme gives.
    // On the stack: the kernel may run on a worker, where the counted heap is out of reach.
    std::int32_t counts[256];
    const CIntRect& vr = context.m_validRect;
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        std::fill(counts, counts + 256, 0);
        for (int dy = -r; dy <= r; ++dy)
        {
            const std::uint8_t* p = source->GetPixelPtr(vr.left - r, y + dy);
            for (int dx = 0; dx <= 2 * r; ++dx)
                ++counts[p[dx]];
        }
        int median = 0, below = 0;
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        for (int x = vr.left; x < vr.right; ++x)
        {
            if (x > vr.left)
            {
                const std::uint8_t* leaving = source->GetPixelPtr(x - r - 1, y - r);
                const std::uint8_t* entering = source->GetPixelPtr(x + r, y - r);
                for (int dy = 0; dy <= 2 * r; ++dy, leaving += stride, entering += stride)
                {
                    --counts[*leaving];
                    if (*leaving < median)
                        --below;
                    ++counts[*entering];
                    if (*entering < median)
                        ++below;
                }
            }
            while (below > k)
                below -= counts[--median];
            while (below + counts[median] <= k)
                below += counts[median++];
            int old = source->GetPixel(x, y);
            int v = std::abs(median - old) > t ? median : old;
            *destination->GetPixelPtr(x, y) = MaskMix(old, v, m, x);
        }
    }
    return 1;
}

int MosaicPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                 const CFilterTileContext& context)
{
    CopyPaddedCenter(destination, source);
    // Cells wider than the border would reach past it.
    int w = std::clamp(context.Param(0), 1, source->GetBorder());
    int h = std::clamp(context.Param(1), 1, source->GetBorder());
    for (int i = 0; i < context.m_level; ++i)
    {
        w /= 2;
        h /= 2;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    CIntRect pr = context.TilePixelRect();
    int x0 = pr.left, y0 = pr.top;
    for (int j = y0 / h; j <= (pr.bottom - 1) / h; ++j)
        for (int i = x0 / w; i <= (pr.right - 1) / w; ++i)
        {
            int cx = i * w - x0;
            int cy = j * h - y0;
            long sum = 0;
            for (int l = 0; l < h; ++l)
            {
                const std::uint8_t* row = source->GetPixelPtr(cx, cy + l);
                for (int k = 0; k < w; ++k)
                    sum += row[k];
            }
            int mean = static_cast<int>(sum / (static_cast<long>(w) * h));
            for (int l = 0; l < h; ++l)
            {
                int y = cy + l;
                const std::uint8_t* row = source->GetPixelPtr(cx, y);
                std::uint8_t* out = destination->GetPixelPtr(cx, y);
                for (int k = 0; k < w; ++k)
                {
                    int x = cx + k;
                    if (!mask)
                    {
                        out[k] = static_cast<std::uint8_t>(mean);
                        continue;
                    }
                    int mv = (x >= 0 && x < TILE_SIZE && y >= 0 && y < TILE_SIZE)
                                 ? mask->GetPixel(x, y)
                                 : 0;
                    int d = row[k];
                    out[k] = static_cast<std::uint8_t>(
                        mv == 0 ? d : (mv == 255 ? mean : d * (255 - mv) / 255 + mv * mean / 255));
                }
            }
        }
    return 1;
}

int MotionBlurOffsets(int angle, int distance, int copies, int* dx, int* dy)
{
    int n = std::clamp(copies, 1, MAX_MOTION_COPIES);
    // Offsets reach at most the distance, which the border bounds.
    double d = std::clamp(distance, -128, 128);
    double phi = angle * 3.141592653589793 / 180;
    double step = d / n;
    for (int k = 1; k <= n; ++k)
    {
        dx[k - 1] = static_cast<int>(std::cos(phi) * k * step);
        dy[k - 1] = static_cast<int>(std::sin(phi) * k * step);
    }
    return n;
}

int MotionBlurPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                     const CFilterTileContext& context)
{
    CopyPaddedCenter(destination, source);
    int dx[MAX_MOTION_COPIES], dy[MAX_MOTION_COPIES];
    int n = MotionBlurOffsets(context.Param(0), context.Param(1), context.Param(2), dx, dy);
    std::ptrdiff_t offsets[MAX_MOTION_COPIES];
    for (int k = 0; k < n; ++k)
        offsets[k] = static_cast<std::ptrdiff_t>(dy[k]) * source->GetStride() + dx[k];
    const CIntRect& vr = context.m_validRect;
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        const std::uint8_t* p = source->GetPixelPtr(vr.left, y);
        std::uint8_t* out = destination->GetPixelPtr(vr.left, y);
        for (int x = vr.left; x < vr.right; ++x, ++p, ++out)
        {
            int sum = 0;
            for (int k = 0; k < n; ++k)
                sum += p[offsets[k]];
            *out = MaskMix(*p, sum / n, m, x);
        }
    }
    return 1;
}

// --- Unsharp Mask ---

namespace
{

struct CUnsharpSettings
{
    int amount;
    int radius;
    int threshold;
};

CUnsharpSettings UnsharpSettingsOf(const CFilterTileContext& context)
{
    CUnsharpSettings s;
    // The blur may reach no further than its 127-pixel limit; the amount is kept where
    // e * amount stays inside 32 bits.
    s.amount = std::clamp(context.Param(0), -1000000, 1000000);
    s.radius = std::clamp(HalveForLevel(context.Param(1), context.m_level), 0, 127);
    s.threshold = context.Param(2);
    return s;
}

} // namespace

void UnsharpScratchBorders(const CFilterTileContext& context, int borders[2])
{
    borders[0] = std::max(UnsharpSettingsOf(context).radius, 1);
    borders[1] = 1;
}

int UnsharpMaskChannelPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                             const CFilterTileContext& context)
{
    CPaddedTile* blur = new CPaddedTile(1);
    CPaddedTile* scratch[2] = {nullptr, blur};
    const int ok = blur && blur->IsValid() &&
                   UnsharpMaskChannelScratch(destination, source, mask, context, scratch);
    delete blur;
    return ok;
}

int UnsharpMaskChannelScratch(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                              const CFilterTileContext& context, CPaddedTile* const* scratch)
{
    CopyPaddedCenter(destination, source);
    CUnsharpSettings s = UnsharpSettingsOf(context);
    CPaddedTile* blur = scratch[1];
    if (!blur->BoxBlurFrom(*source, s.radius))
        return 0;
    const CIntRect& vr = context.m_validRect;
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        for (int x = vr.left; x < vr.right; ++x)
        {
            int v = source->GetPixel(x, y);
            int e = v - blur->GetPixel(x, y);
            int nv = std::abs(e) > s.threshold ? ClampFilterByte(v + e * s.amount / 100) : v;
            *destination->GetPixelPtr(x, y) = MaskMix(v, nv, m, x);
        }
    }
    return 1;
}

namespace
{

// The in-phase and quadrature channels' trips to 16 bits and back, by their 8-bit values offset
// to start at 0: the unsharp mask only moves the luminance between the two conversions.
struct CYiqRoundTrips
{
    constexpr CYiqRoundTrips()
    {
        for (int k = 0; k < 307; ++k)
            m_i[k] = static_cast<std::int16_t>((k * 65535 / 306) * 306 / 65535 - 153);
        for (int k = 0; k < 265; ++k)
            m_q[k] = static_cast<std::int16_t>((k * 65535 / 264) * 264 / 65535 - 132);
    }
    std::int16_t m_i[307] = {};
    std::int16_t m_q[265] = {};
};

constexpr CYiqRoundTrips YIQ_ROUND_TRIPS;

inline int ClampToByte(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

inline void ShiftLuminance(int r, int g, int b, long long delta16, int rgb[3])
{
    const int yy = (30 * r + 59 * g + 11 * b) / 100;
    const int ii = YIQ_ROUND_TRIPS.m_i[(60 * r - 28 * g - 32 * b) / 100 + 153];
    const int qq = YIQ_ROUND_TRIPS.m_q[(21 * r - 52 * g + 31 * b) / 100 + 132];
    // 65535 / 255 is 257 exactly.
    const long long moved = std::clamp<long long>(yy * 257LL + delta16, 0, 65535);
    const int y = static_cast<int>(moved * 255 / 65535);
    rgb[0] = ClampToByte(y + (95 * ii + 62 * qq) / 100);
    rgb[1] = ClampToByte(y + (-28 * ii - 64 * qq) / 100);
    rgb[2] = ClampToByte(y + (-111 * ii + 173 * qq) / 100);
}

} // namespace

void UnsharpShiftLuminance(int r, int g, int b, long long delta16, int rgb[3])
{
    ShiftLuminance(r, g, b, delta16, rgb);
}

void UnsharpShiftLuminanceReference(int r, int g, int b, long long delta16, int rgb[3])
{
    std::uint16_t yy, ii, qq, ro, go, bo;
    RgbToYiq(static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(g),
             static_cast<std::uint16_t>(b), &yy, &ii, &qq);
    long long ny = std::clamp<long long>(yy + delta16, 0, 65535);
    YiqToRgb(static_cast<std::uint16_t>(ny), ii, qq, &ro, &go, &bo);
    rgb[0] = ro;
    rgb[1] = go;
    rgb[2] = bo;
}

int UnsharpMaskColorPadded(CPaddedTile* const* destinations, CPaddedTile* const* sources, int count,
                           CTile* mask, const CFilterTileContext& context)
{
    int borders[2];
    UnsharpScratchBorders(context, borders);
    CPaddedTile* gray = new CPaddedTile(borders[0]);
    CPaddedTile* blur = new CPaddedTile(borders[1]);
    CPaddedTile* scratch[2] = {gray, blur};
    const int ok = gray && blur && gray->IsValid() && blur->IsValid() &&
                   UnsharpMaskColorScratch(destinations, sources, count, mask, context, scratch);
    delete gray;
    delete blur;
    return ok;
}

int UnsharpMaskColorScratch(CPaddedTile* const* destinations, CPaddedTile* const* sources,
                            int count, CTile* mask, const CFilterTileContext& context,
                            CPaddedTile* const* scratch)
{
    CUnsharpSettings s = UnsharpSettingsOf(context);
    CPaddedTile* gray = scratch[0];
    CPaddedTile* blur = scratch[1];
    if (!FillGrayPadded(gray, sources, count, s.radius) || !blur->BoxBlurFrom(*gray, s.radius))
        return 0;
    for (int c = 0; c < count; ++c)
        CopyPaddedCenter(destinations[c], sources[c]);
    const CIntRect& vr = context.m_validRect;
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        for (int x = vr.left; x < vr.right; ++x)
        {
            int old[4] = {0, 0, 0, 0};
            for (int c = 0; c < count; ++c)
                old[c] = sources[c]->GetPixel(x, y);
            int nv[4] = {old[0], old[1], old[2], old[3]};
            int e = gray->GetPixel(x, y) - blur->GetPixel(x, y);
            if (std::abs(e) > s.threshold)
            {
                int delta = e * s.amount / 100;
                long long delta16 = static_cast<long long>(delta) * 65535 / 255;
                int rgb[3];
                if (count == 4)
                {
                    ShiftLuminance(255 - old[0], 255 - old[1], 255 - old[2], delta16, rgb);
                    nv[0] = 255 - rgb[0];
                    nv[1] = 255 - rgb[1];
                    nv[2] = 255 - rgb[2];
                }
                else
                {
                    ShiftLuminance(old[0], old[1], old[2], delta16, rgb);
                    nv[0] = rgb[0];
                    nv[1] = rgb[1];
                    nv[2] = rgb[2];
                }
            }
            for (int c = 0; c < count; ++c)
                *destinations[c]->GetPixelPtr(x, y) =
                    m ? MixThroughMask(old[c], nv[c], m[x]) : static_cast<std::uint8_t>(nv[c]);
        }
    }
    return 1;
}

// --- Sharpen Luminosity ---

namespace
{

// The amount within 1..10: 11 would divide by zero and beyond it the kernel turns negative.
int SharpenAmount(const CFilterTileContext& context)
{
    return std::clamp(context.Param(0), 1, 10);
}

inline int SharpenValue(const CPaddedTile* plane, int x, int y, int a)
{
    const std::uint8_t* p = plane->GetPixelPtr(x, y);
    int stride = plane->GetStride();
    int sum = p[-stride - 1] + p[-stride] + p[-stride + 1] + p[-1] + p[1] + p[stride - 1] +
              p[stride] + p[stride + 1];
    return (p[0] * (19 - a) - sum) / (11 - a);
}

} // namespace

int SharpenLuminosityChannelPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                                   const CFilterTileContext& context)
{
    CopyPaddedCenter(destination, source);
    int a = SharpenAmount(context);
    const CIntRect& vr = context.m_validRect;
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        for (int x = vr.left; x < vr.right; ++x)
        {
            int v = source->GetPixel(x, y);
            int d = ClampFilterByte(SharpenValue(source, x, y, a));
            std::uint16_t yy, ii, qq, g;
            GrayToYiq(static_cast<std::uint16_t>(v), &yy, &ii, &qq);
            YiqToGray(static_cast<std::uint16_t>(d * 256), ii, qq, &g);
            *destination->GetPixelPtr(x, y) = MaskMix(v, g & 255, m, x);
        }
    }
    return 1;
}

void SharpenScratchBorders(const CFilterTileContext&, int borders[2])
{
    borders[0] = 1;
    borders[1] = 1;
}

int SharpenLuminosityColorPadded(CPaddedTile* const* destinations, CPaddedTile* const* sources,
                                 int count, CTile* mask, const CFilterTileContext& context)
{
    CPaddedTile* gray = new CPaddedTile(1);
    CPaddedTile* scratch[2] = {gray, nullptr};
    const int ok = gray && gray->IsValid() &&
                   SharpenLuminosityColorScratch(destinations, sources, count, mask, context,
                                                 scratch);
    delete gray;
    return ok;
}

int SharpenLuminosityChannelScratch(CPaddedTile* destination, const CPaddedTile* source,
                                    CTile* mask, const CFilterTileContext& context,
                                    CPaddedTile* const*)
{
    return SharpenLuminosityChannelPadded(destination, source, mask, context);
}

int SharpenLuminosityColorScratch(CPaddedTile* const* destinations, CPaddedTile* const* sources,
                                  int count, CTile* mask, const CFilterTileContext& context,
                                  CPaddedTile* const* scratch)
{
    int a = SharpenAmount(context);
    CPaddedTile* gray = scratch[0];
    if (!FillGrayPadded(gray, sources, count, 1))
        return 0;
    for (int c = 0; c < count; ++c)
        CopyPaddedCenter(destinations[c], sources[c]);
    const CIntRect& vr = context.m_validRect;
    for (int y = vr.top; y < vr.bottom; ++y)
    {
        const std::uint8_t* m = GetFilterMaskRow(mask, y);
        for (int x = vr.left; x < vr.right; ++x)
        {
            int old[4] = {0, 0, 0, 0};
            for (int c = 0; c < count; ++c)
                old[c] = sources[c]->GetPixel(x, y);
            int s = SharpenValue(gray, x, y, a);
            int nv[4] = {old[0], old[1], old[2], old[3]};
            std::uint16_t yy, ii, qq, ro, go, bo;
            if (count == 4)
            {
                int l = ClampFilterByte(old[3] + s);
                RgbToYiq(static_cast<std::uint16_t>(255 - old[0]),
                         static_cast<std::uint16_t>(255 - old[1]),
                         static_cast<std::uint16_t>(255 - old[2]), &yy, &ii, &qq);
                YiqToRgb(static_cast<std::uint16_t>(l * 256), ii, qq, &ro, &go, &bo);
                nv[0] = 255 - ro;
                nv[1] = 255 - go;
                nv[2] = 255 - bo;
            }
            else
            {
                int d = ClampFilterByte(s);
                RgbToYiq(static_cast<std::uint16_t>(old[0]), static_cast<std::uint16_t>(old[1]),
                         static_cast<std::uint16_t>(old[2]), &yy, &ii, &qq);
                YiqToRgb(static_cast<std::uint16_t>(d * 256), ii, qq, &ro, &go, &bo);
                nv[0] = ro;
                nv[1] = go;
                nv[2] = bo;
            }
            for (int c = 0; c < count; ++c)
                *destinations[c]->GetPixelPtr(x, y) =
                    m ? MixThroughMask(old[c], nv[c], m[x]) : static_cast<std::uint8_t>(nv[c]);
        }
    }
    return 1;
}

// --- job forms ---

int MaximumKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job)
{
    return MaximumPadded(destination, source, mask, MakeFilterContext(job));
}

int MinimumKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job)
{
    return MinimumPadded(destination, source, mask, MakeFilterContext(job));
}

int WindowReach(CTileJob* job)
{
    return std::max(0, WindowRadius(MakeFilterContext(job)));
}

int MedianKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job)
{
    return MedianPadded(destination, source, mask, MakeFilterContext(job));
}

int MosaicKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job)
{
    return MosaicPadded(destination, source, mask, MakeFilterContext(job));
}

int MotionBlurReach(CTileJob* job)
{
    const CFilterTileContext context = MakeFilterContext(job);
    int dx[MAX_MOTION_COPIES], dy[MAX_MOTION_COPIES];
    const int n = MotionBlurOffsets(context.Param(0), context.Param(1), context.Param(2), dx, dy);
    int reach = 0;
    for (int k = 0; k < n; ++k)
        reach = std::max({reach, std::abs(dx[k]), std::abs(dy[k])});
    return reach;
}

int MotionBlurKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job)
{
    return MotionBlurPadded(destination, source, mask, MakeFilterContext(job));
}

int UnsharpReach(CTileJob* job)
{
    return UnsharpSettingsOf(MakeFilterContext(job)).radius;
}

int UnsharpMaskKernelChannel(CPaddedTile* destination, CPaddedTile* source, CTile* mask,
                             CTileJob* job)
{
    return UnsharpMaskChannelPadded(destination, source, mask, MakeFilterContext(job));
}

int UnsharpMaskKernelRgb(CPaddedTile** destinations, CPaddedTile** sources, CTile* mask,
                         CTileJob* job)
{
    return UnsharpMaskColorPadded(destinations, sources, 3, mask, MakeFilterContext(job));
}

int UnsharpMaskKernelCmyk(CPaddedTile** destinations, CPaddedTile** sources, CTile* mask,
                          CTileJob* job)
{
    return UnsharpMaskColorPadded(destinations, sources, 4, mask, MakeFilterContext(job));
}

int SharpenLuminosityReach(CTileJob*)
{
    return 1;
}

int SharpenLuminosityKernelChannel(CPaddedTile* destination, CPaddedTile* source, CTile* mask,
                                   CTileJob* job)
{
    return SharpenLuminosityChannelPadded(destination, source, mask, MakeFilterContext(job));
}

int SharpenLuminosityKernelRgb(CPaddedTile** destinations, CPaddedTile** sources, CTile* mask,
                               CTileJob* job)
{
    return SharpenLuminosityColorPadded(destinations, sources, 3, mask, MakeFilterContext(job));
}

int SharpenLuminosityKernelCmyk(CPaddedTile** destinations, CPaddedTile** sources, CTile* mask,
                                CTileJob* job)
{
    return SharpenLuminosityColorPadded(destinations, sources, 4, mask, MakeFilterContext(job));
}
