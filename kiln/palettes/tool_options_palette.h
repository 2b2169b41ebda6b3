// The Tool Options palette: one page of controls per canvas tool, switched with the Tools
// palette's tool. The brush page edits the application's current brush by its style; the
// gradient page is the gradient editor; the other pages hold the settings the canvas tools
// read through IToolOptions and that persist in the settings file.
#pragma once

#include "kiln/palettes/placed_palette.h"
#include "kiln/tools/tool_options.h"

class CBrushDescriptor;
class CColorRamp;
class CGradient;
class CGradientSet;
class CPopupMenu;

// Sizes of the palette: collapsed and with the brush page's further rows.
constexpr int TOOL_OPTIONS_WIDTH = 210;
constexpr int TOOL_OPTIONS_HEIGHT = 150;
constexpr int TOOL_OPTIONS_FULL_HEIGHT = 295;
// The gradient list's items are these commands plus the gradient's index.
constexpr int GRADIENT_LIST_COMMAND_FIRST = 6050;

class CToolOptionsPalette : public CPlacedPalette, public IToolOptions
{
public:
    explicit CToolOptionsPalette(int commandId);
    ~CToolOptionsPalette() override;

    // Shows the page of a ToolId; without force nothing happens when it is shown already.
    void SelectToolPage(int tool, int force);
    void HidePage(int tool);
    int GetPageTool() const { return m_pageTool; }
    bool IsExpanded() const { return m_expanded; }

    // The brush the brush page edits (the application's; never owned), or null.
    void SetBrush(CBrushDescriptor* brush);
    CBrushDescriptor* GetBrush() const { return m_brush; }
    void SetBrushStyle(int style);
    int GetBrushStyleShown() const { return m_styleShown; }

    // IToolOptions: the marquee and crop records and Erase From Undo.
    void GetRectSettings(CToolSizeSettings* settings) override;
    void GetEllipseSettings(CToolSizeSettings* settings) override;
    void GetCropSettings(CToolSizeSettings* settings) override;
    int IsEraseFromUndo() override;
    // The Stamp page's Aligned box.
    int IsStampAligned() const;

    // The gradient editor; each does nothing without a gradient set.
    int GetGradientShape() const { return m_gradientShape; }
    int GetGradientBlendMode() const { return m_gradientBlend; }
    void GetEditedGradient(CGradient* gradient) const;
    void LoadEditor();
    void FillGradientList();
    void SelectGradient(int index);
    void SaveGradient();
    void SaveGradientsToFile();
    void AddGradient();
    void RenameGradient();
    void DeleteGradient();
    void RestoreDefaultGradients();

    void OnControlNotify(int id) override;
    void OnMenuCommand(int commandId) override;
    void Paint(const CIntRect& update) override;
    CIntPoint GetSize() const override;

    // The page keys are written also when the palette is in no group window.
    void SavePlace() override;

protected:
    void RestoreFurtherKeys() override;
    void SaveFurtherKeys() override;

private:
    bool IsControlShownOnPage(int tool, int id) const;
    void ShowPage(int tool);
    void ClearArea(int top);
    void ToggleExpanded();
    struct Impl;
    Impl* m_impl;
    int m_pageTool = -1;
    CBrushDescriptor* m_brush = nullptr;
    int m_styleShown = 0;
    bool m_expanded = false;
    CToolSizeSettings m_crop;
    CToolSizeSettings m_ellipse;
    CToolSizeSettings m_rect;
    int m_gradientShape = 0;
    int m_gradientBlend = 0;
};
