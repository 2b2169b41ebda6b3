// Image files in and out. A 10,000 x 10,000 RGB TIFF, PNG and JPEG opened into an object and
// saved back through the dispatchers, beside vips (one thread and all threads) and ImageMagick
// doing the same conversion in the same run when they are installed; and a 20,000 x 20,000 RGB
// LRG file written with its pyramid and reopened in place with every tile of every level read,
// in MB/s beside the disk's raw sequential speed, with the peak memory over the start, which
// must stay within the tile budget plus a small constant.
#include "kiln/app/batch_services.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/foundation/color_values.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tiled_image.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace
{

// FORMATS_BENCH_SCALE=n divides both sides by n for a quick run.
const int SCALE =
    std::getenv("FORMATS_BENCH_SCALE") ? std::atoi(std::getenv("FORMATS_BENCH_SCALE")) : 1;
const int IMAGE_SIDE = 10000 / (SCALE > 0 ? SCALE : 1);
const int LRG_SIDE = 20000 / (SCALE > 0 ? SCALE : 1);
constexpr long BUDGET_KB = 256L * 1024;

double Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Peak resident memory of the process in KB.
long PeakKB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Varied values: gradients under a hash, so that no area is flat and packing gains little.
std::uint8_t PatternAt(int x, int y, int c)
{
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(c) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<std::uint8_t>(((x + y * (c + 1)) >> 5) + ((h >> 24) & 63));
}

class CPatternSource final : public IImageSource
{
public:
    explicit CPatternSource(int width) : m_width(width) {}
    int GetRow(int row, int channel, std::uint8_t* buffer) override
    {
        for (int x = 0; x < m_width; ++x)
            buffer[x] = PatternAt(x, row, channel);
        return FILE_OK;
    }

private:
    int m_width;
};

CImageHeader RgbHeader(int side)
{
    CImageHeader h;
    h.m_colorMode = COLOR_MODE_RGB;
    h.m_width = side;
    h.m_height = side;
    h.m_planes = 3;
    return h;
}

bool HasProgram(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Seconds of a shell command, or -1 when it failed.
double TimeCommand(const std::string& command)
{
    double t = Now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        return -1;
    return Now() - t;
}

// Raw sequential write (with fsync) and read of 1 GiB, in MB/s.
void MeasureDisk(const std::string& folder, double* writeMBs, double* readMBs)
{
    const std::size_t chunk = 1 << 20;
    const int chunks = 1024;
    std::vector<char> buffer(chunk, 'k');
    std::string path = folder + "/raw.bin";
    int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    double t = Now();
    for (int i = 0; i < chunks && fd >= 0; ++i)
        if (::write(fd, buffer.data(), chunk) != static_cast<ssize_t>(chunk))
            break;
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
    *writeMBs = chunks / (Now() - t);
    fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    t = Now();
    while (fd >= 0 && ::read(fd, buffer.data(), chunk) > 0)
    {
    }
    if (fd >= 0)
        ::close(fd);
    *readMBs = chunks / (Now() - t);
    std::filesystem::remove(path);
}

// The peers write what kiln writes: its TIFF is LZW with the horizontal predictor, which is
// neither vips's nor ImageMagick's default.
struct CConversion
{
    const char* name;
    int format;
    const char* extension;
    const char* vipsSuffix;
    const char* magickOptions;
};

} // namespace

int main()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "formats-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return 1;
    std::string folder = pattern;
    std::string swap = folder + "/Kiln.swp";
    InstallBatchServices();
    long startKB = PeakKB();
    // Objects bring their tiles up to date through the operation tables, empty as their
    // histories are.
    static COperationRegistry operations;
    static CCompoundOperationTable compounds;
    if (!operations.FillBuiltins() || !compounds.FillBuiltins())
        return 1;
    SetOperationRegistry(&operations);
    SetCompoundTable(&compounds);
    CTileMemory tileMemory;
    if (!BuildProductTable() || !BuildUnitColorLists() ||
        !InitTileMemory(BUDGET_KB, swap.c_str(), swap.c_str()) || !InitLevelGlobals())
        return 1;
    static COpenFileRegistry registry;
    SetOpenFileRegistry(&registry);

    double diskWrite = 0;
    double diskRead = 0;
    MeasureDisk(folder, &diskWrite, &diskRead);
    std::printf("disk, raw sequential: write %.0f MB/s, read %.0f MB/s\n\n", diskWrite, diskRead);

    // --- outside formats: open into an object and save back ---
    const CConversion conversions[] = {
        {"TIFF", 7, ".tif", ".tif[compression=lzw,predictor=horizontal]",
         " -compress LZW -define tiff:predictor=2"},
        {"PNG", 13, ".png", ".png", ""},
        {"JPEG", 9, ".jpg", ".jpg", ""}};
    bool vips = HasProgram("vips");
    // ImageMagick 7 is "magick"; version 6 is reached by its own name, as "convert" may be
    // another program.
    const char* magickName = HasProgram("magick")            ? "magick"
                             : HasProgram("convert-im6.q16") ? "convert-im6.q16"
                                                             : "convert";
    bool magick = HasProgram(magickName);
    const double mpix = IMAGE_SIDE * double(IMAGE_SIDE) / 1e6;
    std::printf("%-6s %12s %14s %14s %14s   (open + save of %d x %d RGB, MPixel/s)\n", "format",
                "kiln", "vips 1 thread", "vips all", "ImageMagick", IMAGE_SIDE, IMAGE_SIDE);
    for (const CConversion& k : conversions)
    {
        std::string in = folder + "/in" + k.extension;
        std::string out = folder + "/out" + k.extension;
        CPatternSource source(IMAGE_SIDE);
        if (WriteImageFile(k.format, in.c_str(), RgbHeader(IMAGE_SIDE), &source, CWriteOptions()) !=
            FILE_OK)
        {
            std::printf("%-6s cannot write the input\n", k.name);
            continue;
        }
        double t = Now();
        int cancel = 0;
        int mode = 0;
        double resolution = 72;
        int unit = 1;
        CObjectLayer* object = ImportImageFile(in.c_str(), 1, k.format, 0, &mode, &resolution,
                                               &unit, 0, &cancel, nullptr);
        int ok = object &&
                 ExportImageFile(object, out.c_str(), k.format, 3, COLOR_MODE_RGB, unit, resolution,
                                 0, &cancel, ROW_SOURCE_OBJECT, nullptr, nullptr, nullptr, nullptr);
        double kiln = ok ? Now() - t : -1;
        if (!ok)
            std::printf("%-6s kiln could not %s the file\n", k.name, object ? "save" : "open");
        delete object;
        auto rate = [&](double seconds) { return seconds > 0 ? mpix / seconds : 0.0; };
        double v1 = vips ? TimeCommand("VIPS_CONCURRENCY=1 vips copy " + in + " '" + folder +
                                       "/vips1" + k.vipsSuffix + "'")
                         : -1;
        double vn =
            vips ? TimeCommand("vips copy " + in + " '" + folder + "/vipsn" + k.vipsSuffix + "'") : -1;
        double im = magick ? TimeCommand(std::string(magickName) + " " + in + k.magickOptions + " " +
                                         folder + "/magick" + k.extension)
                           : -1;
        auto show = [&](double seconds)
        {
            if (seconds <= 0)
                std::printf(" %14s", "-");
            else if (kiln <= 0)
                std::printf(" %8.1f %5s", rate(seconds), "-");
            else
                std::printf(" %8.1f x%4.2f", rate(seconds), seconds / kiln);
        };
        if (kiln > 0)
            std::printf("%-6s %12.1f", k.name, rate(kiln));
        else
            std::printf("%-6s %12s", k.name, "-");
        show(v1);
        show(vn);
        show(im);
        std::printf("\n");
        std::filesystem::remove(in);
        std::filesystem::remove(out);
    }
    std::printf("(beside the others: their speed and kiln's speed over theirs)\n\n");

    // --- LRG: write a pyramid, reopen it in place, read every tile of every level ---
    std::string lrg = folder + "/big.lrg";
    ResetPeak();
    long base = PeakKB();
    double t = Now();
    CPatternSource source(LRG_SIDE);
    int written = WriteLrgFromRows(lrg.c_str(), RgbHeader(LRG_SIDE), &source, 0, nullptr);
    double writeSeconds = Now() - t;
    long writePeak = PeakKB() - base;
    std::uintmax_t bytes = written == FILE_OK ? std::filesystem::file_size(lrg) : 0;
    const double rawMB = LRG_SIDE * double(LRG_SIDE) * 3 / 1e6;
    std::printf(
        "LRG %d x %d RGB: write %s, %.0f MB file, %.0f MB/s of level 0 (%.0f MB/s of file)\n",
        LRG_SIDE, LRG_SIDE, written == FILE_OK ? "ok" : "FAILED", bytes / 1e6, rawMB / writeSeconds,
        bytes / 1e6 / writeSeconds);
    ResetPeak();
    base = PeakKB();
    t = Now();
    CLrgOpenInfo info;
    CObjectLayer* opened = OpenLrgFile(lrg.c_str(), 1, 1, &info);
    long tiles = 0;
    long failed = 0;
    for (int i = 0; opened && i < opened->GetLevelCount(); ++i)
    {
        CTiledImage* level = opened->GetLevel(i);
        for (int r = 0; r < level->GetTileRows(); ++r)
        {
            for (int c = 0; c < level->GetTileColumns(); ++c)
            {
                ++tiles;
                if (!level->GetTileStack(c, r))
                    ++failed;
            }
            level->ReleaseTileRow(r);
        }
    }
    double readSeconds = Now() - t;
    long readPeak = PeakKB() - base;
    delete opened;
    delete info.m_colorTable;
    std::printf("LRG reopen in place: %ld tiles of 7 levels read (%ld failed), %.0f MB/s of file\n",
                tiles, failed, bytes / 1e6 / readSeconds);
    std::printf("disk beside: LRG write %.2f x raw write, LRG read %.2f x raw read\n",
                bytes / 1e6 / writeSeconds / diskWrite, bytes / 1e6 / readSeconds / diskRead);
    std::printf("peak memory over the start: write %.0f MB, read %.0f MB; tile budget %.0f MB\n",
                (writePeak + base - startKB) / 1024.0, (readPeak + base - startKB) / 1024.0,
                BUDGET_KB / 1024.0);

    SetOpenFileRegistry(nullptr);
    SetCompoundTable(nullptr);
    SetOperationRegistry(nullptr);
    ReleaseLevelGlobals();
    ShutdownTileMemory();
    FreeUnitColorLists();
    FreeProductTable();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
