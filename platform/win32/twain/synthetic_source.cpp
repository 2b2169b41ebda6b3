// The synthetic sources tests add: a pattern in any pixel type, chunky or planar, at a fixed
// resolution, with the block size and preferred buffer size the test asks for.
#include <algorithm>

#include "platform/win32/twain/twain_internal.h"

namespace w32::twain
{

namespace
{

std::vector<std::unique_ptr<CSyntheticDefinition>>& Definitions()
{
    static std::vector<std::unique_ptr<CSyntheticDefinition>> definitions;
    return definitions;
}

int SamplesOf(int pixelType)
{
    switch (pixelType)
    {
    case TWPT_BW:
    case TWPT_GRAY:
    case TWPT_PALETTE:
        return 1;
    case TWPT_RGB:
    case TWPT_CMY:
    case TWPT_YUV:
    case TWPT_CIEXYZ:
        return 3;
    case TWPT_CMYK:
    case TWPT_YUVK:
        return 4;
    default:
        return 0;
    }
}

class CSyntheticSource : public ITwainSource
{
public:
    explicit CSyntheticSource(const TwainSyntheticImage& image) : m_image(image) {}

    std::vector<std::string> Modes() const override
    {
        return {PixelTypeModeName(m_image.pixelType)};
    }
    int CurrentMode() const override { return 0; }
    double CurrentResolution() const override
    {
        return m_image.xResolution.Whole + m_image.xResolution.Frac / 65536.0;
    }
    bool ResolutionEditable() const override { return false; }
    void ResolutionRange(double* low, double* high) const override
    {
        *low = *high = CurrentResolution();
    }
    bool Scan(int, double, CTwainImage* image, std::string* error) override
    {
        if (MakeSyntheticImage(m_image, image))
            return true;
        *error = "The test source cannot make an image of this size or type.";
        return false;
    }
    std::uint32_t NominalBytesPerRow() const override
    {
        CTwainImage shape;
        if (!Shape(&shape))
            return 0;
        return shape.bytesPerRow;
    }
    std::uint32_t PreferredSize(const CTwainImage& image) const override
    {
        if (m_image.preferredSize)
            return m_image.preferredSize;
        std::uint64_t size = std::uint64_t(image.bytesPerRow) * std::max(1, RowsPerBlock());
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xFFFFFFFFu));
    }
    int RowsPerBlock() const override { return std::max(1, m_image.rowsPerBlock); }

    bool Shape(CTwainImage* shape) const;

private:
    TwainSyntheticImage m_image;
};

} // namespace

const char* PixelTypeModeName(int pixelType)
{
    switch (pixelType)
    {
    case TWPT_BW:
        return "Black and white";
    case TWPT_GRAY:
        return "Gray";
    case TWPT_RGB:
        return "Color";
    case TWPT_PALETTE:
        return "Palette";
    case TWPT_CMY:
        return "CMY";
    case TWPT_CMYK:
        return "CMYK";
    case TWPT_YUV:
        return "YUV";
    case TWPT_YUVK:
        return "YUVK";
    case TWPT_CIEXYZ:
        return "CIE XYZ";
    default:
        return "Other";
    }
}

const std::vector<std::unique_ptr<CSyntheticDefinition>>& SyntheticSources()
{
    return Definitions();
}

std::unique_ptr<ITwainSource> OpenSyntheticSource(const CSyntheticDefinition& definition)
{
    return std::make_unique<CSyntheticSource>(definition.image);
}

// The image's layout without its pixels.
static bool ShapeOf(const TwainSyntheticImage& d, CTwainImage* image)
{
    int samples = SamplesOf(d.pixelType);
    if (samples == 0 || d.width < 1 || d.height < 1 || d.width > 65535 || d.height > 65535)
        return false;
    image->width = d.width;
    image->height = d.height;
    image->samples = samples;
    image->pixelType = d.pixelType;
    image->bitsPerSample = d.pixelType == TWPT_BW ? 1 : 8;
    image->planar = d.planar && samples > 1;
    image->xResolution = d.xResolution;
    image->yResolution = d.xResolution;
    std::uint64_t rowBytes = d.pixelType == TWPT_BW ? (std::uint64_t(d.width) + 7) / 8
                             : image->planar        ? std::uint64_t(d.width)
                                                    : std::uint64_t(d.width) * samples;
    if (rowBytes * image->TotalRows() > MAX_IMAGE_BYTES)
        return false;
    image->bytesPerRow = static_cast<std::uint32_t>(rowBytes);
    return true;
}

bool CSyntheticSource::Shape(CTwainImage* shape) const
{
    return ShapeOf(m_image, shape);
}

bool MakeSyntheticImage(const TwainSyntheticImage& d, CTwainImage* image)
{
    CTwainImage out;
    if (!ShapeOf(d, &out))
        return false;
    auto sample = d.sample ? d.sample : TwainSyntheticSample;
    out.data.assign(std::size_t(out.bytesPerRow) * out.TotalRows(), 0);
    std::uint8_t* p = out.data.data();
    if (d.pixelType == TWPT_BW)
    {
        for (int y = 0; y < out.height; ++y, p += out.bytesPerRow)
            for (int x = 0; x < out.width; ++x)
                if (d.sample ? d.sample(x, y, 0) != 0 : ((x + y) / 4) & 1)
                    p[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    else if (out.planar)
    {
        for (int s = 0; s < out.samples; ++s)
            for (int y = 0; y < out.height; ++y, p += out.bytesPerRow)
                for (int x = 0; x < out.width; ++x)
                    p[x] = static_cast<std::uint8_t>(sample(x, y, s) & 255);
    }
    else
    {
        for (int y = 0; y < out.height; ++y, p += out.bytesPerRow)
            for (int x = 0; x < out.width; ++x)
                for (int s = 0; s < out.samples; ++s)
                    p[x * out.samples + s] = static_cast<std::uint8_t>(sample(x, y, s) & 255);
    }
    *image = std::move(out);
    return true;
}

} // namespace w32::twain

namespace w32
{

void AddTwainSyntheticSource(const TwainSyntheticImage& image)
{
    auto definition = std::make_unique<twain::CSyntheticDefinition>();
    definition->productName = image.productName ? image.productName : "";
    definition->image = image;
    definition->image.productName = definition->productName.c_str();
    twain::Definitions().push_back(std::move(definition));
}

void ClearTwainSyntheticSources()
{
    twain::Definitions().clear();
}

int TwainSyntheticSample(int x, int y, int s)
{
    return (x * 3 + y * 5 + s * 64) & 255;
}

} // namespace w32
