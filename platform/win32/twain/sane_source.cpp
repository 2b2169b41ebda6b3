// SANE's scanners as sources: the devices SANE lists, opened with sane_open, the mode, depth
// and resolution set through their options, the whole image read frame by frame and turned
// into the transfer's layout.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <sane/saneopts.h>

#include "platform/win32/host/host.h"
#include "platform/win32/twain/twain_internal.h"

namespace w32::twain
{

namespace
{

enum class SaneWish
{
    ByHost,
    On,
    Off
};

struct CSaneState
{
    bool started = false;
    SaneWish wish = SaneWish::ByHost;
    std::vector<std::pair<std::string, std::string>> options;
};

CSaneState& State()
{
    static CSaneState state;
    return state;
}

int FormatOf(const SANE_Parameters& p);

std::string StatusText(SANE_Status status)
{
    const char* text = sane_strstatus(status);
    return text ? text : "unknown error";
}

// A mode the dialog offers, and how the device is set for it.
struct CSaneMode
{
    std::string name;     // as shown
    std::string saneMode; // the "mode" option's value, empty when the device has none
    int depth;            // the "depth" to ask for, 0 to leave it
};

class CSaneSource : public ITwainSource
{
public:
    CSaneSource(SANE_Handle handle, std::string name) : m_handle(handle), m_name(std::move(name))
    {
        ApplyTestOptions();
        FindModes();
    }
    ~CSaneSource() override
    {
        sane_cancel(m_handle);
        sane_close(m_handle);
    }

    std::vector<std::string> Modes() const override
    {
        std::vector<std::string> names;
        for (const CSaneMode& m : m_modes)
            names.push_back(m.name);
        return names;
    }
    int CurrentMode() const override;
    double CurrentResolution() const override;
    bool ResolutionEditable() const override;
    void ResolutionRange(double* low, double* high) const override;
    bool Scan(int mode, double resolution, CTwainImage* image, std::string* error) override;
    std::uint32_t NominalBytesPerRow() const override
    {
        SANE_Parameters p{};
        if (sane_get_parameters(m_handle, &p) != SANE_STATUS_GOOD || p.bytes_per_line <= 0)
            return 0;
        return static_cast<std::uint32_t>(p.bytes_per_line);
    }
    std::uint32_t PreferredSize(const CTwainImage& image) const override
    {
        std::uint64_t size = std::uint64_t(image.bytesPerRow) * 64;
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 1u << 20));
    }
    // A device's blocks are as many rows as the application's block holds.
    int RowsPerBlock() const override { return 0; }

private:
    int OptionIndex(const char* name) const;
    const SANE_Option_Descriptor* Descriptor(int index) const
    {
        return index > 0 ? sane_get_option_descriptor(m_handle, index) : nullptr;
    }
    bool Settable(int index) const
    {
        const SANE_Option_Descriptor* d = Descriptor(index);
        return d && SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap);
    }
    bool SetString(int index, const std::string& value);
    bool SetWord(int index, SANE_Word value);
    bool GetWord(int index, SANE_Word* value) const;
    std::string GetString(int index) const;
    bool SetFromText(int index, const std::string& text);
    void ApplyTestOptions();
    void FindModes();
    bool OffersDepth(int depth) const;
    bool ReadFrames(std::vector<CSaneFrame>* frames, std::string* error);

    SANE_Handle m_handle;
    std::string m_name;
    std::vector<CSaneMode> m_modes;
};

int CSaneSource::OptionIndex(const char* name) const
{
    for (int i = 1;; ++i)
    {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, i);
        if (!d)
            return -1;
        if (d->name && std::strcmp(d->name, name) == 0)
            return i;
    }
}

bool CSaneSource::SetString(int index, const std::string& value)
{
    const SANE_Option_Descriptor* d = Descriptor(index);
    if (!d || d->type != SANE_TYPE_STRING || d->size <= 0 || !Settable(index))
        return false;
    std::vector<char> buffer(static_cast<size_t>(d->size) + 1, 0);
    std::strncpy(buffer.data(), value.c_str(), static_cast<size_t>(d->size) - 1);
    SANE_Int info = 0;
    return sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, buffer.data(), &info) ==
           SANE_STATUS_GOOD;
}

