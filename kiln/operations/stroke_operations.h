// The six operations that replay a recorded stroke on a tile: the bounds guard (1), the live
// stroke's opening record (2), the generated stroke's set-up (3), the live and the generated
// dab (7, 8) and the Stamp's extent (12). Only the dab operations touch pixels, and only
// through the painting engine's renderer; the others load the object's stroke state, clear the
// tile's coverage plane or name the tiles a stroke reads.
#pragma once

#include "kiln/operations/tile_operation.h"

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/foundation/service_slot.h"

#include <cstdint>

class CBrushNib;
class IHistoryObject;

// What the stroke records keep on the image object between a stroke's opening record and its
// dabs. The image objects implement it beside IHistoryObject.
class IStrokeObject
{
public:
    virtual void SetTextureSelector(std::int32_t selector) = 0;
    virtual std::int32_t GetTextureSelector() const = 0;
    virtual void SetBrushIndex(std::int16_t index) = 0;
    virtual std::int16_t GetBrushIndex() const = 0;
    // PaintMode: 0 brush, 1 erase from undo, 2 mask brush, 3 stamp.
    virtual void SetStrokeKind(std::int32_t kind) = 0;
    virtual std::int32_t GetStrokeKind() const = 0;
    virtual void SetPaintColor(const CColor& color) = 0;
    virtual CColor GetPaintColor() const = 0;
    // The composition's mask mode when the stroke was painted.
    virtual void SetStrokeMode(std::int32_t mode) = 0;
    virtual std::int32_t GetStrokeMode() const = 0;
    virtual void SetVariationFlags(std::uint8_t flags) = 0;
    virtual std::uint8_t GetVariationFlags() const = 0;
    // Non-zero: a generated dab takes its colour from the pixels under it.
    virtual void SetSampleColor(std::int32_t flag) = 0;
    virtual std::int32_t GetSampleColor() const = 0;
    // Level-0 pixels from a dab to the Stamp's source.
    virtual void SetCloneOffset(CIntPoint offset) = 0;
    virtual CIntPoint GetCloneOffset() const = 0;
    // The brush table's entry at an index; null when the table holds none there.
    virtual CBrushNib* GetStrokeBrush(int index) const = 0;
    // Rewrites the first `length` parameter bytes of the record at a journal index in place;
    // 1 on success.
    virtual int RecordStrokeStep(int historyIndex, const std::uint8_t* bytes, int length) = 0;

protected:
    ~IStrokeObject() = default;
};

// The object of a job as a stroke object; null for an object that keeps no stroke state.
IStrokeObject* GetStrokeObject(IHistoryObject* object);

// What the stroke operations need of the painting engine's brushes.
class IStrokeDabRenderer
{
public:
    // The pyramid level the brush's dab positions are recorded at.
    virtual int GetSizeScale(CBrushNib* nib) = 0;
    // The dab footprint (width, height) at a level.
    virtual CIntPoint GetFootprint(CBrushNib* nib, int level) = 0;
    virtual int GetParam(CBrushNib* nib, int index) = 0;
    // Readies the brush's tables for the dabs that follow; 1 on success.
    virtual int PrepareStroke(CBrushNib* nib) = 0;
    // Paints one recorded dab into one tile of a level. The point is the top-left corner of the
    // dab's footprint in pixels of the level, the clone offset in pixels of the level.
    virtual int RenderDab(CBrushNib* nib, IHistoryObject* object, CIntPoint tile,
                          CRealPoint point, std::uint8_t variant, const std::uint16_t* color,
                          int level, int colorMode, std::int32_t textureSelector,
                          std::uint8_t concentration, std::uint8_t opacity,
                          std::uint8_t blackness, int strokeMode, int strokeKind,
                          CIntPoint cloneOffset, int finalFlag) = 0;
    // The variations of a generated dab: the brush's dynamics with no pressure, speed or
    // direction, only their random part, against the tablet's pressure range.
    virtual void VaryDabColor(CBrushNib* nib, std::uint16_t* out, const std::uint16_t* color,
                              int colorMode) = 0;
    virtual std::uint8_t VaryDabSize(CBrushNib* nib) = 0;
    virtual std::uint8_t VaryDabConcentration(CBrushNib* nib) = 0;
    virtual std::uint8_t VaryDabBlackness(CBrushNib* nib) = 0;
    // The per-channel mean of the object's pixels under the dab within the tile, in the tile's
    // colour mode; 1 on success.
    virtual int SampleAreaColor(CBrushNib* nib, IHistoryObject* object, CIntPoint tile,
                                CRealPoint point, int level, int colorMode,
                                std::uint16_t* out) = 0;

protected:
    ~IStrokeDabRenderer() = default;
};

extern CServiceSlot<IStrokeDabRenderer> g_strokeDabRendererService;

// A level-0 rectangle at a level: both corners divided by 2^level, rounded outwards.
CIntRect ScaleStrokeRect(const CIntRect& rect, int level);

class CStrokeBoundsOperation : public CTileOperation
{
public:
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
    int AffectsTile(CTileJob* job) override;
    int GetSkipCount(CTileJob* job) override;
    int IsInterruptible() override;
};

class CStrokeParamsOperation : public CTileOperation
{
public:
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
    int NeedsPreviousState(const std::uint8_t* record, IHistoryObject* object) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int AffectsTile(CTileJob* job) override;
    int GetSkipCount(CTileJob* job) override;
    int IsInterruptible() override;
};

class CStrokeSetupOperation : public CTileOperation
{
public:
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int IsInterruptible() override;
};

class CStrokeOperation : public CTileOperation
{
public:
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int IsInterruptible() override;
};

class CDynamicStrokeOperation : public CTileOperation
{
public:
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int IsInterruptible() override;
};

class CStrokeExtentOperation : public CTileOperation
{
public:
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
    int GetInputTiles(CTileJob* job, CIntPoint** list, int* count) override;
    int GetDependentTiles(CTileJob* job, CIntPoint** list, int* count) override;
    int AffectsTile(CTileJob* job) override;
    // Whether the bounds moved by the level's offset meet the tile: it is read by the stroke.
    virtual int AffectsTileAtOffset(CTileJob* job);
};

// Registers the factories of the six operations; call before the registry is filled.
int RegisterStrokeOperations();
