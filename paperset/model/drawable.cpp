#include "drawable.h"

#include <algorithm>
#include <cmath>

#include "model_host.h"
#include "tracker.h"

IMPLEMENT_DYNAMIC(CDrawable, CObject)

// Parent chains come from files; a damaged one may loop, so walks stop here.
static const int MAX_PARENT_DEPTH = 1000;

CDrawable::CDrawable()
    : m_parent(nullptr), m_angle(0.0), m_scale(1.0, 1.0), m_background(TRUE), m_fill(FALSE), m_attached(nullptr),
      m_reserved(0), m_visible(1), m_flags(0), m_tracker(nullptr)
{
}

CDrawable::CDrawable(const CDrawable& o)
    : CObject(), m_parent(o.m_parent), m_bounds(o.m_bounds), m_reservedPoint(o.m_reservedPoint), m_margins(o.m_margins),
      m_angle(o.m_angle), m_scale(o.m_scale), m_offset(o.m_offset), m_border(o.m_border),
      m_background(o.m_background), m_fill(o.m_fill), m_shadow(o.m_shadow),
      m_attached(o.m_attached != nullptr ? o.m_attached->Clone() : nullptr), m_reserved(o.m_reserved),
      m_visible(o.m_visible), m_flags(o.m_flags), m_outputRect(o.m_outputRect), m_marginPixels(o.m_marginPixels),
      m_tracker(nullptr)
{
}

CDrawable::~CDrawable()
{
    delete m_attached;
    delete m_tracker;
}

void CDrawable::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_bounds.Serialize(ar);
        m_reservedPoint.Serialize(ar);
        m_margins.Serialize(ar);
        m_scale.Serialize(ar);
        m_offset.Serialize(ar);
        m_background.Serialize(ar);
        m_fill.Serialize(ar);
        m_border.Serialize(ar);
        m_shadow.Serialize(ar);
        ar.WriteObject(m_parent);
        ar << m_angle;
        ar << (BYTE)m_visible;
        ar << m_flags;
        ar << m_reserved;
        ar.WriteObject(m_attached);
        return;
    }
    m_bounds.Serialize(ar);
    m_reservedPoint.Serialize(ar);
    m_margins.Serialize(ar);
    m_scale.Serialize(ar);
    m_offset.Serialize(ar);
    m_background.Serialize(ar);
    m_fill.Serialize(ar);
    m_border.Serialize(ar);
    m_shadow.Serialize(ar);
    CObject* parent = ar.ReadObject(RUNTIME_CLASS(CDrawable));
    // A parent is written before its children, so it can only be a reference back to an
    // object already read; one made by this read would belong to nobody.
    if (parent != nullptr && ar.WasLastObjectNew()) {
        delete parent;
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    if (parent == this)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_parent = static_cast<CDrawable*>(parent);
    BYTE visible = 0;
    ar >> m_angle;
    ar >> visible;
    m_visible = visible;
    ar >> m_flags;
    ar >> m_reserved;
    CObject* attached = ar.ReadObject(RUNTIME_CLASS(CDrawable));
    // The attached object is owned: only an object made by this read may become it, never
    // a reference back to one that something else already holds.
    if (attached != nullptr && !ar.WasLastObjectNew())
        AfxThrowArchiveException(CArchiveException::badIndex);
    delete m_attached;
    m_attached = static_cast<CDrawable*>(attached);
    // The attached object's parent is set only while it is drawn; a stored one could name
    // an object that does not outlive it.
    if (m_attached != nullptr)
        m_attached->m_parent = nullptr;
    delete m_tracker;
    m_tracker = nullptr;
    m_outputRect = CDoubleRect();
    m_marginPixels = CDoubleRect();
}