bool CSaneSource::SetWord(int index, SANE_Word value)
{
    const SANE_Option_Descriptor* d = Descriptor(index);
    if (!d || d->size != static_cast<SANE_Int>(sizeof(SANE_Word)) || !Settable(index) ||
        (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED && d->type != SANE_TYPE_BOOL))
        return false;
    SANE_Int info = 0;
    return sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &value, &info) ==
           SANE_STATUS_GOOD;
}

bool CSaneSource::GetWord(int index, SANE_Word* value) const
{
    const SANE_Option_Descriptor* d = Descriptor(index);
    if (!d || d->size != static_cast<SANE_Int>(sizeof(SANE_Word)) ||
        !SANE_OPTION_IS_ACTIVE(d->cap) ||
        (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED && d->type != SANE_TYPE_BOOL))
        return false;
    return sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, value, nullptr) ==
           SANE_STATUS_GOOD;
}

std::string CSaneSource::GetString(int index) const
{
    const SANE_Option_Descriptor* d = Descriptor(index);
    if (!d || d->type != SANE_TYPE_STRING || d->size <= 0 || !SANE_OPTION_IS_ACTIVE(d->cap))
        return {};
    std::vector<char> buffer(static_cast<size_t>(d->size) + 1, 0);
    if (sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) !=
        SANE_STATUS_GOOD)
        return {};
    return buffer.data();
}

bool CSaneSource::SetFromText(int index, const std::string& text)
{
    const SANE_Option_Descriptor* d = Descriptor(index);
    if (!d)
        return false;
    switch (d->type)
    {
    case SANE_TYPE_BOOL:
    {
        bool on = text == "yes" || text == "1" || strcasecmp(text.c_str(), "true") == 0;
        return SetWord(index, on ? SANE_TRUE : SANE_FALSE);
    }
    case SANE_TYPE_INT:
        return SetWord(index, static_cast<SANE_Word>(std::strtol(text.c_str(), nullptr, 10)));
    case SANE_TYPE_FIXED:
        return SetWord(index, SANE_FIX(std::strtod(text.c_str(), nullptr)));
    case SANE_TYPE_STRING:
        return SetString(index, text);
    default:
        return false;
    }
}

void CSaneSource::ApplyTestOptions()
{
    for (const auto& [name, value] : State().options)
    {
        int index = OptionIndex(name.c_str());
        if (index > 0)
            SetFromText(index, value);
    }
}

bool CSaneSource::OffersDepth(int depth) const
{
    const SANE_Option_Descriptor* d = Descriptor(OptionIndex(SANE_NAME_BIT_DEPTH));
    if (!d || !SANE_OPTION_IS_SETTABLE(d->cap))
        return false;
    if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list)
    {
        for (SANE_Int i = 1; i <= d->constraint.word_list[0]; ++i)
            if (d->constraint.word_list[i] == depth)
                return true;
        return false;
    }
    if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range)
        return depth >= d->constraint.range->min && depth <= d->constraint.range->max;
    return d->constraint_type == SANE_CONSTRAINT_NONE;
}

