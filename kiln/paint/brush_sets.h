// Brush sets: named lists of named brushes with a picture each, all held by one manager for
// the whole run, and the brush set file (.brs) they are kept in. Picking a brush copies it into
// the application's current brush; storing copies the current brush back.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/service_slot.h"
#include "kiln/paint/brush_descriptor.h"

#include <cstdint>

class CThumbnail;

// The name field of a set and of a brush: at most 31 characters, the rest zero.
constexpr int BRUSH_SET_NAME_BYTES = 32;
constexpr int BRUSH_SET_NAME_LENGTH = BRUSH_SET_NAME_BYTES - 1;
// Record sizes of the .brs file: a brush record is its name and the 268-byte descriptor
// record; a set record starts with its name, the 12,288-byte picture and the brush count.
constexpr int NAMED_BRUSH_RECORD_BYTES = BRUSH_SET_NAME_BYTES + BRUSH_DESCRIPTOR_RECORD_BYTES;
constexpr int BRUSH_SET_PICTURE_BYTES = 12288;
constexpr int BRUSH_SET_RECORD_HEAD_BYTES = BRUSH_SET_NAME_BYTES + BRUSH_SET_PICTURE_BYTES + 4;

// What the brush sets need of the application: its current brush, the news that another brush
// became current (the palettes show it) and whether its start is still running (the palettes'
// restoring of their settings is no change of the sets).
class IBrushSetHost
{
public:
    virtual CBrushDescriptor* GetCurrentBrush() = 0;
    virtual void OnCurrentBrushChanged() = 0;
    virtual int IsStarting() = 0;

protected:
    ~IBrushSetHost() = default;
};
extern CServiceSlot<IBrushSetHost> g_brushSetHostService;

class CNamedBrush : public CBaseObject
{
public:
    // Takes ownership of `descriptor`, which may be null.
    CNamedBrush(CBrushDescriptor* descriptor, const char* name);
    ~CNamedBrush() override;
    CNamedBrush(const CNamedBrush&) = delete;
    CNamedBrush& operator=(const CNamedBrush&) = delete;

    void SetName(const char* name);
    const char* GetName() const { return m_name; }
    CBrushDescriptor* GetDescriptor() const { return m_descriptor; }
    // A new descriptor with the other brush's parameters and dynamics, and its name; 0 when
    // the descriptor cannot be had.
    int CopyFrom(const CNamedBrush& other);

    // One brush record; a new named brush (the caller's), or null when any part of the
    // record cannot be read or allocated.
    static CNamedBrush* Read(int file);
    // Steps the progress by one, then writes one brush record; 0 at the first failed write.
    int Write(int file) const;

private:
    CBrushDescriptor* m_descriptor;
    char m_name[BRUSH_SET_NAME_BYTES];
};

class CBrushSet : public CBaseObject
{
public:
    // The picture's pixels are copied; `picture` stays the caller's and may be null.
    CBrushSet(const char* name, const CThumbnail* picture);
    ~CBrushSet() override;
    CBrushSet(const CBrushSet&) = delete;
    CBrushSet& operator=(const CBrushSet&) = delete;

    const char* GetName() const { return m_name; }
    CThumbnail* GetThumbnail() const { return m_thumbnail; }
    int GetSelectedIndex() const { return m_selected; }
    int GetSavedSize() const { return m_savedSize; }
    int GetBrushCount() const { return m_brushes.GetCount(); }
    CNamedBrush* GetBrush(int i) const;
    // Copies brush i's name with its terminator into out (BRUSH_SET_NAME_BYTES); an empty
    // text when there is no brush i.
    void GetBrushName(int i, char* out) const;

    // Takes ownership of the brush.
    void AppendBrush(CNamedBrush* brush);
    // Appends a copy of the selected entry as stored under `name`; the selection stays.
    // 1 when a brush was added.
    int AddBrush(const char* name);
    void DeleteBrush(int i);
    void RemoveAllBrushes();
    void RenameBrush(int i, const char* name);
    void SetName(const char* name);
    void SetThumbnail(const CThumbnail* picture);

    // The brush at i (clamped) becomes the application's current brush.
    void SelectBrush(int i);
    void ReselectBrush() { SelectBrush(m_selected); }
    // The current brush, with a saved size put back, goes into the selected entry.
    void StoreCurrentBrush();
    void SetSavedSize(int size);

    // A signed 32-bit brush count and that many brush records, appended; 1 when all of them
    // were read. Stops at the first record that cannot be read and never expects more records
    // than the rest of the file can hold.
    int ReadBrushes(int file);
    // One set record; 0 at the first failure.
    int Write(int file) const;

private:
    CPointerList m_brushes;
    char m_name[BRUSH_SET_NAME_BYTES];
    CThumbnail* m_thumbnail;
    std::int32_t m_selected;
    std::int32_t m_savedSize;
};

// The items are the owned sets, in the Brushes palette's order.
class CBrushSetManager : public CPointerList
{
public:
    CBrushSetManager() = default;
    // Saves the sets on exit when they changed (SaveOnExit), then deletes them.
    ~CBrushSetManager() override;

    // The start-up load: "Brushes.brs" of the brushes folder, or "Default.brs" when that
    // cannot be opened; leaves the sets unmodified.
    void Load();
    // Appends the sets of a brush set file read from its start; 1 when every record read.
    // Stops at the first record that cannot be read; the sets read before stay.
    int ReadSets(int file);
    int WriteSets(int file) const;
    // Writes "Brushes.brs" through a temporary beside it when the sets changed and the
    // preference SaveBrushesOnExit holds; a failed save says so and leaves the old file whole.
    // 1 when nothing needed writing or the file was written.
    int SaveOnExit();

    // Takes ownership of the set.
    void AppendSet(CBrushSet* set);
    void RemoveAllSets();
    void DuplicateSet(int i, const char* name);
    void DeleteSet(int i);
    void MoveSet(int from, int to);
    void RenameSet(int i, const char* name);
    void SetSetThumbnail(int i, const CThumbnail* picture);

    CBrushSet* GetSet(int i) const;
    int GetSetCount() const { return GetCount(); }
    void GetSetName(int i, char* out) const;
    CThumbnail* GetSetThumbnail(int i) const;
    int GetCurrentSetIndex() const { return m_currentSet; }
    int GetFirstVisibleSet() const { return m_firstVisibleSet; }
    void SetFirstVisibleSet(int first) { m_firstVisibleSet = first; }
    void SelectSet(int i);

    // The operations of the current set; they do nothing when there is none.
    void AddBrush(const char* name);
    void DeleteBrush(int i);
    void RenameBrush(int i, const char* name);
    void SelectBrush(int i);
    void ReselectBrush();
    void StoreCurrentBrush();
    void SetSavedSize(int size);
    int GetBrushCount() const;
    int GetSelectedBrushIndex() const;
    void GetBrushName(int i, char* out) const;

    int IsModified() const { return m_modified; }
    void SetModified(int flag);
    // A new thumbnail (the caller's) with the current set's picture, white when it cannot be
    // copied; null when none can be had.
    CThumbnail* CopyCurrentThumbnail() const;

private:
    CBrushSet* GetCurrentSet() const { return GetSet(m_currentSet); }

    std::int32_t m_firstVisibleSet = 0;
    std::int32_t m_currentSet = 0;
    std::int32_t m_modified = 0;
};
