// Colour books (".acf"): the input is the one book of a folder. Every text, model and entry of
// the loaded book is read, in every colour mode.
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/read_text.h"
#include "fuzz/support/message_log.h"

#include "kiln/color/color_books.h"
#include "kiln/color/color_modes.h"
#include "kiln/foundation/color_values.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string folder = fuzz::ScratchFolder() + "/books";
    std::filesystem::create_directories(folder);
    fuzz::WriteScratchFile("books/book.acf", data, size);
    {
        CColorBooks books(folder.c_str());
        char text[256];
        books.ReadBookTitle(0, text, sizeof text);
        fuzz::ReadText(books.GetTitle());
        fuzz::ReadText(books.GetNotice());
        fuzz::ReadText(books.GetAboutMessage());
        fuzz::ReadText(books.GetPrefix());
        fuzz::ReadText(books.GetSuffix());
        for (int m = 0; m < books.GetModelCount(); ++m)
        {
            fuzz::ReadText(books.GetModelName(m));
            books.GetModelChannels(m);
        }
        int rows = books.GetRows();
        int columns = rows > 0 ? (books.GetEntryCount() + rows - 1) / rows : 0;
        for (int column = 0; column < columns && column < 8; ++column)
        {
            books.SetColumn(column);
            for (int row = 0; row < rows && row < 64; ++row)
            {
                books.GetEntryName(row, text, sizeof text);
                books.GetEntryDisplayName(row, text, sizeof text);
                for (int mode = 0; mode < COLOR_MODE_COUNT; ++mode)
                {
                    CColor color;
                    books.GetEntryColor(&color, row, static_cast<ColorMode>(mode));
                }
            }
        }
        books.SetColumn(0);
        int row = 0;
        books.FindEntryByPrefix("C", &row);
        books.FindEntryByPrefix("", &row);
    }
    fuzz::ForgetMessageBoxes();
    return 0;
}