void CSaneSource::FindModes()
{
    const SANE_Option_Descriptor* d = Descriptor(OptionIndex(SANE_NAME_SCAN_MODE));
    std::vector<std::string> offered;
    if (d && d->type == SANE_TYPE_STRING && d->constraint_type == SANE_CONSTRAINT_STRING_LIST &&
        d->constraint.string_list)
        for (int i = 0; d->constraint.string_list[i]; ++i)
            offered.push_back(d->constraint.string_list[i]);
    auto has = [&](const char* value)
    {
        for (const std::string& o : offered)
            if (strcasecmp(o.c_str(), value) == 0)
                return true;
        return false;
    };
    auto spelled = [&](const char* value)
    {
        for (const std::string& o : offered)
            if (strcasecmp(o.c_str(), value) == 0)
                return o;
        return std::string(value);
    };
    int eight = OffersDepth(8) ? 8 : 0;
    if (has(SANE_VALUE_SCAN_MODE_COLOR))
        m_modes.push_back({"Color", spelled(SANE_VALUE_SCAN_MODE_COLOR), eight});
    if (has(SANE_VALUE_SCAN_MODE_GRAY))
        m_modes.push_back({"Gray", spelled(SANE_VALUE_SCAN_MODE_GRAY), eight});
    if (has(SANE_VALUE_SCAN_MODE_LINEART))
        m_modes.push_back({"Black and white", spelled(SANE_VALUE_SCAN_MODE_LINEART), 0});
    else if (has(SANE_VALUE_SCAN_MODE_GRAY) && OffersDepth(1))
        m_modes.push_back({"Black and white", spelled(SANE_VALUE_SCAN_MODE_GRAY), 1});
    if (m_modes.empty())
    {
        // A device without the usual modes scans the way it is set.
        SANE_Parameters p{};
        const char* name = "Gray";
        if (sane_get_parameters(m_handle, &p) == SANE_STATUS_GOOD)
            name = FormatOf(p) != SANE_FRAME_GRAY ? "Color"
                   : p.depth == 1                 ? "Black and white"
                                                  : "Gray";
        m_modes.push_back({name, "", 0});
    }
}

int CSaneSource::CurrentMode() const
{
    std::string mode = GetString(OptionIndex(SANE_NAME_SCAN_MODE));
    SANE_Word depth = 0;
    GetWord(OptionIndex(SANE_NAME_BIT_DEPTH), &depth);
    for (size_t i = 0; i < m_modes.size(); ++i)
    {
        const CSaneMode& m = m_modes[i];
        // Gray at depth 1 is the black-and-white mode of a device without "Lineart".
        if (strcasecmp(m.saneMode.c_str(), mode.c_str()) == 0 &&
            (m.depth == 0 || (m.depth == 1) == (depth == 1)))
            return static_cast<int>(i);
    }
    return 0;
}

double CSaneSource::CurrentResolution() const
{
    int index = OptionIndex(SANE_NAME_SCAN_RESOLUTION);
    const SANE_Option_Descriptor* d = Descriptor(index);
    SANE_Word value = 0;
    if (!d || !GetWord(index, &value))
        return 0;
    return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(value) : value;
}

bool CSaneSource::ResolutionEditable() const
{
    return Settable(OptionIndex(SANE_NAME_SCAN_RESOLUTION));
}

void CSaneSource::ResolutionRange(double* low, double* high) const
{
    const SANE_Option_Descriptor* d = Descriptor(OptionIndex(SANE_NAME_SCAN_RESOLUTION));
    double current = CurrentResolution();
    *low = *high = current;
    if (!d)
        return;
    auto unfix = [d](SANE_Word w)
    { return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w); };
    if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range)
    {
        *low = unfix(d->constraint.range->min);
        *high = unfix(d->constraint.range->max);
    }
    else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list &&
             d->constraint.word_list[0] > 0)
    {
        *low = 1e300;
        *high = -1e300;
        for (SANE_Int i = 1; i <= d->constraint.word_list[0]; ++i)
        {
            *low = std::min(*low, unfix(d->constraint.word_list[i]));
            *high = std::max(*high, unfix(d->constraint.word_list[i]));
        }
    }
    else if (d->constraint_type == SANE_CONSTRAINT_NONE)
    {
        *low = 1;
        *high = 32767;
    }
}

TW_FIX32 ToFix32(double value)
{
    value = std::clamp(value, 0.0, 32767.0);
    TW_FIX32 f;
    f.Whole = static_cast<TW_INT16>(std::floor(value));
    f.Frac = static_cast<TW_UINT16>(std::lround((value - std::floor(value)) * 65536.0) & 0xFFFF);
    return f;
}

