#pragma once
// The geometry of the object tools: the step each mouse position gives the Resize, Rotate and
// Skew drags, the outline they show while they drag, the angle the Info readout shows, the
// scale of a resize to a given size, and the commit of a finished transform to the document.
// Points are image points at the view level.
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/real_geometry.h"

class CImageDocument;
class CObjectLayer;

// Corner indices of an object's outline.
constexpr int CORNER_TOP_LEFT = 0;
constexpr int CORNER_BOTTOM_LEFT = 1;
constexpr int CORNER_BOTTOM_RIGHT = 2;
constexpr int CORNER_TOP_RIGHT = 3;

// The pixels an outline covers: its bounds plus one, its corners lying on outer pixels.
CRealPoint OutlineSize(const CQuad& outline);

// The outline at the press turned by the matrix about its own centre.
CQuad TransformOutlineAboutCenter(const CQuad& press, const CMatrix2x2& matrix);

// The Resize drag's step with the cursor at `cursor`: the size the current outline grows to
// when its corner follows the cursor and the opposite side mirrors it about the centre; with
// keepAspect the height follows the width in the aspect of pressSize. 1 with the step's scale
// (new size / current size) when both new sides are above 0, else 0.
int ResizeStepScale(const CQuad& current, int corner, CRealPoint cursor, int keepAspect,
                    CRealPoint pressSize, CRealPoint* scale);

// The Rotate drag's step: the signed angle (radians) from the direction of the current corner
// to that of the cursor, both seen from the centre. 0 when either direction has no length.
int RotateStepAngle(CRealPoint center, CRealPoint corner, CRealPoint cursor, double* angle);

// The whole degrees the Info readout shows for an angle: radians x 180 / 3.14, truncated.
int RotationReadoutDegrees(double radians);

// The Skew drag's horizontal shear factor: the cursor's horizontal distance from the press
// corner over the outline's height, mirrored for the top corners. 0 when the height is not
// above 0 or the factor is 0; the matrix the drag then holds is the shear by twice it.
int SkewStepFactor(const CQuad& current, int corner, CRealPoint pressCorner, CRealPoint cursor,
                   double* factor);

// The scale that makes an object of the outline `outline` (view level) `size` full-resolution
// pixels large.
CRealPoint ScaleToSize(CIntPoint size, int viewLevel, const CQuad& outline);

// The commit of an interactive transform by `matrix` on top of the object's own: Direct mode
// resamples from the untransformed copy (undo kind 11), Kiln mode transforms every level (undo
// kind 10); the centre stays. 1 when done or refused for the swap space, 0 when it failed (the
// caller reports it).
int CommitObjectTransform(CImageDocument* document, CObjectLayer* object, const CMatrix2x2& matrix);

// The text size of a text object resized by the scale: by the smaller factor, truncated, at
// least 1.
int ScaledTextSize(int size, CRealPoint scale);

// The commit of a Resize on a text object of the Kiln mode: the text is set again at the
// scaled size and the object takes the size the text then measures (text-resize undo); the
// centre stays. A refused swap space keeps the old text size. 1 when done or refused, 0 when
// it failed (the caller reports it).
int CommitTextObjectResize(CImageDocument* document, CObjectLayer* object,
                           const CMatrix2x2& matrix);
