#include "kiln/testing/outside_readers.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace kiln_test
{
namespace
{

// The path quoted for the shell.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What the command prints on its standard output; empty when it fails.
std::string Output(const std::string& command)
{
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return std::string();
    std::string out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    return pclose(pipe) == 0 ? out : std::string();
}

} // namespace

std::string Identify(const std::string& path, const std::string& format)
{
    return Output("identify -format " + Quoted(format) + " " + Quoted(path + "[0]"));
}

bool IdentifyResolution(const std::string& path, CIdentifiedResolution* resolution)
{
    std::istringstream text(Identify(path, "%x %y %U"));
    return static_cast<bool>(text >> resolution->m_x >> resolution->m_y >> resolution->m_unit);
}

Bytes DecodeRgb(const std::string& path, int* width, int* height)
{
    *width = *height = 0;
    std::istringstream size(Identify(path, "%w %h"));
    int w = 0, h = 0;
    if (!(size >> w >> h) || w <= 0 || h <= 0)
        return Bytes();
    const std::string rgb = path + ".decoded.rgb";
    const std::string command = "convert " + Quoted(path + "[0]") + " -depth 8 " +
                                Quoted("rgb:" + rgb) + " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return Bytes();
    Bytes bytes = ReadFileBytes(rgb);
    std::remove(rgb.c_str());
    if (bytes.size() != static_cast<std::size_t>(w) * h * 3)
        return Bytes();
    *width = w;
    *height = h;
    return bytes;
}

} // namespace kiln_test