void CDrawable::CopyFrom(const CDrawable* o)
{
    if (o == nullptr || o == this)
        return;
    CDrawable* attached = o->m_attached != nullptr ? o->m_attached->Clone() : nullptr;
    delete m_attached;
    m_attached = attached;
    delete m_tracker;
    m_tracker = nullptr;
    m_parent = o->m_parent;
    m_bounds = o->m_bounds;
    m_reservedPoint = o->m_reservedPoint;
    m_margins = o->m_margins;
    m_angle = o->m_angle;
    m_scale = o->m_scale;
    m_offset = o->m_offset;
    m_border = o->m_border;
    m_background = o->m_background;
    m_fill = o->m_fill;
    m_shadow = o->m_shadow;
    m_reserved = o->m_reserved;
    m_visible = o->m_visible;
    m_flags = o->m_flags;
    m_outputRect = o->m_outputRect;
    m_marginPixels = o->m_marginPixels;
}

void CDrawable::Print(CDrawContext* context) { Draw(context); }

void CDrawable::DrawClipped(CDrawContext* context, const CRect& clip)
{
    (void)clip;
    Draw(context);
}

void CDrawable::Draw(CDrawContext* context)
{
    if (m_visible == 0)
        return;
    DrawBackground(context);
    DrawAttached(context);
    DrawShadow(context);
    DrawFill(context);
    DrawOutline(context);
}

void CDrawable::DeleteAttached()
{
    delete m_attached;
    m_attached = nullptr;
}

void CDrawable::SetAttached(CDrawable* object)
{
    if (object == m_attached)
        return;
    DeleteAttached();
    m_attached = object;
}

CDrawable* CDrawable::HitTest(CPoint point)
{
    if (m_visible == 0 || IsProject())
        return nullptr;
    CTracker* tracker = GetSharedTracker();
    tracker->SetupFromObject(this);
    return tracker->ContainsPoint(point) ? this : nullptr;
}

void CDrawable::CreateTracker()
{
    delete m_tracker;
    m_tracker = new CTracker;
    m_tracker->SetHasHandles(TRUE);
    m_tracker->SetupFromObject(this);
}

void CDrawable::DeleteTracker()
{
    delete m_tracker;
    m_tracker = nullptr;
}

void CDrawable::DrawTracker(CDC* dc, BOOL show)
{
    if (m_tracker != nullptr)
        m_tracker->Show(dc, show, m_border.m_dropEdge != 0, this);
}

CTracker* CDrawable::GetTracker() { return m_tracker; }
BOOL CDrawable::HasTracker() { return m_tracker != nullptr; }

void CDrawable::SetTracker(CTracker* tracker)
{
    if (tracker != m_tracker)
        delete m_tracker;
    m_tracker = tracker;
}

void CDrawable::CopyTypeAttributes(const CDrawable* other) { (void)other; }
CDoubleRect CDrawable::GetPageRect() { return CDoubleRect(); }
int CDrawable::CountObjects() { return 1; }
BOOL CDrawable::IsDrawable() { return TRUE; }
BOOL CDrawable::IsProject() { return FALSE; }
void CDrawable::LoadPersonalField(const char* section) { (void)section; }
void CDrawable::SavePersonalField(const char* section) { (void)section; }

void CDrawable::SetPersonalField(const char* section, const char* fieldName, const char* defaultText)
{
    (void)section;
    (void)fieldName;
    (void)defaultText;
}

void CDrawable::Show() { m_visible = 1; }
void CDrawable::Hide() { m_visible = 0; }

int CDrawable::ForEach(DrawableVisitor visitor, void* data)
{
    return visitor != nullptr && visitor(this, data) != 0 ? 1 : 0;
}

CDrawable* CDrawable::FindFirst(DrawablePredicate predicate, void* data, BOOL forward)
{
    (void)forward;
    return predicate != nullptr && predicate(this, data) ? this : nullptr;
}

void CDrawable::SetText(const CString& text) { (void)text; }
CString CDrawable::GetText() { return CString(); }
int CDrawable::GetVerticalAlignment() { return 0; }
int CDrawable::GetHorizontalAlignment() { return 0; }

void CDrawable::SetAlignment(int vertical, int horizontal)
{
    (void)vertical;
    (void)horizontal;
}

CDrawable* CDrawable::Edit(CModelHost* host, BOOL start)
{
    (void)host;
    (void)start;
    return this;
}

void CDrawable::Refit(int flag) { (void)flag; }

CDoubleRect CDrawable::GetExtent(int hint)
{
    (void)hint;
    return m_bounds;
}

