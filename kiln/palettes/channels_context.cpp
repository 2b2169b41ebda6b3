#include "kiln/palettes/channels_context.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/color_values.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"

namespace
{

constexpr int UPDATE_ALL = CHANNELS_RECOMPOSITE | CHANNELS_UPDATE_DISPLAY | CHANNELS_REPAINT_NOW;

IDocumentWindows* Windows()
{
    return g_documentWindowsService.Get();
}

} // namespace

bool CChannelsContext::Begin()
{
    if (m_depth++ > 0)
        return IsAttached();
    IPaletteApplication* app = g_paletteApplicationService.Get();
    m_document = app ? app->GetActiveDocument() : nullptr;
    if (!m_document)
        return false;
    m_window = m_document->GetView();
    m_composition = m_document->GetComposition();
    if (!m_window || !m_composition)
        return false;
    m_object = m_composition->GetTopSelectedObject();
    if (!m_object)
        return false;
    m_reference = app->GetObjectReferenceTile(m_window, m_object);
    return m_reference != nullptr;
}

void CChannelsContext::End()
{
    if (m_depth > 1)
    {
        --m_depth;
        return;
    }
    m_depth = 0;
    IDocumentWindows* windows = m_window ? Windows() : nullptr;
    if (m_object && m_composition)
    {
        if (m_pending & CHANNELS_RECOMPOSITE)
            m_composition->UpdateCompositeForObject(m_object, 1);
        if (m_pending & CHANNELS_UPDATE_DISPLAY)
        {
            if (m_composition->IsKilnMode())
            {
                int cancelled = 0;
                m_composition->RecompositeRect(
                    m_object->GetBoundsAtLevel(m_composition->GetViewLevel()), 0, &cancelled,
                    nullptr, nullptr);
            }
            else if (windows)
                windows->RestartRenderJob(m_window);
        }
        if ((m_pending & CHANNELS_REFRESH_OBJECT) && windows && m_object->IsSelected() &&
            m_object->IsVisible())
            windows->InvalidateObject(m_window, m_object);
        if ((m_pending & CHANNELS_REPAINT_NOW) && windows)
        {
            windows->InvalidateObjects(m_window, 1);
            windows->RepaintNow(m_window);
        }
    }
    m_pending = 0;
    m_document = nullptr;
    m_window = nullptr;
    m_composition = nullptr;
    m_object = nullptr;
    m_reference = nullptr;
}

// --- queries ---

int CChannelsContext::GetColorMode() const
{
    return m_reference ? m_reference->GetColorMode() : 0;
}

int CChannelsContext::GetColorChannelCount() const
{
    return m_reference ? GetModeChannelCount(GetColorMode()) : 0;
}

bool CChannelsContext::HasCompositeRow() const
{
    return GetColorChannelCount() > 1;
}

int CChannelsContext::GetRowCount() const
{
    if (!m_reference)
        return 0;
    return m_reference->GetChannelCount() + (HasCompositeRow() ? 1 : 0);
}

int CChannelsContext::GetRowChannel(int row) const
{
    return HasCompositeRow() ? row - 1 : row;
}

void CChannelsContext::GetRowName(int row, char* name, int size) const
{
    if (size < 1)
        return;
    name[0] = '\0';
    if (!m_reference || row < 0 || row >= GetRowCount())
        return;
    const int channel = GetRowChannel(row);
    if (channel < 0)
        GetColorModeName(GetColorMode(), name, size);
    else
        m_reference->GetChannelName(name, size, channel);
}

bool CChannelsContext::IsRowSelected(int row) const
{
    if (!m_reference || row < 0 || row >= GetRowCount())
        return false;
    const int channel = GetRowChannel(row);
    if (channel >= 0)
        return m_reference->IsChannelSelected(channel);
    for (int c = 0; c < GetColorChannelCount(); ++c)
        if (!m_reference->IsChannelSelected(c))
            return false;
    return true;
}

bool CChannelsContext::IsRowViewed(int row) const
{
    if (!m_reference || row < 0 || row >= GetRowCount())
        return false;
    const int channel = GetRowChannel(row);
    if (channel >= 0)
        return m_reference->TestChannelMask3(channel);
    for (int c = 0; c < GetColorChannelCount(); ++c)
        if (!m_reference->TestChannelMask3(c))
            return false;
    return true;
}

bool CChannelsContext::IsRowMasked(int row) const
{
    if (!m_reference || row < 0 || row >= GetRowCount())
        return false;
    const int channel = GetRowChannel(row);
    if (channel >= 0)
        return m_reference->TestChannelBit0(channel);
    for (int c = 0; c < GetColorChannelCount(); ++c)
        if (!m_reference->TestChannelBit0(c))
            return false;
    return true;
}

