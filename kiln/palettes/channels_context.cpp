#include "kiln/palettes/channels_context.h"

bool CChannelsContext::Begin() { return false; }
void CChannelsContext::End() { m_pending = 0; }
int CChannelsContext::GetRowCount() const { return 0; }
int CChannelsContext::GetColorChannelCount() const { return 0; }
int CChannelsContext::GetColorMode() const { return 0; }
void CChannelsContext::GetRowName(int, char* name, int size) const
{
    if (size > 0)
        name[0] = '\0';
}
bool CChannelsContext::IsRowSelected(int) const { return false; }
bool CChannelsContext::IsRowViewed(int) const { return false; }
bool CChannelsContext::IsRowMasked(int) const { return false; }
bool CChannelsContext::GetRowMaskColorFlag(int) const { return false; }
void CChannelsContext::GetRowColor(int, CColor*) const {}
int CChannelsContext::GetRowOpacityPercent(int) const { return 100; }
int CChannelsContext::CountSelectedChannels() const { return 0; }
bool CChannelsContext::HasComposition() const { return false; }
int CChannelsContext::GetRowChannel(int) const { return -1; }
bool CChannelsContext::HasCompositeRow() const { return false; }
void CChannelsContext::SetRowSelected(int, bool) {}
void CChannelsContext::SetRowViewed(int, bool) {}
void CChannelsContext::SetRowMasked(int, bool) {}
void CChannelsContext::SetRowColor(int, const CColor&) {}
void CChannelsContext::SetRowOpacity(int, int) {}
void CChannelsContext::SetRowMaskColorFlag(int, bool) {}
void CChannelsContext::SelectAllRows(bool) {}
void CChannelsContext::SetAllRowsViewed(bool) {}
void CChannelsContext::SetAllRowsMasked(bool) {}
void CChannelsContext::NewChannel() {}
void CChannelsContext::DuplicateChannel(int) {}
void CChannelsContext::RemoveChannel(int) {}
void CChannelsContext::RemoveSelectedChannels() {}
void CChannelsContext::LoadChannelAsSelection(int) {}
void CChannelsContext::UpdateObjectView(CObjectLayer*) {}
void CChannelsContext::SelectOnlyNewestRow() {}
void CChannelsContext::UpdateMenus() {}
