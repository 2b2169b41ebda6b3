// The base of every palette: a pane with a control container, shown as a tab of a palette
// group window.
#pragma once

#include <memory>

#include "kiln/ui/control.h"
#include "kiln/ui/pane.h"

class CPaletteBase : public CPane
{
public:
    CPaletteBase(CIntPoint size, COLORREF background);
    ~CPaletteBase() override;

    // The palette's Window-menu toggle and its show-in-front operation.
    void Toggle() override;
    void ShowAsFrontTab() override;
    int GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor) override;
    int OnMouseMove(CIntPoint point) override;
    void OnButtonUp(CIntPoint point) override;
    void OnButtonDown(CIntPoint point) override;
    void OnDoubleClick(CIntPoint point) override;
    void Paint(const CIntRect& update) override;

    // A control reports a change or a press.
    virtual void OnControlNotify(int /*id*/) {}
    virtual void OnMenuCommand(int /*commandId*/) {}
    virtual void SetSize(CIntPoint size);
    // The natural size the size box zooms back to.
    virtual CIntPoint GetSize() const;

    CControl* GetControl(int id) const;
    CControlContainer* GetContainer() const { return m_container.get(); }
    bool IsReady() const { return m_container != nullptr; }
    bool IsCreated() const { return IsReady(); }
    // Sets control b's value to control a's, repainting b.
    void CopyControlValue(int fromId, int toId);

    // Where the palette was at the last exit, as the shell read it from the settings.
    CIntPoint GetSavedPosition() const { return m_savedPosition; }
    int GetSavedIndex() const { return m_savedIndex; }
    bool IsSavedVisible() const { return m_savedVisible; }
    bool IsSavedFront() const { return m_savedFront; }
    void SetSavedPlace(CIntPoint position, int index, bool visible, bool front);

protected:
    std::unique_ptr<CControlContainer> m_container;
    CIntPoint m_savedPosition;
    int m_savedIndex = 0;
    bool m_savedVisible = false;
    bool m_savedFront = false;
};
