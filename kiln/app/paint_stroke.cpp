// The live brush stroke of a document window: the modal loop that turns pointer samples into
// dabs through the composition's nib, keeps the brush outline and the Stamp marker on screen,
// and applies the brush styles and refreshes the view segment by segment.
#include "kiln/app/document_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kiln/app/application.h"
#include "kiln/app/cursors.h"
#include "kiln/color/color_conversion.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/messages.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/stroke_dabs.h"
#include "kiln/paint/stroke_palettes.h"
#include "kiln/paint/stroke_sampler.h"
#include "kiln/paint/style_kernels.h"
#include "kiln/paint/tablet.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tiled_image.h"

CIntRect g_paintBounds;
CObjectLayer* g_lastStrokeObject = nullptr;
CIntPoint g_lastStrokeEnd;
std::int32_t g_lastDabTime = 0;

void InitLastStrokeEnd()
{
    g_lastStrokeEnd = CIntPoint(0, 0);
}

namespace
{

// The window as the sampler sees it: the pointer comes from the stroke input.
class CWindowStrokeView final : public IStrokeWindow
{
public:
    explicit CWindowStrokeView(CDocumentWindow* window) : m_window(window) {}
    CIntPoint ViewPointToImage(CIntPoint view) const override
    {
        return m_window->ViewPointToImage(view);
    }
    CIntPoint ImagePointToView(CIntPoint image) const override
    {
        return m_window->ImagePointToView(image);
    }
    CIntPoint GetCursorInClient() const override
    {
        return m_window->ScreenToClientPoint(GetStrokeInput()->GetCursorPos());
    }

private:
    CDocumentWindow* m_window;
};

// The Direct work mode paints from the first object with a first anchor point.
CObjectLayer* FindStampSourceObject(CComposition* composition)
{
    for (int i = 0; i < composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = composition->GetObject(i);
        if (object && object->HasAnchorA())
            return object;
    }
    return nullptr;
}

// The grey that paints single channels and the mask is made from the stroke's colour the way
// the replay makes it from the recorded colour, which is all the journal keeps: any other grey
// would replay to another mask.
void GetPaintColors(IStrokePalettes* palettes, CComposition* composition, int colorMode,
                    CColor* color, std::uint16_t* grey)
{
    palettes->GetPaintColorForMode(colorMode, composition->GetColorTable(), color);
    const std::uint16_t channels[4] = {color->GetChannel(0), color->GetChannel(1),
                                       color->GetChannel(2), color->GetChannel(3)};
    *grey = WordChannelsToGray(static_cast<ColorMode>(colorMode), channels);
}

// Where the dab walk's dabs go: the nib through StampAndTrack, with the outline and the
// Stamp marker following and the sampler fed between dabs.
class CLiveDabSink final : public IStrokeDabSink
{
public:
    CLiveDabSink(CDocumentWindow* window, CBrushNib* nib, CObjectLayer* target, int level, int mode,
                 int axisLockAllowed)
        : m_window(window), m_nib(nib), m_target(target), m_level(level), m_mode(mode),
          m_axisLockAllowed(axisLockAllowed)
    {
    }
    int StampDab(CStrokeSample* sample, int* variant) override
    {
        return m_window->StampAndTrack(m_nib, m_target, m_level, sample, m_mode, variant);
    }
    int AfterDab(const CStrokeSample& sample, int spacingZero) override
    {
        if (spacingZero)
        {
            MoveOutline(sample);
            g_strokeSampler->AddSample(m_axisLockAllowed);
            return m_window->FlushStyleSegment(m_target, m_mode);
        }
        g_strokeSampler->AddSample(m_axisLockAllowed);
        MoveOutline(sample);
        m_window->DrawStampSourceMarker(m_mode, m_target, 2);
        return 1;
    }

    void MoveOutline(const CStrokeSample& sample)
    {
        m_window->DrawBrushOutline();
        m_window->SetBrushOutlineCenter(CRealPoint(g_strokeSampler->SampleToView(sample.m_point)));
        m_window->DrawBrushOutline();
    }

private:
    CDocumentWindow* m_window;
    CBrushNib* m_nib;
    CObjectLayer* m_target;
    int m_level;
    int m_mode;
    int m_axisLockAllowed;
};

} // namespace

// ---- brush outline and style segments ----

void CDocumentWindow::SetBrushOutlineSize(CIntPoint footprint)
{
    m_brushOutlineSize = CIntPoint(std::max(doc_view::ShiftBy(footprint.x, m_zoom), 4),
                                   std::max(doc_view::ShiftBy(footprint.y, m_zoom), 4));
}

