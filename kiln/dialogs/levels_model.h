// What the Levels dialog edits, free of windows: the channel entries with their points and
// gammas, the lookup table of each entry, the histograms, Auto, the black and white point
// picks and the levels file (".lvl": per entry five little-endian int32, input black, input
// white, gamma in 24.8 fixed point, output black, output white; no header).
//
// Every entry's values are in brightness: CMYK channels hold ink, so their tables are built
// from the inverted points (255 - white, 255 - black, ...) and 1 / gamma, and the points that
// Auto and the picks find in ink are turned into brightness before they are stored.
#pragma once

#include <cstdint>
#include <memory>

#include "kiln/kernels/lut_set.h"

class CColor;

constexpr int LEVELS_MAX_ENTRIES = 32;
constexpr int LEVELS_FILE_ENTRY_BYTES = 20;
// A gamma below the tables' floor would place the marker by dividing by (almost) zero; one
// above what any marker stands for is no tone curve a user could want.
constexpr double LEVELS_MIN_GAMMA = 0.1;
constexpr double LEVELS_MAX_GAMMA = 128.0;
// The Auto cut-offs' defaults, in percent of the pixels.
constexpr int LEVELS_DEFAULT_BLACK_CUTOFF = 3;
constexpr int LEVELS_DEFAULT_WHITE_CUTOFF = 97;

struct CLevelsEntry
{
    int m_inputBlack = 0;
    int m_inputWhite = 255;
    double m_gamma = 1.0;
    int m_outputBlack = 0;
    int m_outputWhite = 255;

    bool operator==(const CLevelsEntry&) const = default;
};

// The gamma limited to LEVELS_MIN_GAMMA .. LEVELS_MAX_GAMMA; not a number gives 1.
double LimitLevelsGamma(double gamma);
// Where the input slider's gamma marker stands for the gamma: trunc(b + (w - b) * 0.5 / g),
// kept between b + 1 and w - 1 (the gamma limited first) and on the line 0..255.
int GammaMarkerFor(int black, int white, double gamma);
// The gamma a marker stands for: 0.5 / ((m - b) / (w - b)), limited.
double GammaOfMarker(int black, int marker, int white);

// The levels file. Reading takes the whole file or nothing: a file that is empty, ends inside
// an entry or holds more entries than any dialog has is refused (FILE_INVALID_FORMAT) and
// nothing is stored; a readable file gives its entries (at most `capacity`, in file order) with
// the points limited to 0..255 and the gamma to the range above. FILE_OK or a negative code.
int ReadLevelsFile(int file, CLevelsEntry* entries, int capacity, int* count);
int WriteLevelsFile(int file, const CLevelsEntry* entries, int count);
// The same by path; the save goes through a temporary beside the file.
int ReadLevelsFilePath(const char* path, CLevelsEntry* entries, int capacity, int* count);
int WriteLevelsFilePath(const char* path, const CLevelsEntry* entries, int count);

class CLevelsModel
{
public:
    // The entries of a document in a colour mode: the composite entry first when there is
    // one, then one per channel, `channels[k]` being the channel of the k-th channel entry.
    // 0 when the count is out of range or an allocation failed.
    int Setup(int colorMode, int composite, const int* channels, int channelEntries);

    int GetEntryCount() const { return m_count; }
    int HasComposite() const { return m_composite; }
    int GetColorMode() const { return m_mode; }
    // The channel an entry stands for; -1 for the composite entry.
    int GetEntryChannel(int entry) const;
    CLevelsEntry& GetEntry(int i) { return m_entries[i]; }
    const CLevelsEntry& GetEntry(int i) const { return m_entries[i]; }
    const CChannelLutSet& GetTables() const { return *m_tables; }
    long* GetHistogram(int entry) { return m_histograms[entry]; }
    const long* GetHistogram(int entry) const { return m_histograms[entry]; }

    // The composite entry's histogram as the sum of the mode's colour channels' entries.
    void SumCompositeHistogram();
    // The entry's table from its stored values.
    void RebuildTable(int entry);
    // The entry's table from slider places: black, gamma marker and white of the input, and
    // the output ends (the gamma from the marker).
    void RebuildTableFromSliders(int entry, int black, int marker, int white, int outputBlack,
                                 int outputWhite);
    // Auto: every channel entry when the composite entry is current (which itself becomes the
    // identity; CMYK black keeps its values), else the current entry alone.
    void AutoLevels(int current, double blackCutoffPercent, double whiteCutoffPercent);
    // A black point (white 0) or white point (white 1) picked from a sample of the document's
    // colour mode: every channel entry (CMYK black excepted) takes the sample's value as that
    // point, gamma 1 and the full output range. The composite entry is left alone.
    void PickPoint(int white, int colorMode, const CColor& sample);
    // The entries read from a levels file (see ReadLevelsFile); a refused file changes nothing.
    int Load(int file);
    int Save(int file) const;

    // The tables to record on the document: with a composite entry each channel's table is
    // its own followed by the composite's (CMYK black: its own alone); without one, copies.
    // The destination holds one table per channel entry.
    void CombineTables(CChannelLutSet* destination) const;

private:
    bool IsCmyk() const;
    bool IsCmykBlack(int entry) const;
    void BuildTable(int entry, int black, int white, int outputBlack, int outputWhite,
                    double gamma);

    int m_mode = 0;
    int m_composite = 0;
    int m_count = 0;
    int m_channels[LEVELS_MAX_ENTRIES] = {};
    CLevelsEntry m_entries[LEVELS_MAX_ENTRIES];
    long m_histograms[LEVELS_MAX_ENTRIES][256] = {};
    std::unique_ptr<CChannelLutSet> m_tables;
};
