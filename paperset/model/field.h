// The personal-information fields of the default layouts: one record describes a field,
// and the functions below create, find, place and remove fields of a page or group.
#pragma once

#include "container.h"

class CGroup;

struct CFieldSpec {
    CFieldSpec();

    void SetField(const char* fieldName, const CDoublePoint& pos, int just, int points);
    void SetName(const char* fieldName);
    void SetAll(const char* sectionName, const char* fieldName, const char* literal,
                const CDoublePoint& pos, int just, double length, int points);
    void SetObject(CDrawable* obj, const CDoublePoint& pos, int just, int points);

    CGroup* group;
    CDrawable* object;
    CString section;
    CString name;
    CString text;
    CDoublePoint position;
    LONG justification;
    LONG pointSize;
    double lineLength;
};

// True for a text object whose field name is exactly the text at `name` (a const char*).
BOOL MatchFieldName(CDrawable* object, void* name);

// Creates the field or label (and its blank line) the record describes; returns the page
// rectangle covered.
CDoubleRect AddField(CContainer* container, CFieldSpec& spec);
// Places the field named spec.name; returns its page rectangle (empty at the position when
// there is no such field).
CDoubleRect PlaceField(CContainer* container, CFieldSpec& spec);
CDoubleRect PlaceObject(CContainer* container, CFieldSpec& spec);
void RemoveField(CContainer* container, CFieldSpec& spec);
BOOL IsFieldEmpty(CContainer* container, CFieldSpec& spec);