CIntRect CDocumentWindow::GetBrushOutlineRect() const
{
    const auto left =
        static_cast<std::int32_t>(std::trunc(m_brushOutlineCenter.x - m_brushOutlineSize.x / 2));
    const auto top =
        static_cast<std::int32_t>(std::trunc(m_brushOutlineCenter.y - m_brushOutlineSize.y / 2));
    return CIntRect(left, top, left + m_brushOutlineSize.x, top + m_brushOutlineSize.y);
}

void CDocumentWindow::DrawBrushOutline()
{
    if (m_brushOutlineShown)
        DrawXorEllipse(GetBrushOutlineRect());
}

void CDocumentWindow::ResetStyleSegment()
{
    m_styleSegmentRect = CIntRect();
    m_styleSegmentDabs = 0;
}

int CDocumentWindow::AddToStyleSegment(const CIntRect* rect, CObjectLayer* target, int mode)
{
    m_styleSegmentRect =
        m_styleSegmentDabs == 0 ? *rect : CIntRect::Union(m_styleSegmentRect, *rect);
    ++m_styleSegmentDabs;
    const std::int64_t w = m_styleSegmentRect.Width();
    const std::int64_t h = m_styleSegmentRect.Height();
    if (w * w + h * h > 65536 || m_styleSegmentDabs > 10)
        return FlushStyleSegment(target, mode);
    return 1;
}

int CDocumentWindow::FlushStyleSegment(CObjectLayer* target, int mode)
{
    if (m_styleSegmentDabs == 0)
        return 1;
    int ok = 1;
    const int shown = g_app ? g_app->GetShowSelectionPath() : 0;
    const CIntRect r = CIntRect::Intersect(m_styleSegmentRect, g_paintBounds);
    CComposition* composition = GetComposition();
    if (!r.IsEmpty() && composition)
    {
        CBrushNib* nib = composition->GetBrushNib();
        const int level = composition->GetViewLevel();
        if (nib && nib->IsStyleBrush())
        {
            IStrokePalettes* palettes = g_strokePalettesService.Require();
            CTiledImage* image =
                level < target->GetLevelCount() ? target->GetLevel(level) : nullptr;
            ok = palettes && image;
            if (ok)
            {
                const int colorMode = composition->GetColorMode();
                CColor color;
                std::uint16_t grey = 0;
                GetPaintColors(palettes, composition, colorMode, &color, &grey);
                const int opacity = nib->GetParam(BRUSH_PARAM_OPACITY) * 255 / 100;
                const CIntRect local = target->RectDocumentToLocal(r, level);
                switch (nib->GetStyle())
                {
                case BRUSH_STYLE_FAST:
                {
                    const int p[4] = {opacity, PackStyleColor(color), colorMode, grey};
                    ok = image->ApplyFastStyle(local, p);
                    break;
                }
                case BRUSH_STYLE_SHADING:
                {
                    const int p[2] = {opacity, nib->IsOptionA()};
                    ok = image->ApplyShadingStyle(local, p);
                    break;
                }
                case BRUSH_STYLE_SPONGE:
                {
                    const int p[2] = {opacity, nib->IsOptionB()};
                    ok = image->ApplySpongeStyle(local, p);
                    break;
                }
                case BRUSH_STYLE_NOISE:
                {
                    const int p[2] = {opacity, level};
                    ok = image->ApplyNoiseStyle(local, p, nib->IsOptionA());
                    break;
                }
                case BRUSH_STYLE_TINT:
                {
                    const int p[3] = {opacity, PackStyleColor(color), colorMode};
                    ok = image->ApplyYiqStyle(local, p);
                    break;
                }
                case BRUSH_STYLE_CONTRAST:
                {
                    const int p[2] = {opacity, nib->IsOptionA()};
                    ok = image->ApplyContrastStyle(local, p);
                    break;
                }
                default:
                    break;
                }
            }
        }
        if (ok)
            ok = composition->CompositeViewRectNow(r);
        const CIntRect client = ImageRectToView(r);
        PushDC();
        IntersectClip(client);
        DrawObjectFrame(target);
        if (shown)
            XorSelectionPath();
        DrawStampSourceMarker(mode, target, 3);
        DrawBrushOutline();
        if (ok)
        {
            int cancelled = 0;
            ok = PaintViewRect(client, 0, nullptr, 0, &cancelled);
        }
        DrawBrushOutline();
        DrawStampSourceMarker(mode, target, 3);
        if (shown)
            XorSelectionPath();
        DrawObjectFrame(target);
        PopDC();
    }
    ResetStyleSegment();
    return ok;
}

