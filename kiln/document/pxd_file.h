// PXD documents: a whole composition in one little-endian file. The header, the colour table of
// an indexed document, the record of source files, the named paths and every object with its
// attributes and either its level-0 tiles (Direct mode) or its recorded history (Kiln mode).
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/service_slot.h"

class CComposition;
class CObjectLayer;
class CThumbnail;

constexpr char PXD_SIGNATURE[12] = {'K', 'i', 'l', 'n', ' ', 'F', 'O', 'R', 'M', 'A', 'T', 0x1A};
constexpr int PXD_VERSION = 200;
constexpr int PXD_VERSION_MAC = 100;
// Text lengths the file layer moves in one piece; longer ones are outside the format.
constexpr long PXD_TEXT_LIMIT = 65536;

// One source file of Kiln-mode objects: its path and FileFormatId.
class CPxdRecordEntry : public CBaseObject
{
public:
    // Takes ownership of the path text (a MemAlloc block).
    CPxdRecordEntry(char* path, int formatId) : m_path(path), m_formatId(formatId) {}
    ~CPxdRecordEntry() override;
    CPxdRecordEntry(const CPxdRecordEntry&) = delete;
    CPxdRecordEntry& operator=(const CPxdRecordEntry&) = delete;

    const char* GetPath() const { return m_path; }
    int GetFormatId() const { return m_formatId; }
    // Takes ownership of the new text; the old one is freed.
    void ReplacePath(char* path);
    int Write(int file) const;

private:
    char* m_path;
    int m_formatId;
};

// A new entry, or null when the file is short or its length is out of range.
CPxdRecordEntry* ReadPxdRecordEntry(int file);

// The source files of one read or one write, numbered from 1; the record owns its entries.
class CPxdRecord : public CBaseObject
{
public:
    CPxdRecord() = default;
    ~CPxdRecord() override;
    CPxdRecord(const CPxdRecord&) = delete;
    CPxdRecord& operator=(const CPxdRecord&) = delete;

    int GetCount() const { return m_entries.GetCount(); }
    CPxdRecordEntry* GetEntry(int i) const { return static_cast<CPxdRecordEntry*>(m_entries.GetAt(i)); }
    int Read(int file);
    int Write(int file) const;
    // Paths match only byte for byte; *index is the entry's number (1-based).
    int AddUnique(int* index, const char* path, int formatId);
    // An index beyond the count sets nothing and succeeds; otherwise *path receives a MemAlloc
    // copy that the caller frees.
    int Lookup(int index, char** path, int* formatId) const;

private:
    CPointerList m_entries;
};

// What the PXD reader asks of the image file formats.
class IPxdSourceFiles
{
public:
    // Lets the user find moved source files; may replace entry paths. 1 to read on.
    virtual int RelinkPxdSources(CPxdRecord* record, const char* pxdPath) = 0;
    // A Kiln-mode object over its source file; the caller owns it. Null on failure.
    virtual CObjectLayer* OpenImageFileAsObject(const char* path, int formatId, int undoDepth,
                                                int readOption, int kilnMode) = 0;

protected:
    ~IPxdSourceFiles() = default;
};

extern CServiceSlot<IPxdSourceFiles> g_pxdSourceFilesService;

// The thumbnail record of an object (the painting engine).
class IThumbnailRecords
{
public:
    virtual int WriteThumbnail(CThumbnail* thumbnail, int file) = 0;
    // A new thumbnail, or null.
    virtual CThumbnail* ReadThumbnail(int file) = 0;

protected:
    ~IThumbnailRecords() = default;
};

extern CServiceSlot<IThumbnailRecords> g_thumbnailRecordsService;

// Writes through a temporary file beside the target and renames it over the target only when
// everything was written; the target is untouched on failure or when the user stops.
int WritePxdFile(CComposition* composition, const char* path, int* cancelled);
// A new composition (the caller owns it), or null after one message that names the file and
// says why (or none when the user stopped it). With *cancelled set the result is what was read
// before the stop, and the caller deletes it.
CComposition* ReadPxdFile(const char* path, int* cancelled);
constexpr int FILE_FORMAT_PXD = 19;
// The source paths of the record, each followed by a NUL.
int WritePxdRecordNames(int file, const CPxdRecord& record);

// A new object read from its record (the caller owns it), or null.
CObjectLayer* ReadObjectRecord(int file, CPxdRecord* record, int* cancelled);
CObjectLayer* ReadObjectRecordBody(int file, CPxdRecord* record, int* cancelled);