// ---------------------------------------------------------------------------------------------
// Coordinates

void CDrawable::SetBounds(const CDoubleRect& r)
{
    m_offset = CDoublePoint(r.left, r.top);
    m_bounds = CDoubleRect(0, 0, r.right - r.left, r.bottom - r.top);
}

void CDrawable::OffsetBy(const CDoublePoint& d)
{
    m_offset.x += d.x;
    m_offset.y += d.y;
}

void CDrawable::MultiplyScale(const CDoublePoint& f)
{
    m_scale.x *= f.x;
    m_scale.y *= f.y;
}

void CDrawable::CopyAttributes(const CDrawable* o)
{
    if (o == nullptr)
        return;
    m_background = o->m_background;
    m_fill = o->m_fill;
    m_border = o->m_border;
    m_shadow = o->m_shadow;
}

CDrawable* CDrawable::GetProject()
{
    CDrawable* top = this;
    for (int depth = 0; top->m_parent != nullptr && depth < MAX_PARENT_DEPTH; ++depth)
        top = top->m_parent;
    if (top->m_parent == nullptr && top->IsProject())
        return top;
    CModelHost* host = GetModelHost();
    return host != nullptr ? host->GetCurrentPage() : nullptr;
}

CDoublePoint CDrawable::GetAbsoluteScale()
{
    CDoublePoint s(1.0, 1.0);
    CDrawable* d = this;
    for (int depth = 0; d != nullptr && depth < MAX_PARENT_DEPTH; ++depth) {
        s.x *= d->m_scale.x;
        s.y *= d->m_scale.y;
        if (d->IsProject())
            break;
        d = d->m_parent;
    }
    return s;
}

CDoublePoint CDrawable::GetAbsoluteOffset()
{
    CDoublePoint o(0.0, 0.0);
    CDrawable* d = this;
    for (int depth = 0; d != nullptr && depth < MAX_PARENT_DEPTH; ++depth) {
        o.x += d->m_offset.x;
        o.y += d->m_offset.y;
        if (d->IsProject())
            break;
        d = d->m_parent;
    }
    return o;
}

CDoublePoint CDrawable::GetMarginScale()
{
    CDoubleRect page = GetPageRect();
    // A page without size (a project without paper style) maps one to one.
    if (page.Width() == 0.0 || page.Height() == 0.0)
        return CDoublePoint(1.0, 1.0);
    const CDoubleRect& m = m_margins;
    CDoubleRect inner(page.left + m.left, page.top + m.top, page.right - m.right, page.bottom - m.bottom);
    return SizeRatio(inner, page);
}

CDoublePoint CDrawable::GetMarginOrigin()
{
    return CDoublePoint(ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, m_margins.left),
                        ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, m_margins.top));
}

void CDrawable::ApplyMarginMap(const CDoublePoint& f, const CDoublePoint& origin)
{
    if (IsAnnotation())
        return;
    m_outputRect.left = m_outputRect.left * f.x + origin.x;
    m_outputRect.right = m_outputRect.right * f.x + origin.x;
    m_outputRect.top = m_outputRect.top * f.y + origin.y;
    m_outputRect.bottom = m_outputRect.bottom * f.y + origin.y;
    OnMarginMap(f);
}

void CDrawable::UpdateOutput()
{
    CDoublePoint offset(0.0, 0.0);
    CDoublePoint scale(1.0, 1.0);
    if (m_parent != nullptr) {
        offset = m_parent->GetAbsoluteOffset();
        scale = m_parent->GetAbsoluteScale();
    }
    UpdateOutputWith(offset, scale);
}

