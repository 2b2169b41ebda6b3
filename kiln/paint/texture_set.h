// Textures: grey images that modulate brush dabs, repeating over the image, and the set of them
// the user keeps in "Texture.txr". A stroke names its texture; the selector leads back through
// the name to the pattern at every replay. Main thread only.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/pointer_list.h"
// The anchor level's shift, TEXTURE_SELECTOR_LEVEL_SHIFT, is the dab core's.
#include "kiln/paint/brush_nib.h"

#include <cstdint>

class CColorTable;
class CObjectLayer;
class CThumbnail;
class CTile;

constexpr int TEXTURE_ENTRY_NAME_BYTES = 32;
constexpr int TEXTURE_ENTRY_NAME_LENGTH = TEXTURE_ENTRY_NAME_BYTES - 1;
// The record before its tile streams: two name fields, the two flags, the picture and the size.
constexpr int TEXTURE_RECORD_HEAD_BYTES = 2 * TEXTURE_ENTRY_NAME_BYTES + 8 + 12288 + 8;

// Selector bits: the name index in the object's texture name list, the anchor level of a
// scaled texture, the Scale and Invert flags. -1 is no texture.
using TextureSelector = std::int32_t;
constexpr TextureSelector NO_TEXTURE = -1;
constexpr std::int32_t TEXTURE_SELECTOR_INDEX_MASK = 0x7FFF;
constexpr std::int32_t TEXTURE_SELECTOR_LEVEL_MASK = 0x3C000000;
constexpr std::int32_t TEXTURE_SELECTOR_SCALE = 0x40000000;
constexpr std::uint32_t TEXTURE_SELECTOR_INVERT = 0x80000000u;

// The scratch tile every fill writes into (created locked); its bytes hold until the next fill.
int StartPatternTile();
void StopPatternTile();
CTile* GetPatternScratchTile();

class CTexturePattern : public CBaseObject
{
public:
    // Uniform-0 tiles; IsValid is 0 when an allocation failed.
    explicit CTexturePattern(CIntPoint size);
    ~CTexturePattern() override;
    CTexturePattern(const CTexturePattern&) = delete;
    CTexturePattern& operator=(const CTexturePattern&) = delete;

    // The grey of the object's full-resolution level; null on failure. `colors` serves the
    // indexed mode.
    static CTexturePattern* FromObject(CObjectLayer* object, const CColorTable* colors);
    CTexturePattern* Clone() const;

    int IsValid() const { return m_valid; }
    CIntPoint GetSize() const { return m_size; }
    CIntPoint GetGridSize() const;
    CTile* GetTile(int column, int row) const;
    static CIntPoint TileIndexOf(CIntPoint p);
    static CIntRect TileRangeOf(const CIntRect& r);

    // Fill the scratch tile for the rectangle (p, size) of one level tile with the repeating
    // texture at 1:1, enlarged by 2^k (k >= 1) or reduced by 2^-k (k <= -1). The rest of the
    // scratch tile keeps its bytes. Always the scratch tile.
    CTile* GetPatternTile(CIntPoint p, CIntPoint size);
    CTile* GetPatternTileEnlarged(CIntPoint p, CIntPoint size, int k);
    CTile* GetPatternTileReduced(CIntPoint p, CIntPoint size, int k);
    CTile* GetScratchTile() const;

    // The top-left 64 x 64 texels in grey.
    int RenderThumbnail(CThumbnail* thumbnail);

    // A new pattern (the caller owns it), or null; sizes are bounded by what the file holds.
    static CTexturePattern* Read(int file);
    int Write(int file);

private:
    CTile* Fill(CIntPoint p, CIntPoint size, int k);
    int CopyRegion(CIntPoint texel, CIntPoint out, CIntPoint size, int k);
    void FreeTiles();

    CTile*** m_tiles;
    CIntPoint m_size;
    int m_valid;
};

class CTextureEntry : public CBaseObject
{
public:
    // Takes ownership of the pattern and the thumbnail (either may be null).
    CTextureEntry(CTexturePattern* pattern, CThumbnail* thumbnail, const char* name);
    ~CTextureEntry() override;
    CTextureEntry(const CTextureEntry&) = delete;
    CTextureEntry& operator=(const CTextureEntry&) = delete;

    void SetName(const char* name);
    const char* GetName() const { return m_name; }
    int CopyFrom(const CTextureEntry& other);
    CTexturePattern* GetPattern() const { return m_pattern; }
    CThumbnail* GetThumbnail() const { return m_thumbnail; }
    int GetScale() const { return m_scale; }
    void SetScale(int flag) { m_scale = flag; }
    int GetInvert() const { return m_invert; }
    void SetInvert(int flag) { m_invert = flag; }

    // The record after its first name field; a new entry (the caller owns it) or null.
    static CTextureEntry* Read(int file);
    int Write(int file);

private:
    CTexturePattern* m_pattern;
    CThumbnail* m_thumbnail;
    char m_name[TEXTURE_ENTRY_NAME_BYTES];
    int m_scale;
    int m_invert;
};

class CTextureSet : public CPointerList
{
public:
    CTextureSet();
    // Saves "Texture.txr" when the set changed and the setting asks for it.
    ~CTextureSet() override;

    // From "Texture.txr" of the texture folder; a missing file leaves the set empty.
    void Load();
    int ReadEntries(int file);
    int WriteEntries(int file);
    // Through a temporary and a rename, so a failed write keeps the old file; 1 on success,
    // else after a message.
    int SaveOnExit();
    int IsModified() const { return m_modified; }
    void SetModified(int flag) { m_modified = flag; }

    // Takes ownership of the entry when it answers 1.
    int AppendEntry(CTextureEntry* entry);
    int AddFromObject(CObjectLayer* object, const char* name, const CColorTable* colors);
    void DuplicateEntry(int i, const char* name);
    void DeleteEntry(int i);
    void MoveEntry(int from, int to);
    void RenameEntry(int i, const char* name);
    void RemoveAllEntries();
    int HasName(const char* name) const;

    CTextureEntry* GetEntry(int i) const;
    const char* EntryName(int i) const;
    void GetEntryName(int i, char* out) const;
    CThumbnail* GetEntryThumbnail(int i) const;
    int GetCurrentIndex() const { return m_current; }
    void SetCurrentIndex(int i) { m_current = i; }
    int GetFirstVisibleEntry() const { return m_firstVisibleEntry; }
    void SetFirstVisibleEntry(int i);
    int GetCurrentScale() const;
    void SetCurrentScale(int flag);
    int GetCurrentInvert() const;
    void SetCurrentInvert(int flag);

    // The current texture entered into the object's name list, with its flags; NO_TEXTURE when
    // there is no current texture.
    TextureSelector GetSelector(CPointerList* objectTextureNames) const;
    CTextureEntry* FindEntryByName(const char* name) const;
    CTexturePattern* FindPatternByName(const char* name) const;
    CTexturePattern* GetTextureBySelector(const CPointerList* objectTextureNames,
                                          TextureSelector s) const;
    CTexturePattern* GetPatternBySelector(TextureSelector s) const;

private:
    int m_firstVisibleEntry;
    int m_current;
    int m_modified;
};

// The application's texture set (installed by the application's start), or null.
CTextureSet* GetTextureSet();
void SetTextureSet(CTextureSet* set);