bool CSaneSource::ReadFrames(std::vector<CSaneFrame>* frames, std::string* error)
{
    const size_t chunk = 64 * 1024;
    for (int pass = 0; pass < 3; ++pass)
    {
        SANE_Status status = sane_start(m_handle);
        if (status != SANE_STATUS_GOOD)
        {
            *error = "The scanner could not start: " + StatusText(status) + ".";
            return false;
        }
        CSaneFrame frame;
        status = sane_get_parameters(m_handle, &frame.parameters);
        if (status != SANE_STATUS_GOOD)
        {
            *error = "The scanner gave no image parameters: " + StatusText(status) + ".";
            return false;
        }
        for (;;)
        {
            size_t used = frame.bytes.size();
            if (used + chunk > MAX_IMAGE_BYTES)
            {
                *error = "The image is too large.";
                return false;
            }
            frame.bytes.resize(used + chunk);
            SANE_Int length = 0;
            status = sane_read(m_handle, frame.bytes.data() + used, static_cast<SANE_Int>(chunk),
                               &length);
            if (length < 0 || static_cast<size_t>(length) > chunk)
                length = 0;
            frame.bytes.resize(used + static_cast<size_t>(status == SANE_STATUS_GOOD ? length : 0));
            if (status == SANE_STATUS_EOF)
                break;
            if (status != SANE_STATUS_GOOD)
            {
                *error = "The scan failed: " + StatusText(status) + ".";
                return false;
            }
        }
        bool last = frame.parameters.last_frame != 0;
        frames->push_back(std::move(frame));
        if (last)
            return true;
    }
    *error = "The scanner sent more frames than an image has.";
    return false;
}

bool CSaneSource::Scan(int mode, double resolution, CTwainImage* image, std::string* error)
{
    if (mode < 0 || static_cast<size_t>(mode) >= m_modes.size())
        mode = 0;
    const CSaneMode& m = m_modes[static_cast<size_t>(mode)];
    if (!m.saneMode.empty())
        SetString(OptionIndex(SANE_NAME_SCAN_MODE), m.saneMode);
    if (m.depth)
        SetWord(OptionIndex(SANE_NAME_BIT_DEPTH), m.depth);
    // Options that only a mode makes active take their test values now.
    ApplyTestOptions();
    int resolutionIndex = OptionIndex(SANE_NAME_SCAN_RESOLUTION);
    if (resolution > 0 && Settable(resolutionIndex))
    {
        const SANE_Option_Descriptor* d = Descriptor(resolutionIndex);
        SANE_Word value = d->type == SANE_TYPE_FIXED
                              ? SANE_FIX(resolution)
                              : static_cast<SANE_Word>(std::lround(resolution));
        if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list &&
            d->constraint.word_list[0] > 0)
        {
            // The listed value nearest to the one asked for.
            SANE_Word best = d->constraint.word_list[1];
            for (SANE_Int i = 1; i <= d->constraint.word_list[0]; ++i)
                if (std::llabs(static_cast<long long>(d->constraint.word_list[i]) - value) <
                    std::llabs(static_cast<long long>(best) - value))
                    best = d->constraint.word_list[i];
            value = best;
        }
        SetWord(resolutionIndex, value);
    }
    std::vector<CSaneFrame> frames;
    bool read = ReadFrames(&frames, error);
    sane_cancel(m_handle);
    if (!read || !AssembleSaneFrames(frames, image, error))
        return false;
    double x = CurrentResolution();
    double y = x;
    int yIndex = OptionIndex(SANE_NAME_SCAN_Y_RESOLUTION);
    if (const SANE_Option_Descriptor* d = Descriptor(yIndex))
    {
        SANE_Word value = 0;
        if (GetWord(yIndex, &value))
            y = d->type == SANE_TYPE_FIXED ? SANE_UNFIX(value) : value;
    }
    image->xResolution = ToFix32(x);
    image->yResolution = ToFix32(y);
    return true;
}

} // namespace

bool SaneWanted()
{
    switch (State().wish)
    {
    case SaneWish::On:
        return true;
    case SaneWish::Off:
        return false;
    default:
        return !HostIsHeadless();
    }
}