void CDrawable::UpdateOutputWith(CDoublePoint o, CDoublePoint s)
{
    m_outputRect = m_bounds;
    CDoublePoint childScale(m_scale.x * s.x, m_scale.y * s.y);
    if (m_attached != nullptr && m_attached != this) {
        if (IsProject())
            m_attached->UpdateOutputWith(CDoublePoint(0.0, 0.0), childScale);
        else
            m_attached->UpdateOutputWith(CDoublePoint(o.x + m_offset.x, o.y + m_offset.y), childScale);
    }
    m_outputRect.left = (m_outputRect.left + m_offset.x + o.x) * childScale.x;
    m_outputRect.right = (m_outputRect.right + m_offset.x + o.x) * childScale.x;
    m_outputRect.top = (m_outputRect.top + m_offset.y + o.y) * childScale.y;
    m_outputRect.bottom = (m_outputRect.bottom + m_offset.y + o.y) * childScale.y;
    UpdateMarginPixels(s);
    if (IsProject()) {
        ApplyMarginMap(GetMarginScale(), GetMarginOrigin());
    } else if (m_parent != nullptr) {
        CDrawable* project = GetProject();
        if (project != nullptr)
            ApplyMarginMap(project->GetMarginScale(), project->GetMarginOrigin());
    }
}

void CDrawable::UpdateMarginPixels(CDoublePoint scale)
{
    (void)scale;
    if (IsProject())
        return;
    m_marginPixels.left = ConvertLength(MEASURE_POINTS, MEASURE_SCREEN_PIXELS, m_margins.left);
    m_marginPixels.top = ConvertLength(MEASURE_POINTS, MEASURE_SCREEN_PIXELS, m_margins.top);
    m_marginPixels.right = ConvertLength(MEASURE_POINTS, MEASURE_SCREEN_PIXELS, m_margins.right);
    m_marginPixels.bottom = ConvertLength(MEASURE_POINTS, MEASURE_SCREEN_PIXELS, m_margins.bottom);
}

void CDrawable::UpdateBoundsFromOutput()
{
    CDoubleRect r = m_outputRect;
    CDrawable* project = GetProject();
    // Looked up by name: the picture classes live in their own unit.
    const CRuntimeClass* clipart = CRuntimeClass::FromName("CClipart");
    BOOL parentlessClipart = m_parent == nullptr && clipart != nullptr && IsKindOf(clipart);
    if (!parentlessClipart && project != nullptr) {
        CDoublePoint origin = project->GetMarginOrigin();
        CDoublePoint f = project->GetMarginScale();
        r.left = (r.left - origin.x) / f.x;
        r.right = (r.right - origin.x) / f.x;
        r.top = (r.top - origin.y) / f.y;
        r.bottom = (r.bottom - origin.y) / f.y;
    }
    CDoublePoint s = GetAbsoluteScale();
    r.left /= s.x;
    r.right /= s.x;
    r.top /= s.y;
    r.bottom /= s.y;
    if (m_parent != nullptr) {
        CDoublePoint o = m_parent->GetAbsoluteOffset();
        r.left -= o.x;
        r.right -= o.x;
        r.top -= o.y;
        r.bottom -= o.y;
    }
    SetBounds(r);
}

void CDrawable::ScaleBy(CDoublePoint f)
{
    if (IsProject()) {
        m_bounds.right *= f.x;
        m_bounds.bottom *= f.y;
        return;
    }
    if (m_attached != nullptr && m_attached != this)
        m_attached->ScaleBy(f);
    m_bounds.right = f.x * m_bounds.right / m_scale.x;
    m_bounds.bottom = f.y * m_bounds.bottom / m_scale.y;
    m_scale = CDoublePoint(1.0, 1.0);
    m_offset.x *= f.x;
    m_offset.y *= f.y;
}

CRect CDrawable::GetPixelRect()
{
    if (m_angle != 0.0) {
        CTracker* tracker = GetSharedTracker();
        tracker->SetupFromObject(this);
        return tracker->GetBoundingBox();
    }
    CRect r = m_outputRect.ToRect();
    AddDropAndShadow(r);
    return r;
}

CRect CDrawable::GetTrackerPixelRect()
{
    if (m_tracker == nullptr)
        return CRect(0, 0, 0, 0);
    CRect r = m_tracker->GetBoundingBox();
    if (m_angle == 0.0)
        AddDropAndShadow(r);
    return r;
}

