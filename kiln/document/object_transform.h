// What the object transform engine needs of the painting engine's brushes to move recorded
// strokes into a new frame, and the centred frame mapping the rewrites share.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/foundation/service_slot.h"

class CBrushNib;

class IBrushFootprint
{
public:
    // The level the brush's dabs are stored at.
    virtual int GetSizeScaleExponent(CBrushNib* nib) = 0;
    // Half the extent of one dab under the matrix at the level, in level pixels.
    virtual CRealPoint GetDabHalfExtent(CBrushNib* nib, const CMatrix2x2& matrix, int level) = 0;
    // The dab footprint's size at the level.
    virtual CIntPoint GetFootprint(CBrushNib* nib, int level) = 0;

protected:
    ~IBrushFootprint() = default;
};

extern CServiceSlot<IBrushFootprint> g_brushFootprintService;

// The mapping of a point of the frame of m to the frame of n for an untransformed size:
// p -> n (m^-1 p + o1) + o2, each frame with its origin at its top-left pixel centre.
struct CFrameMapping
{
    CMatrix2x2 inverse; // m^-1
    CRealPoint o1;
    CMatrix2x2 n;
    CRealPoint o2;

    CFrameMapping(CIntPoint size, const CMatrix2x2& m, const CMatrix2x2& n);
    CRealPoint Map(CRealPoint p) const;
};

// The smallest x and y of the pixel-centre corners of a size under t, about their centre.
CRealPoint CentredFrameMinimum(CIntPoint size, const CMatrix2x2& t);
