// Writes the colour book kiln ships with, colors/KilnProcess.acf: process inks and their
// overprints in steps, each with its CMYK percentages and the RGB colour the default
// separation tables show it as. Run as `color_book_generator <Resource folder>`.
#include "kiln/app/batch_services.h"
#include "kiln/color/color_files.h"
#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

struct CBookEntry
{
    const char* m_name;
    int m_cyan, m_magenta, m_yellow, m_black; // percent
};

const CBookEntry g_entries[] = {
    {"Cyan 100", 100, 0, 0, 0},  {"Cyan 75", 75, 0, 0, 0},      {"Cyan 50", 50, 0, 0, 0},
    {"Cyan 25", 25, 0, 0, 0},    {"Magenta 100", 0, 100, 0, 0}, {"Magenta 75", 0, 75, 0, 0},
    {"Magenta 50", 0, 50, 0, 0}, {"Magenta 25", 0, 25, 0, 0},   {"Yellow 100", 0, 0, 100, 0},
    {"Yellow 75", 0, 0, 75, 0},  {"Yellow 50", 0, 0, 50, 0},    {"Yellow 25", 0, 0, 25, 0},
    {"Black 100", 0, 0, 0, 100}, {"Black 75", 0, 0, 0, 75},     {"Black 50", 0, 0, 0, 50},
    {"Black 25", 0, 0, 0, 25},   {"Red", 0, 100, 100, 0},       {"Green", 100, 0, 100, 0},
    {"Blue", 100, 100, 0, 0},    {"Warm Gray", 0, 10, 20, 40},  {"Rich Black", 60, 40, 40, 100},
};

std::string Fraction(int percent)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", percent / 100.0);
    return text;
}

std::string Level(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", value / 255.0);
    return text;
}

unsigned Ink(int percent)
{
    return static_cast<unsigned>(percent * 255 / 100);
}

} // namespace

int main(int argc, char** argv)
{
    InstallBatchServices();
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <Resource folder>\n", argv[0]);
        return 2;
    }
    BuildDefaultCmyToRgbTables();

    const int count = static_cast<int>(sizeof g_entries / sizeof g_entries[0]);
    std::string book = "ACF 1.0\nKiln Process Colors\n";
    book += "LibraryVersion: 1.0\n";
    book += "Copyright: Kiln sample book, free to use\n";
    book += "AboutMessage: Process inks and their overprints in steps of a quarter.\n";
    book += "The RGB values show each colour through the shipped separation tables.\n";
    book += "Names: Full\n";
    book += "Rows: 4\n";
    book += "Entries: " + std::to_string(count) + "\n";
    book += "Prefix: Kiln\n";
    book += "Suffix: CV\n";
    book += "Models: CMYK RGB\n";
    book += "Data:\n";
    for (const CBookEntry& entry : g_entries)
    {
        std::uint16_t r, g, b;
        CmykToRgb(static_cast<std::uint16_t>(Ink(entry.m_cyan)),
                  static_cast<std::uint16_t>(Ink(entry.m_magenta)),
                  static_cast<std::uint16_t>(Ink(entry.m_yellow)),
                  static_cast<std::uint16_t>(Ink(entry.m_black)), &r, &g, &b);
        book += Fraction(entry.m_cyan) + " " + Fraction(entry.m_magenta) + " " +
                Fraction(entry.m_yellow) + " " + Fraction(entry.m_black) + " " + Level(r) + " " +
                Level(g) + " " + Level(b) + " " + entry.m_name + "\n";
    }

    const std::string path = std::string(argv[1]) + "/colors/KilnProcess.acf";
    if (!ReplaceFileContents(path.c_str(), reinterpret_cast<const std::uint8_t*>(book.data()),
                             static_cast<long>(book.size())))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
