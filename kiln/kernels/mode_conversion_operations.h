// Operations that change more than the pixels of one channel: the conversion of a tile's state
// to another colour mode (9), which restructures its channels, and the grey component
// replacement or under colour removal between the inks of a CMYK tile (10).
#pragma once

#include "kiln/operations/tile_operation.h"

class CTileChannelSet;

// p0 target mode (RGB, CMYK or Grayscale), p1 black start %, p2 black limit %, p3 black gamma
// in 24.8, p4 the source mode as recorded (not read). The spare state is the source of the
// conversion; the current state is rebuilt in place.
class CModeConvertOperation : public CTileOperation
{
public:
    void AccumulateChannels(int* colorMode, int* maskPresent, int* channelCount,
                            int* maximumChannelCount, const std::uint8_t* record) override;
    int NeedsSpareState() override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;

    int ConvertCmykToRgb(CTileJob* job);
    int ConvertCmykToGray(CTileJob* job);
    int ConvertGrayToCmyk(CTileJob* job);
    int ConvertGrayToRgb(CTileJob* job);
    int ConvertRgbToCmyk(CTileJob* job);
    int ConvertRgbToGray(CTileJob* job);
};

// p0 1 for GCR, 0 for UCR; p1 black ink limit %, p2 maximum ink coverage % (200-400), p3 start
// point %, p4 GCR amount %.
class CGcrUcrOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};
