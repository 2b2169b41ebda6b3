// What the source manager's parts share: an image read whole in the transfer's layout, the
// sources behind the manager (SANE's devices and the tests' synthetic ones) and its dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <win32.h>

#include <sane/sane.h>

namespace w32::twain
{

// An image as the memory transfer sends it: rows of bytesPerRow bytes, the planes of a planar
// image one after another.
struct CTwainImage
{
    int width = 0;
    int height = 0;
    int samples = 1;       // samples per pixel
    int bitsPerSample = 8; // 1 (TWPT_BW) or 8
    int pixelType = TWPT_GRAY;
    bool planar = false;
    TW_FIX32 xResolution = {0, 0};
    TW_FIX32 yResolution = {0, 0};
    std::uint32_t bytesPerRow = 0;
    std::vector<std::uint8_t> data;

    std::size_t TotalRows() const
    {
        return static_cast<std::size_t>(height) * (planar ? static_cast<std::size_t>(samples) : 1);
    }
};

// The largest image a source hands over (bytes); a larger one is refused, never cut.
constexpr std::uint64_t MAX_IMAGE_BYTES = std::uint64_t(1) << 30;

// One source while it is open.
class ITwainSource
{
public:
    virtual ~ITwainSource() = default;
    // The modes the dialog offers, in its order, and the one in effect.
    virtual std::vector<std::string> Modes() const = 0;
    virtual int CurrentMode() const = 0;
    // The resolution in effect (dots per inch) and the range the user may type; a source whose
    // resolution is fixed gives false from ResolutionEditable.
    virtual double CurrentResolution() const = 0;
    virtual bool ResolutionEditable() const = 0;
    virtual void ResolutionRange(double* low, double* high) const = 0;
    // Reads the whole image with these settings; false with the reason shown to the user.
    virtual bool Scan(int mode, double resolution, CTwainImage* image, std::string* error) = 0;
    // The bytes of one row before a scan (the memory set-up's estimate in states 4 and 5).
    virtual std::uint32_t NominalBytesPerRow() const = 0;
    // The buffer size the source asks for, for an image it read.
    virtual std::uint32_t PreferredSize(const CTwainImage& image) const = 0;
    // The most rows in one block (0: as many as fit).
    virtual int RowsPerBlock() const = 0;
};

// ---- synthetic sources ----
struct CSyntheticDefinition
{
    std::string productName;
    TwainSyntheticImage image; // its productName points at the string above
};
const std::vector<std::unique_ptr<CSyntheticDefinition>>& SyntheticSources();
std::unique_ptr<ITwainSource> OpenSyntheticSource(const CSyntheticDefinition& definition);
// The image a synthetic definition makes; false when its size or type cannot be made.
bool MakeSyntheticImage(const TwainSyntheticImage& definition, CTwainImage* image);
const char* PixelTypeModeName(int pixelType);

// ---- SANE ----
struct CSaneDevice
{
    std::string name; // SANE's device name ("test:0")
    std::string vendor;
    std::string model;
};
bool SaneWanted();
// Starts SANE on first use; its devices (none when SANE cannot start).
std::vector<CSaneDevice> SaneDevices();
// Ends SANE, closing nothing: the caller closed its source first.
void StopSane();
std::unique_ptr<ITwainSource> OpenSaneSource(const std::string& name, std::string* error);

// One frame as SANE delivered it.
struct CSaneFrame
{
    SANE_Parameters parameters{};
    std::vector<std::uint8_t> bytes;
};
// Turns the frames of one scan into the transfer's layout: GRAY 1 bit to TWPT_BW (1 = black),
// GRAY 8 to TWPT_GRAY, RGB 8 to chunky TWPT_RGB, RED/GREEN/BLUE frames to planar TWPT_RGB,
// 16-bit samples to their high 8 bits, 1-bit RGB to 0 or 255. Every size is checked against the
// bytes that came; false with the reason otherwise.
bool AssembleSaneFrames(const std::vector<CSaneFrame>& frames, CTwainImage* image,
                        std::string* error);

// ---- dialogs ----
// The modal "Select Source" dialog: the index chosen, or -1 on Cancel.
int RunSelectSourceDialog(HWND owner, const std::vector<std::string>& names, int initial);
// What the source's dialog asks of the manager.
class ISourceDialogOwner
{
public:
    virtual ~ISourceDialogOwner() = default;
    virtual void OnScan(HWND dialog, int mode, double resolution) = 0;
    virtual void OnCancel(HWND dialog) = 0;
};
// The source's modeless dialog, shown; null when it cannot be made.
HWND CreateSourceDialog(HWND owner, const std::string& productName, const ITwainSource& source,
                        ISourceDialogOwner* dialogOwner);

} // namespace w32::twain
