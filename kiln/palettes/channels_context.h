// The channels context: the Channels palette's (and the Channel Options dialog's) handle on the
// channel state of the active document's topmost selected object. It is attached for one
// action (Begin ... End); the changes in between are recorded as operations on the object and
// mark what End brings up to date once.
#pragma once

#include "kiln/foundation/int_geometry.h"

class CColor;
class CComposition;
class CDocumentWindow;
class CImageDocument;
class CObjectLayer;
class CTileStateStack;

// What End brings up to date.
enum ChannelsPending
{
    CHANNELS_RECOMPOSITE = 1,
    CHANNELS_UPDATE_DISPLAY = 2,
    CHANNELS_REFRESH_OBJECT = 4,
    CHANNELS_REPAINT_NOW = 8,
};

// At most this many rows; new and duplicate channels stop there.
constexpr int CHANNELS_MAX_ROWS = 32;

class CChannelsContext
{
public:
    CChannelsContext() = default;
    CChannelsContext(const CChannelsContext&) = delete;
    CChannelsContext& operator=(const CChannelsContext&) = delete;

    // False when the document, window, composition, selected object or reference state is
    // missing; the fields found stay set until End. An action inside another one (a refresh
    // the first one set off) keeps the outer attachment; only the outermost End updates.
    bool Begin();
    void End();
    bool IsAttached() const { return m_object && m_reference; }

    // --- queries by row (0 or false when not attached) ---
    int GetRowCount() const;
    int GetColorChannelCount() const;
    int GetColorMode() const;
    // name holds size bytes.
    void GetRowName(int row, char* name, int size) const;
    bool IsRowSelected(int row) const;
    bool IsRowViewed(int row) const;
    bool IsRowMasked(int row) const;
    bool GetRowMaskColorFlag(int row) const;
    void GetRowColor(int row, CColor* color) const;
    int GetRowOpacityPercent(int row) const;
    int CountSelectedChannels() const;
    // A composition on the active document, attached or not.
    bool HasComposition() const;
    int GetFirstVisibleRow() const { return m_firstVisibleRow; }
    void SetFirstVisibleRow(int row) { m_firstVisibleRow = row; }
    // The channel a row stands for; -1 for the composite row.
    int GetRowChannel(int row) const;
    bool HasCompositeRow() const;

    // --- changes by row, recorded on the attached object ---
    void SetRowSelected(int row, bool on);
    void SetRowViewed(int row, bool on);
    void SetRowMasked(int row, bool on);
    void SetRowColor(int row, const CColor& color);
    void SetRowOpacity(int row, int percent);
    void SetRowMaskColorFlag(int row, bool on);
    void SelectAllRows(bool on);
    void SetAllRowsViewed(bool on);
    void SetAllRowsMasked(bool on);

    void NewChannel();
    void DuplicateChannel(int row);
    void RemoveChannel(int row);
    void RemoveSelectedChannels();
    void LoadChannelAsSelection(int row);
    void UpdateObjectView(CObjectLayer* object);

    int GetPending() const { return m_pending; }
    CObjectLayer* GetObject() const { return m_object; }
    CTileStateStack* GetReference() const { return m_reference; }

private:
    void SelectOnlyNewestRow();
    void UpdateMenus();

    int m_firstVisibleRow = 0;
    int m_depth = 0;
    int m_pending = 0;
    CImageDocument* m_document = nullptr;
    CDocumentWindow* m_window = nullptr;
    CComposition* m_composition = nullptr;
    CObjectLayer* m_object = nullptr;
    CTileStateStack* m_reference = nullptr;
};
