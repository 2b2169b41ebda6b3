#include "view_scale.h"

#include "paperset/model/model_host.h"

CViewScale CViewScale::FromHost()
{
    return CViewScale(HostReduction(), HostScreenResolution().cy);
}

double CViewScale::In(double pixels) const
{
    double perInch = reduction * pixelsPerInch;
    if (!(perInch > 0.0))
        return 0.0;
    return pixels / perInch;
}

CSize GridStepPixels(const CDoublePoint& gridInches, const CViewScale& scale)
{
    int x = scale.PxTrunc(gridInches.x);
    int y = scale.PxTrunc(gridInches.y);
    return CSize(x < 1 ? 1 : x, y < 1 ? 1 : y);
}
