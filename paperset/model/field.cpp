#include "field.h"

#include "group.h"
#include "shapes.h"
#include "text_object.h"

CFieldSpec::CFieldSpec()
    : group(nullptr), object(nullptr), position(-1.0, -1.0), justification(-1), pointSize(-1),
      lineLength(0.0)
{
}

void CFieldSpec::SetField(const char* fieldName, const CDoublePoint& pos, int just, int points)
{
    name = fieldName;
    position = pos;
    justification = just;
    pointSize = points;
}

void CFieldSpec::SetName(const char* fieldName)
{
    name = fieldName;
}

void CFieldSpec::SetAll(const char* sectionName, const char* fieldName, const char* literal,
                        const CDoublePoint& pos, int just, double length, int points)
{
    section = sectionName;
    name = fieldName;
    text = literal;
    position = pos;
    justification = just;
    lineLength = length;
    pointSize = points;
}

void CFieldSpec::SetObject(CDrawable* obj, const CDoublePoint& pos, int just, int points)
{
    object = obj;
    position = pos;
    justification = just;
    pointSize = points;
}

BOOL MatchFieldName(CDrawable* object, void* name)
{
    if (!object || !object->IsKindOf(RUNTIME_CLASS(CText)))
        return FALSE;
    return static_cast<CText*>(object)->GetFieldName() == static_cast<const char*>(name);
}

namespace
{

CDrawable* FindField(CContainer* container, const CString& name)
{
    return container->FindFirst(MatchFieldName,
                                const_cast<void*>(static_cast<const void*>(static_cast<const char*>(name))),
                                TRUE);
}

void AlignByJustification(CDrawable* obj, int justification, double x)
{
    CDoubleRect edge(x, x, x, x);
    if (justification == 1)
        obj->AlignTo(ALIGN_RIGHT, edge);
    else if (justification == 2)
        obj->AlignTo(ALIGN_CENTER_HORZ, edge);
}

} // namespace

CDoubleRect PlaceObject(CContainer* container, CFieldSpec& spec)
{
    (void)container;
    CDrawable* obj = spec.object;
    if (!obj)
        return CDoubleRect(spec.position.x, spec.position.y, spec.position.x, spec.position.y);
    if (obj->IsKindOf(RUNTIME_CLASS(CText)))
        static_cast<CText*>(obj)->SetPointSize(spec.pointSize);
    obj->SetAlignment(0, spec.justification);
    CDoubleRect bounds = obj->GetBounds();
    double w = bounds.Width();
    double h = bounds.Height();
    obj->SetBounds(CDoubleRect(spec.position.x, spec.position.y, spec.position.x + w,
                               spec.position.y + h));
    AlignByJustification(obj, spec.justification, spec.position.x);
    return GetPageRectOf(obj);
}

CDoubleRect PlaceField(CContainer* container, CFieldSpec& spec)
{
    spec.object = FindField(container, spec.name);
    return PlaceObject(container, spec);
}

CDoubleRect AddField(CContainer* container, CFieldSpec& spec)
{
    CDoubleRect result(spec.position.x, spec.position.y, spec.position.x, spec.position.y);
    if (!spec.text.IsEmpty())
    {
        CText* text = new CText();
        if (CDrawable* nameField = FindField(container, CString("YourName")))
            text->CopyTypeAttributes(nameField);
        if (!spec.name.IsEmpty())
            text->SetPersonalField(spec.section, spec.name, "");
        text->SetText(spec.text);
        text->SetPointSize(spec.pointSize);
        text->SetAlignment(0, spec.justification);
        text->SetBounds(CDoubleRect(0, 0, 3.0, 3.0));
        text->SetOffset(spec.position);
        container->AddTail(text);
        text->Refit(0);
        AlignByJustification(text, spec.justification, spec.position.x);
        result = GetPageRectOf(text);
        if (spec.group)
            spec.group->Adopt(text);
    }
    if (spec.lineLength != 0.0)
    {
        CLine* line = new CLine();
        line->SetBounds(CDoubleRect(result.right, result.bottom - 0.1, result.right + spec.lineLength,
                                    result.bottom));
        container->AddTail(line);
        line->Refit(0);
        if (spec.group)
            spec.group->Adopt(line);
        result.right += spec.lineLength;
    }
    return result;
}

void RemoveField(CContainer* container, CFieldSpec& spec)
{
    CDrawable* field = FindField(container, spec.name);
    if (!field || !field->m_parent || !field->m_parent->IsKindOf(RUNTIME_CLASS(CContainer)))
        return;
    static_cast<CContainer*>(field->m_parent)->Remove(field);
    delete field;
}

BOOL IsFieldEmpty(CContainer* container, CFieldSpec& spec)
{
    CDrawable* field = FindField(container, spec.name);
    return !field || field->GetText().IsEmpty();
}
