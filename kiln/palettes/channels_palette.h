// The Channels palette: the channels of the active document's topmost selected object, with
// their view and mask marks; rows are dragged onto the make-selection, delete and new buttons.
// It reads and changes the channels only through the application's CChannelsContext.
#pragma once

#include "kiln/palettes/row_list_palette.h"

class CChannelsContext;

constexpr int CHANNELS_HEADER_HEIGHT = 52;
constexpr int CHANNELS_ROW_PITCH = 19;
constexpr int CHANNELS_ROW_HEIGHT = 18;
constexpr int CHANNELS_WIDTH = 210;
constexpr int CHANNELS_HEIGHT = 128;

// What a row dragged onto a button does.
enum ChannelDropResult
{
    CHANNEL_DROP_NONE = 0,
    CHANNEL_DROP_DUPLICATE = 1,
    CHANNEL_DROP_REMOVE = 2,
    CHANNEL_DROP_SELECTION = 3,
};

class CChannelsPalette final : public CRowListPalette
{
public:
    // The context is the application's (not owned); null gives a palette that is not valid.
    CChannelsPalette(int commandId, CChannelsContext* context);
    ~CChannelsPalette() override;

    void OnControlNotify(int id) override;
    int GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor) override;
    void OnButtonDown(CIntPoint point) override;
    void OnDoubleClick(CIntPoint point) override;
    void OnButtonUp(CIntPoint point) override;
    void SetSize(CIntPoint size) override;
    CIntPoint GetSize() const override;
    virtual bool IsValid();

    void Refresh();
    void SelectOnlyRow(int row);
    void LoadChannelAsSelection(int row);
    void UpdateScrollBar() override;
    static CIntPoint SnapHeight(CIntPoint size);

    // The drag of the pressed row; a ChannelDropResult.
    int DragRow();

    CChannelsContext* GetContext() const { return m_context; }
    int GetPressedRow() const { return m_pressedRow; }

protected:
    void TakeSavedSize(CIntPoint size) override;
    // Asked inside an attachment: nothing to list outside one.
    bool GetListRows(int* count, int* first) const override;
    void SetFirstListRow(int row) override;
    void DrawList(const CIntRect& clip) override;
    void InvalidateList() override;

private:
    void DrawRows();
    // Every row loses its selection and view marks, then the row gets both.
    void SelectAndViewOnly(int row);
    void RepaintColumn(int row, int columnLeft);
    bool ToggleColumn(CIntPoint point);

    CChannelsContext* m_context;
    int m_pressedRow = -1;
    CIntRect m_pressedRect;
    CIntPoint m_pressPoint;
    bool m_valid = false;
};