std::vector<CSaneDevice> SaneDevices()
{
    std::vector<CSaneDevice> devices;
    CSaneState& state = State();
    if (!SaneWanted())
        return devices;
    if (!state.started)
    {
        SANE_Int version = 0;
        if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
            return devices;
        state.started = true;
    }
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return devices;
    for (int i = 0; list[i]; ++i)
    {
        if (!list[i]->name || !*list[i]->name)
            continue;
        devices.push_back({list[i]->name, list[i]->vendor ? list[i]->vendor : "",
                           list[i]->model ? list[i]->model : ""});
    }
    return devices;
}

void StopSane()
{
    CSaneState& state = State();
    if (state.started)
        sane_exit();
    state.started = false;
}

std::unique_ptr<ITwainSource> OpenSaneSource(const std::string& name, std::string* error)
{
    if (!State().started)
    {
        *error = "SANE is not running.";
        return nullptr;
    }
    SANE_Handle handle = nullptr;
    SANE_Status status = sane_open(name.c_str(), &handle);
    if (status != SANE_STATUS_GOOD || !handle)
    {
        *error = "The scanner could not be opened: " + StatusText(status) + ".";
        return nullptr;
    }
    return std::make_unique<CSaneSource>(handle, name);
}

// ---- frames to the transfer's layout ----

namespace
{

std::uint8_t SampleAt(const std::uint8_t* row, int depth, std::size_t index)
{
    if (depth == 8)
        return row[index];
    if (depth == 16)
    {
        std::uint16_t v;
        std::memcpy(&v, row + index * 2, 2);
        return static_cast<std::uint8_t>(v >> 8);
    }
    return (row[index / 8] & (0x80 >> (index % 8))) ? 255 : 0;
}

// The frame's format as a number: backends send values beyond the enumeration's (JPEG, IR).
int FormatOf(const SANE_Parameters& p)
{
    int format = 0;
    static_assert(sizeof(p.format) == sizeof(format));
    std::memcpy(&format, &p.format, sizeof(format));
    return format;
}

// The rows a frame holds: whole rows that came, no more than it announced.
bool FrameRows(const CSaneFrame& f, int samples, std::size_t* rows, std::string* error)
{
    const SANE_Parameters& p = f.parameters;
    if (p.pixels_per_line < 1 || p.pixels_per_line > 1000000 || p.bytes_per_line < 1 ||
        (p.depth != 1 && p.depth != 8 && p.depth != 16))
    {
        *error = "The scanner sent an image of a size or depth this program cannot take.";
        return false;
    }
    std::uint64_t needed = (std::uint64_t(p.pixels_per_line) * samples * p.depth + 7) / 8;
    if (std::uint64_t(p.bytes_per_line) < needed)
    {
        *error = "The scanner's rows are shorter than its pixels.";
        return false;
    }
    std::size_t got = f.bytes.size() / static_cast<std::size_t>(p.bytes_per_line);
    if (p.lines >= 0)
        got = std::min(got, static_cast<std::size_t>(p.lines));
    if (got == 0 || got > 65535 * 8)
    {
        *error = "The scanner sent no image.";
        return false;
    }
    *rows = got;
    return true;
}

} // namespace