int CDocumentWindow::PrepareLiveNib()
{
    CComposition* composition = GetComposition();
    CBrushNib* nib = composition ? composition->GetBrushNib() : nullptr;
    const CBrushDescriptor* brush = g_app ? g_app->GetCurrentBrush() : nullptr;
    if (!nib || !brush)
        return 0;
    nib->SetDescriptor(*brush);
    return nib->EnsureDabCaches();
}

int CDocumentWindow::StampAndTrack(CBrushNib* nib, CObjectLayer* target, int level,
                                   CStrokeSample* sample, int mode, int* variant)
{
    if (!nib->StampSample(sample, variant))
        return 0;
    CIntRect bounds;
    nib->GetSampleBounds(&bounds);
    const CIntRect rect = target->RectLocalToDocument(bounds, level);
    const int ok = AddToStyleSegment(&rect, target, mode);
    g_lastDabTime = GetStrokeInput()->GetMilliseconds();
    return ok;
}

// ---- the stroke ----

void CDocumentWindow::PaintStroke(CIntPoint press, int mode)
{
    EnableCursorChanges(0);
    SetStrokeInProgress(1);
    int ok = 1;
    int report = 1;
    int openedStep = 0;
    IStrokeInput* input = GetStrokeInput();
    CImageDocument* document = GetDocument();
    CComposition* composition = GetComposition();
    CObjectLayer* target =
        composition ? composition->HitTestObject(ViewPointToImage(press)) : nullptr;
    if (document && composition && document->CommitTransforms() &&
        CheckSwapForSelectedObjects(document) && target && target->DiscardRedo())
    {
        const int level = composition->GetViewLevel();
        const int maskMode = composition->GetMaskMode();
        const int colorMode = composition->GetColorMode();
        IStrokePalettes* palettes = g_strokePalettesService.Require();
        if (!palettes)
        {
            ok = 0;
            report = 0;
        }
        const int aligned = palettes && palettes->IsStampAligned() && !input->IsShiftDown();
        document->BeginObjectEdit();

        if (ok && mode == PAINT_MASK_BRUSH && maskMode != MASK_MODE_QUICK)
        {
            ShowErrorBox(IDS_SWITCH_TO_QUICKMASK);
            ok = 0;
            report = 0;
        }
        CObjectLayer* source = target;
        if (!IsKilnMode())
            if (CObjectLayer* found = FindStampSourceObject(composition))
                source = found;
        if (ok && mode == PAINT_STAMP && !source->HasAnchorA())
        {
            ShowErrorBox(IDS_NO_STAMP_ANCHOR);
            ok = 0;
            report = 0;
        }
        if (ok)
            ok = PrepareLiveNib();
        CBrushNib* nib = composition->GetBrushNib();
        ResetStyleSegment();

        CTiledImage* image = level < target->GetLevelCount() ? target->GetLevel(level) : nullptr;
        CIntRect tileRange;
        CIntRect pixelRect;
        if (image)
        {
            if (IsKilnMode())
            {
                // Only the tiles of the view level under the window are painted live; the
                // journal makes the other levels.
                g_paintBounds = ViewRectToImage(ObjectRectToView(target));
                tileRange =
                    image->TileRangeOfRect(target->RectDocumentToLocal(g_paintBounds, level));
            }
            else
            {
                tileRange = image->GetTileGridRect();
            }
            pixelRect = CTiledImage::TileRangeToPixelRect(tileRange);
            if (!IsKilnMode())
                pixelRect = image->GetPixelRect();
            g_paintBounds = target->RectLocalToDocument(pixelRect, level);
        }
        else
        {
            ok = 0;
        }

        if (ok && maskMode == MASK_MODE_QUICK && !target->HasMask(level))
            ok = target->RecordFillMask(255);
        if (ok && mode != PAINT_ERASE_FROM_UNDO)
        {
            ok = target->RecordCheckpoint(1);
            openedStep = ok;
        }
        if (ok)
            ok = target->UpdateTilesInRect(level, pixelRect);

        if (ok)
        {
            BeginDraw();
            CColor color;
            std::uint16_t grey = 0;
            GetPaintColors(palettes, composition, colorMode, &color, &grey);
            const CIntPoint footprint = nib->GetFootprint(nib->GetSizeScale());
            CWindowStrokeView view(this);
            CStrokeSample current;
            if (input->IsShiftDown() && target == g_lastStrokeObject && mode != PAINT_STAMP)
            {
                // The first stretch runs straight from the end of the previous stroke.
                const CIntPoint from =
                    ImagePointToView(target->LocalToDocument(g_lastStrokeEnd, level));
                g_strokeSampler->Begin(&current, from, &view, target, level, footprint);
                g_strokeSampler->AddSample(0);
            }
            else
            {
                g_strokeSampler->Begin(&current, press, &view, target, level, footprint);
            }

            const int smoothing = nib->GetParam(BRUSH_PARAM_SMOOTHING);
            const std::int32_t minimum = g_app ? g_app->GetMinTabletPressure() : 0;
            const int flow = nib->GetFlow();
            const int flowInterval = FlowIntervalMs(flow);
            double spacings[MAX_STROKE_VARIANTS] = {};
            CStrokeDabSettings settings;
            settings.m_spacing = nib->GetParam(BRUSH_PARAM_SPACING);
            settings.m_smoothing = smoothing;
            settings.m_speedScale = g_strokeSampler->GetSpeedScale();
            settings.m_maxPressure = GetTabletMaxPressure();
            settings.m_variantCount = nib->GetVariantSpacings(spacings);
            settings.m_variantSpacings = spacings;
            CStrokeDabWalker walker;
            walker.Begin(current, settings);

            ok = nib->BeginDabStroke(target->GetBrushTable(), target, source, level, &color,
                                     colorMode, grey, walker.GetCurrent(), &tileRange, mode,
                                     maskMode, aligned);
            if (!ok)
            {
                EndDraw();
            }
            else
            {
                g_lastStrokeObject = target;
                SetBrushOutlineShown(input->IsCapsLockOn());
                SetBrushOutlineSize(footprint);
                SetBrushOutlineCenter(CRealPoint(g_strokeSampler->SampleToView(current.m_point)));
                DrawBrushOutline();
                DrawStampSourceMarker(mode, target, 0);
                // With direction dynamics the first dab waits for the pointer to move.
                if (!nib->HasDirectionDynamics())
                    ok = StampAndTrack(nib, target, level, walker.GetCurrent(), mode,
                                       walker.GetVariant());
                const int axisLockAllowed = mode != PAINT_STAMP;
                CLiveDabSink sink(this, nib, target, level, mode, axisLockAllowed);
                auto penDown = [&]() { return GetTabletPressure() > minimum; };
                auto held = [&]()
                { return input->IsLeftButtonDown() || walker.GetPreviousPressure() > minimum; };
                while (input->IsLeftButtonDown() || penDown())
                {
                    while (ok && held())
                    {
                        CStrokeSample popped;
                        if (!g_strokeSampler->Pop(&popped))
                            break;
                        if (!(input->IsLeftButtonDown() || penDown()))
                            break;
                        ok = walker.TakeSample(popped, &sink);
                    }
                    if (!FlushStyleSegment(target, mode))
                        ok = 0;
                    while (flow != 0 && ok && held() && g_strokeSampler->IsEmpty())
                    {
                        if (input->GetMilliseconds() - g_lastDabTime >= flowInterval)
                        {
                            if (StampAndTrack(nib, target, level, walker.GetCurrent(), mode,
                                              walker.GetVariant()))
                                ok = FlushStyleSegment(target, mode);
                            else
                                ok = 0;
                        }
                        g_strokeSampler->AddSample(axisLockAllowed);
                    }
                    g_strokeSampler->AddSample(axisLockAllowed);
                    DrawStampSourceMarker(mode, target, 2);
                    if (!ok ||
                        (!input->IsLeftButtonDown() && walker.GetPreviousPressure() <= minimum))
                        break;
                }
                const CRealPoint last = walker.GetLastDab();
                g_lastStrokeEnd =
                    CIntPoint(static_cast<std::int32_t>(std::trunc(last.x + footprint.x / 2.0)),
                              static_cast<std::int32_t>(std::trunc(last.y + footprint.y / 2.0)));
                DrawStampSourceMarker(mode, target, 3);
                DrawBrushOutline();
                EndDraw();
                const CIntRect shownRect = ViewRectToImage(ObjectRectToView(target));
                if (!nib->EndDabStroke(composition, &shownRect))
                    ok = 0;
            }
        }
        if (openedStep && g_app)
            g_app->RefreshMenus();
        document->RefreshMemorySize();
    }
    if (!ok && report)
        ReportSystemError();
    EnableCursorChanges(1);
    SetStrokeInProgress(0);
    FlushMouseMessages();
}