bool CChannelsContext::GetRowMaskColorFlag(int row) const
{
    if (!m_reference || row < 0 || row >= GetRowCount())
        return false;
    return m_reference->TestChannelBit4(std::max(GetRowChannel(row), 0));
}

void CChannelsContext::GetRowColor(int row, CColor* color) const
{
    if (!m_reference || row < 0 || row >= GetRowCount() || !color)
        return;
    m_reference->GetChannelColor(std::max(GetRowChannel(row), 0), color);
}

int CChannelsContext::GetRowOpacityPercent(int row) const
{
    if (!m_reference || row < 0 || row >= GetRowCount())
        return 100;
    const int flag = m_reference->GetChannelFlag(std::max(GetRowChannel(row), 0));
    return std::min(flag * 100 / 255, 100);
}

int CChannelsContext::CountSelectedChannels() const
{
    return m_reference ? m_reference->GetSelectedChannelCount() : 0;
}

bool CChannelsContext::HasComposition() const
{
    IPaletteApplication* app = g_paletteApplicationService.Get();
    CImageDocument* document = app ? app->GetActiveDocument() : nullptr;
    return document && document->GetComposition();
}

// --- changes ---

void CChannelsContext::SetRowSelected(int row, bool on)
{
    if (!IsAttached() || row < 0 || row >= GetRowCount())
        return;
    const int channel = GetRowChannel(row);
    if (channel >= 0)
        m_object->RecordSetChannelSelected(channel, on);
    else
        for (int c = 0; c < GetColorChannelCount(); ++c)
            m_object->RecordSetChannelSelected(c, on);
    m_pending |= CHANNELS_UPDATE_DISPLAY;
}

void CChannelsContext::SetRowViewed(int row, bool on)
{
    if (!IsAttached() || row < 0 || row >= GetRowCount())
        return;
    const int channel = GetRowChannel(row);
    if (channel >= 0)
        m_object->RecordSetChannelBit3(channel, on);
    else
        for (int c = 0; c < GetColorChannelCount(); ++c)
            m_object->RecordSetChannelBit3(c, on);
    m_pending |= UPDATE_ALL;
}

void CChannelsContext::SetRowMasked(int row, bool on)
{
    if (!IsAttached() || row < 0 || row >= GetRowCount())
        return;
    const int channel = GetRowChannel(row);
    if (channel >= 0)
        m_object->RecordSetChannelBit0(channel, on);
    else
        for (int c = 0; c < GetColorChannelCount(); ++c)
            m_object->RecordSetChannelBit0(c, on);
    m_pending |= UPDATE_ALL;
}

void CChannelsContext::SetRowColor(int row, const CColor& color)
{
    if (!IsAttached() || row < 0 || row >= GetRowCount())
        return;
    const int channel = std::max(GetRowChannel(row), 0);
    CColor current;
    m_reference->GetChannelColor(channel, &current);
    if (!(current == color))
        m_object->RecordChannelColor(channel, color);
    m_pending |= UPDATE_ALL;
}

void CChannelsContext::SetRowOpacity(int row, int percent)
{
    if (!IsAttached() || row < 0 || row >= GetRowCount())
        return;
    const int flag = std::clamp(percent * 255 / 100, 0, 255);
    const int channel = GetRowChannel(row);
    if (channel >= 0)
        m_object->RecordChannelFlag(channel, flag);
    else
        for (int c = 0; c < GetColorChannelCount(); ++c)
            m_object->RecordChannelFlag(c, flag);
    m_pending |= UPDATE_ALL;
}

void CChannelsContext::SetRowMaskColorFlag(int row, bool on)
{
    if (!IsAttached() || row < 0 || row >= GetRowCount())
        return;
    const int channel = std::max(GetRowChannel(row), 0);
    if (m_reference->TestChannelBit4(channel) != on)
        m_object->RecordSetChannelBit4(channel, on);
    m_pending |= CHANNELS_UPDATE_DISPLAY;
}

// The composite row stands for the colour channels, which the channel rows cover already.
void CChannelsContext::SelectAllRows(bool on)
{
    const int first = HasCompositeRow() ? 1 : 0;
    for (int row = first; row < GetRowCount(); ++row)
        SetRowSelected(row, on);
}

void CChannelsContext::SetAllRowsViewed(bool on)
{
    const int first = HasCompositeRow() ? 1 : 0;
    for (int row = first; row < GetRowCount(); ++row)
        SetRowViewed(row, on);
}