bool AssembleSaneFrames(const std::vector<CSaneFrame>& frames, CTwainImage* image,
                        std::string* error)
{
    if (frames.empty())
    {
        *error = "The scanner sent no image.";
        return false;
    }
    CTwainImage out;
    const SANE_Parameters& first = frames[0].parameters;
    const int firstFormat = FormatOf(first);
    if (firstFormat == SANE_FRAME_GRAY || firstFormat == SANE_FRAME_RGB)
    {
        int samples = firstFormat == SANE_FRAME_RGB ? 3 : 1;
        std::size_t rows = 0;
        if (frames.size() != 1 || !FrameRows(frames[0], samples, &rows, error))
        {
            if (frames.size() != 1)
                *error = "The scanner sent an image this program cannot take.";
            return false;
        }
        out.width = first.pixels_per_line;
        out.height = static_cast<int>(rows);
        out.samples = samples;
        bool bits = samples == 1 && first.depth == 1;
        out.pixelType = bits ? TWPT_BW : samples == 1 ? TWPT_GRAY : TWPT_RGB;
        out.bitsPerSample = bits ? 1 : 8;
        std::uint64_t rowBytes =
            bits ? (std::uint64_t(out.width) + 7) / 8 : std::uint64_t(out.width) * samples;
        if (rowBytes * rows > MAX_IMAGE_BYTES)
        {
            *error = "The image is too large.";
            return false;
        }
        out.bytesPerRow = static_cast<std::uint32_t>(rowBytes);
        out.data.resize(static_cast<std::size_t>(rowBytes * rows));
        for (std::size_t y = 0; y < rows; ++y)
        {
            const std::uint8_t* src = frames[0].bytes.data() + y * first.bytes_per_line;
            std::uint8_t* dst = out.data.data() + y * rowBytes;
            if (bits || first.depth == 8)
                std::memcpy(dst, src, static_cast<std::size_t>(rowBytes));
            else
                for (std::size_t i = 0; i < rowBytes; ++i)
                    dst[i] = SampleAt(src, first.depth, i);
            if (bits && out.width % 8)
                dst[rowBytes - 1] &= static_cast<std::uint8_t>(0xFF00 >> (out.width % 8));
        }
    }
    else if (firstFormat == SANE_FRAME_RED || firstFormat == SANE_FRAME_GREEN ||
             firstFormat == SANE_FRAME_BLUE)
    {
        const CSaneFrame* planes[3] = {nullptr, nullptr, nullptr};
        for (const CSaneFrame& f : frames)
        {
            const int format = FormatOf(f.parameters);
            int plane = format == SANE_FRAME_RED     ? 0
                        : format == SANE_FRAME_GREEN ? 1
                        : format == SANE_FRAME_BLUE  ? 2
                                                     : -1;
            if (plane < 0 || planes[plane] ||
                f.parameters.pixels_per_line != first.pixels_per_line ||
                f.parameters.depth != first.depth)
            {
                *error = "The scanner's colour passes do not make one image.";
                return false;
            }
            planes[plane] = &f;
        }
        if (!planes[0] || !planes[1] || !planes[2])
        {
            *error = "The scanner's colour passes do not make one image.";
            return false;
        }
        std::size_t rows = SIZE_MAX;
        for (const CSaneFrame* f : planes)
        {
            std::size_t r = 0;
            if (!FrameRows(*f, 1, &r, error))
                return false;
            rows = std::min(rows, r);
        }
        out.width = first.pixels_per_line;
        out.height = static_cast<int>(rows);
        out.samples = 3;
        out.planar = true;
        out.pixelType = TWPT_RGB;
        out.bitsPerSample = 8;
        out.bytesPerRow = static_cast<std::uint32_t>(out.width);
        if (std::uint64_t(out.width) * rows * 3 > MAX_IMAGE_BYTES)
        {
            *error = "The image is too large.";
            return false;
        }
        out.data.resize(static_cast<std::size_t>(out.width) * rows * 3);
        std::uint8_t* dst = out.data.data();
        for (const CSaneFrame* f : planes)
            for (std::size_t y = 0; y < rows; ++y)
            {
                const std::uint8_t* src = f->bytes.data() + y * f->parameters.bytes_per_line;
                for (int x = 0; x < out.width; ++x)
                    *dst++ = SampleAt(src, first.depth, static_cast<std::size_t>(x));
            }
    }
    else
    {
        *error = "The scanner sent its image in a form this program cannot take.";
        return false;
    }
    *image = std::move(out);
    return true;
}

} // namespace w32::twain

namespace w32
{

void SetTwainSaneEnabled(bool on)
{
    twain::State().wish = on ? twain::SaneWish::On : twain::SaneWish::Off;
}

void SetTwainSaneOptions(const std::vector<std::pair<std::string, std::string>>& options)
{
    twain::State().options = options;
}

} // namespace w32
