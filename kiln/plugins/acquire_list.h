// The acquire modules (".8BA") found at start-up, the File > Acquire items they make, the run
// of one module into a new document, and the row storage that the TWAIN acquisition shares.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/plugins/plugin_interface.h"

#include <cstdint>

class CObjectLayer;
class CPlugInEntry;

// Entry i of the list has command id 21 + i; only the first ten run from the menu.
constexpr int ACQUIRE_FIRST_COMMAND_ID = 21;
constexpr int ACQUIRE_MENU_ITEM_LIMIT = 10;

class CPlugInList : public CPointerList
{
public:
    CPlugInList() = default;
    // Deletes the entries.
    ~CPlugInList() override;

    // The scan at start-up and the menu items; the last add result.
    int LoadPlugIns();
    int AddEntry(const char* name, const char* modulePath, std::int32_t entryIndex);
    // With the entry point's name a property list gives (null or empty: by the entry index).
    int AddEntry(const char* name, const char* modulePath, std::int32_t entryIndex,
                 const char* entryName);
    CPlugInEntry* GetAt(int i) const;
    // The module's image(s) as new documents; 1 when one was made. Without an entry it runs
    // the TWAIN acquisition instead.
    int RunAcquire(CPlugInEntry* entry);

    // ---- the row storage, shared with TWAIN ----
    // A white object of the size in the colour mode with its progress level open; 1 on
    // success. *object receives the new object (the caller owns it).
    int BeginAcquiredObject(const char* progressTitle, CObjectLayer** object, int columns,
                            int rows, int colorMode, int planes);
    // The record's image mode to a colour mode, showing the message itself on 0.
    int MapImageMode(int* colorMode);
    int SetPalette(const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue);
    void SetImageMode(int imageMode) { m_sourceImageMode = imageMode; }
    int GetImageMode() const { return m_sourceImageMode; }
    int IsProgressOpen() const { return m_progressOpen; }
    void SetProgressOpen(int flag) { m_progressOpen = flag; }
    int GetColorMode() const { return m_colorMode; }
    // The rows of one block into level 0 of the object; rowBuffer holds at least the object's
    // width. The block is clipped to the object; 0 when its planes lie outside the object's or
    // its row bytes cannot hold its pixels. Without an object only the progress steps.
    int PutSinglePlaneRows(CObjectLayer* object, const CIntRect& rect, int plane,
                           const std::uint8_t* data, std::int32_t rowBytes, std::int32_t colBytes,
                           std::uint8_t* rowBuffer);
    int PutMultiPlaneRows(CObjectLayer* object, const CIntRect& rect, int firstPlane,
                          int lastPlane, const std::uint8_t* data, std::int32_t rowBytes,
                          std::int32_t colBytes, std::int32_t planeBytes, std::uint8_t* rowBuffer);
    // 1 when the last block refused was refused for not fitting (not for a failed store).
    int WasBlockRefused() const { return m_blockRefused; }
    int PutRow(int row, int plane, const std::uint8_t* data, CObjectLayer* object);
    int PutRowSegment(int firstColumn, int row, int plane, const std::uint8_t* data, int width,
                      CObjectLayer* object);
    // A finished object as the only object of a new untitled document at the resolution (pixels
    // per inch); takes ownership of the object. 1 when the document was opened.
    int OpenAcquiredDocument(CObjectLayer* object, double pixelsPerInch);

    // The block the acquire record describes now (data, theRect, loPlane to hiPlane and the
    // byte steps), stored as a continue pass stores it.
    int StoreRecordBlock(CObjectLayer* object, std::uint8_t* rowBuffer);

private:
    // After a start call that gave 0: the record's image mode and size checked, the object made
    // and its row buffer allocated; 0 after the reason was shown.
    int BeginImage(const char* menuName);
    int RefuseBlock()
    {
        m_blockRefused = 1;
        return 0;
    }
    // One stored row of the block: the whole row through PutRow, a narrower one through
    // PutRowSegment at the block's left column.
    int StoreRow(CObjectLayer* object, int left, int row, int plane, const std::uint8_t* data,
                 int width);
    // The rows of an indexed source's plane 0 through the palette into planes 0 to 2.
    int StoreIndexedRow(CObjectLayer* object, int left, int row, const std::uint8_t* source,
                        std::int64_t stride, int width, std::uint8_t* rowBuffer);

    int m_colorMode = 0;
    int m_progressOpen = 0;
    int m_sourceImageMode = 0;
    std::uint8_t m_palette[3][256] = {};
    int m_hasPalette = 0;
    // Segments stored since the last progress step.
    int m_segmentRows = 0;
    int m_blockRefused = 0;
};

// The start-up scan into the list: the program folder, then the PluginDirectory folder with its
// sub-folders; then the first ten entries as items of the File menu's Acquire pop-up. The last
// add result (1 when nothing was added).
int InitAcquirePlugIns(CPlugInList* list);
// The folder ends with a separator; the last add result.
int ScanAcquireFolder(CPlugInList* list, const char* folder, bool recurse);

// The one parameter block of the acquisition in progress, in the published layout.
PlugInAcquireRecord* GetAcquireRecord();
// The record's imageHRes (16.16) in pixels per inch.
double GetAcquireResolution();