void CDrawable::AddDropAndShadow(CRect& r)
{
    if (m_border.m_dropEdge != 0) {
        int d = TruncToInt(ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, 0.095)) + 1;
        r.right = SaturateInt((long long)r.right + d);
        r.bottom = SaturateInt((long long)r.bottom + d);
    }
    if (m_shadow.m_on != 0) {
        long long dx = RoundHalfUp(ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, m_shadow.m_offset.x));
        long long dy = RoundHalfUp(ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, m_shadow.m_offset.y));
        CRect moved(SaturateInt(r.left + dx), SaturateInt(r.top + dy), SaturateInt(r.right + dx), SaturateInt(r.bottom + dy));
        CRect both;
        both.UnionRect(&r, &moved);
        r = both;
    }
}

CDoubleRect CDrawable::GetEdgeThickness()
{
    CDoubleRect t;
    if (m_border.m_edgeStyles == 0xFFFFFFFF)
        return t;
    BYTE styles[4];
    m_border.GetEdgeStyles(styles[0], styles[1], styles[2], styles[3]);
    double values[4];
    for (int i = 0; i < 4; ++i) {
        int style = styles[i];
        double v = 0.0;
        if (IsSolidEdgeStyle(style) || IsDoubleEdgeStyle(style)) {
            double w = HostReduction() * HostScreenResolution().cx * GetEdgeStyleWidth(style) / 72.0;
            if (w < 1.0)
                w = 1.0;
            v = IsDoubleEdgeStyle(style) ? 3.0 * w : w;
        } else if (style == 9 || style == 10) {
            v = 1.0;
        }
        values[i] = v;
    }
    t.left = values[0];
    t.top = values[1];
    t.right = values[2];
    t.bottom = values[3];
    return t;
}

CDoubleRect CDrawable::GetContentRect()
{
    CDoubleRect e = GetEdgeThickness();
    CDoubleRect r = m_outputRect;
    r.left += m_marginPixels.left + e.left;
    r.top += m_marginPixels.top + e.top;
    r.right -= m_marginPixels.right + e.right;
    r.bottom -= m_marginPixels.bottom + e.bottom;
    return r;
}

void CDrawable::AlignTo(int kind, const CDoubleRect& ref)
{
    CDoubleRect r(m_bounds.left + m_offset.x, m_bounds.top + m_offset.y, m_bounds.right + m_offset.x,
                  m_bounds.bottom + m_offset.y);
    double w = r.Width();
    double h = r.Height();
    switch (kind) {
    case ALIGN_LEFT: r.left = ref.left; r.right = r.left + w; break;
    case ALIGN_TOP: r.top = ref.top; r.bottom = r.top + h; break;
    case ALIGN_RIGHT: r.right = ref.right; r.left = r.right - w; break;
    case ALIGN_BOTTOM: r.bottom = ref.bottom; r.top = r.bottom - h; break;
    case ALIGN_SAME_HEIGHT: r.bottom = r.top + ref.Height(); break;
    case ALIGN_SAME_WIDTH: r.right = r.left + ref.Width(); break;
    case ALIGN_CENTER:
    case ALIGN_CENTER_VERT:
    case ALIGN_CENTER_HORZ: {
        CDoublePoint c = ref.CenterPoint();
        if (kind != ALIGN_CENTER_VERT) {
            r.left = c.x - w / 2;
            r.right = r.left + w;
        }
        if (kind != ALIGN_CENTER_HORZ) {
            r.top = c.y - h / 2;
            r.bottom = r.top + h;
        }
        break;
    }
    case ALIGN_REFIT:
        Refit(0);
        r = CDoubleRect(m_bounds.left + m_offset.x, m_bounds.top + m_offset.y, m_bounds.right + m_offset.x,
                        m_bounds.bottom + m_offset.y);
        break;
    default: break;
    }
    SetBounds(r);
}

BOOL CDrawable::MakeOutlineRgn(CRgn& region)
{
    CTracker* tracker = GetSharedTracker();
    tracker->SetupFromObject(this);
    return tracker->MakeRegion(region);
}

static CTracker* g_sharedTracker = nullptr;

CTracker* GetSharedTracker()
{
    if (g_sharedTracker == nullptr)
        g_sharedTracker = new CTracker;
    return g_sharedTracker;
}

void DestroySharedTracker()
{
    delete g_sharedTracker;
    g_sharedTracker = nullptr;
}