void CChannelsContext::SetAllRowsMasked(bool on)
{
    const int first = HasCompositeRow() ? 1 : 0;
    for (int row = first; row < GetRowCount(); ++row)
        SetRowMasked(row, on);
}

// After a channel was added (the reference state does not show it yet): every channel loses
// its selection, view and mask marks, and the new one alone is selected and viewed.
void CChannelsContext::SelectOnlyNewestRow()
{
    const int before = m_reference->GetChannelCount();
    for (int c = 0; c < before; ++c)
    {
        if (m_reference->IsChannelSelected(c))
            m_object->RecordSetChannelSelected(c, 0);
        if (m_reference->TestChannelMask3(c))
            m_object->RecordSetChannelBit3(c, 0);
        if (m_reference->TestChannelBit0(c))
            m_object->RecordSetChannelBit0(c, 0);
    }
    m_object->RecordSetChannelSelected(before, 1);
    m_object->RecordSetChannelBit3(before, 1);
}

void CChannelsContext::UpdateMenus()
{
    if (IPaletteApplication* app = g_paletteApplicationService.Get())
        app->UpdateMenus();
}

void CChannelsContext::NewChannel()
{
    if (!IsAttached() || GetRowCount() >= CHANNELS_MAX_ROWS)
        return;
    if (!m_object->RecordAddChannel(255))
        return;
    SelectOnlyNewestRow();
    UpdateMenus();
    if (IPaletteApplication* app = g_paletteApplicationService.Get())
        app->SetChannelsRefreshPending(m_window);
    m_pending |= UPDATE_ALL;
}

// The copy goes only to the object that received the new channel: the other selected objects
// have no channel at that index.
void CChannelsContext::DuplicateChannel(int row)
{
    if (!IsAttached() || GetRowCount() >= CHANNELS_MAX_ROWS || row < 0 || row >= GetRowCount())
        return;
    const int source = GetRowChannel(row);
    const int before = m_reference->GetChannelCount();
    m_document->BeginObjectEdit();
    if (!m_composition->CheckpointSelectedObjects(0))
        return;
    if (!m_object->RecordAddChannel(255))
        return;
    const std::int32_t values[2] = {source, before};
    if (!m_object->RecordOperationInts(OP_CHANNEL_COPY, values, 2))
        return;
    SelectOnlyNewestRow();
    UpdateMenus();
    m_pending |= UPDATE_ALL;
}

void CChannelsContext::RemoveChannel(int row)
{
    if (!IsAttached() || row < 0 || row >= GetRowCount())
        return;
    const int channel = GetRowChannel(row);
    if (channel < GetColorChannelCount())
        return;
    const bool wasSelected = IsRowSelected(row);
    const int selected = CountSelectedChannels();
    m_document->BeginObjectEdit();
    if (!m_composition->CheckpointSelectedObjects(0))
        return;
    m_object->RecordRemoveChannel(channel);
    if (selected <= 1 && wasSelected)
    {
        m_object->RecordSetChannelSelected(0, 1);
        m_object->RecordSetChannelBit3(0, 1);
        if (HasCompositeRow())
            for (int c = 1; c < GetColorChannelCount(); ++c)
            {
                m_object->RecordSetChannelSelected(c, 1);
                m_object->RecordSetChannelBit3(c, 1);
            }
    }
    UpdateMenus();
    m_pending |= UPDATE_ALL;
}

void CChannelsContext::RemoveSelectedChannels()
{
    if (!IsAttached())
        return;
    m_document->BeginObjectEdit();
    if (!m_composition->CheckpointSelectedObjects(0))
        return;
    // From the last, so that the indices still to remove stay valid.
    for (int c = m_reference->GetChannelCount() - 1; c >= GetColorChannelCount(); --c)
        if (m_reference->IsChannelSelected(c))
            m_object->RecordRemoveChannel(c);
    UpdateMenus();
    m_pending |= UPDATE_ALL;
}

void CChannelsContext::LoadChannelAsSelection(int row)
{
    if (!IsAttached() || row < 0 || row >= GetRowCount())
        return;
    m_document->LoadSelection(GetRowChannel(row));
    UpdateMenus();
}

void CChannelsContext::UpdateObjectView(CObjectLayer* object)
{
    if (!object || !m_composition)
        return;
    m_composition->UpdateCompositeForObject(object, 1);
    if (IDocumentWindows* windows = m_window ? Windows() : nullptr)
        windows->InvalidateObject(m_window, object);
}
