// The time from opening a 10,000 x 10,000 RGB TIFF to its first complete screen: the program
// started on the headless screen with the file on its command line, until its document window
// exists and the refresh queues and render jobs have nothing left to do. The start of the
// program alone (the same start without a file) is measured too and taken off.
//   DISPLAY_OPEN_BENCH_SIDE=n uses an n x n picture for a quick run.
#include "kiln/app/application.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/image_document.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/image_rows.h"
#include "kiln/foundation/paths.h"

#include <win32.h>
#include <win32_harness.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

const int SIDE = std::getenv("DISPLAY_OPEN_BENCH_SIDE")
                     ? std::atoi(std::getenv("DISPLAY_OPEN_BENCH_SIDE"))
                     : 10000;

double Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Smooth gradients with some texture, so that the file is neither flat nor noise.
class CGradientSource final : public IImageSource
{
public:
    int GetRow(int row, int channel, std::uint8_t* buffer) override
    {
        for (int x = 0; x < SIDE; ++x)
            buffer[x] = static_cast<std::uint8_t>((x * (channel + 1) / 40 + row / 40 +
                                                   ((x ^ row) & 15)) & 255);
        return FILE_OK;
    }
};

// Runs the program once; with a file, until its first complete screen. The seconds from the
// start to that moment (or to the first idle moment without a file); negative on failure.
double RunProgram(const std::string& file)
{
    // A fresh harness: no first instance left over to hand the file to.
    w32::HarnessReset();
    w32::HarnessSetScreenSize(1600, 1200);
    // A message on the way is a failed run: say what it was.
    w32::HarnessSetMessageBoxHook(
        [](const w32::HarnessMessageBox& box)
        {
            std::fprintf(stderr, "kiln says: %s\n", box.m_text.c_str());
            return box.m_defaultButton;
        });
    double reached = -1;
    const double start = Now();
    w32::HarnessSetIdleHook(
        [&reached, start, &file]()
        {
            if (!g_app || !Shell().m_frame || reached >= 0)
                return false;
            CImageDocument* document = g_app->GetActiveDocument();
            const bool shown = file.empty() || (document && document->GetView());
            if (!shown || !g_app->AreRefreshQueuesIdle() || !g_app->AreRenderJobsIdle())
                return false;
            reached = Now() - start;
            PostMessageA(Shell().m_frame, WM_COMMAND, 10120, 0);
            return true;
        });
    std::string commandLine = file;
    const int status =
        WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
    if (reached < 0)
        std::fprintf(stderr, "kiln ended with %d before %s\n", status,
                     file.empty() ? "its first idle moment" : "its first complete screen");
    w32::HarnessSetIdleHook(nullptr);
    return reached;
}

} // namespace

int main(int, char** argv)
{
    setenv("WIN32_HOST", "headless", 1);
    w32::SetProgramName("kiln");
    // The resource folder of the build tree, beside the program.
    const std::filesystem::path build =
        std::filesystem::weakly_canonical(std::filesystem::absolute(argv[0]))
            .parent_path()
            .parent_path()
            .parent_path() /
        "kiln";
    SetProgramFolderOverride(build.c_str());
    w32::HarnessSetScreenSize(1600, 1200);

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "kiln-display-open-bench";
    std::filesystem::create_directories(folder);
    const std::string tiff = (folder / "open.tif").string();
    CImageHeader header;
    header.m_colorMode = COLOR_MODE_RGB;
    header.m_width = SIDE;
    header.m_height = SIDE;
    header.m_planes = 3;
    CGradientSource source;
    if (WriteImageFile(FILE_FORMAT_TIFF, tiff.c_str(), header, &source, CWriteOptions()) !=
        FILE_OK)
    {
        std::fprintf(stderr, "cannot write %s\n", tiff.c_str());
        return 1;
    }

    const double startOnly = RunProgram("");
    const double withFile = RunProgram(tiff);
    std::filesystem::remove_all(folder);
    if (startOnly < 0 || withFile < 0)
    {
        std::fprintf(stderr, "the program did not reach its first complete screen\n");
        return 1;
    }
    std::printf("open %d x %d RGB TIFF to first complete screen: %.3f s "
                "(program start %.3f s, with the file %.3f s)\n",
                SIDE, SIDE, withFile - startOnly, startOnly, withFile);
    return 0;
}
