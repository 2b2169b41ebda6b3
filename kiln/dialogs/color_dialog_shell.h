// What the colour dialogs need of the application above them. The start-up installs one
// object; every operation has a harmless answer, so the dialogs work (as in the tests) with none
// installed: no active document, nothing else to redraw.
#pragma once

class IColorDialogShell
{
public:
    // Records grey component replacement (gcr 1) or under colour removal (0) on the selected
    // objects of the active document when it is in CMYK mode; nothing otherwise.
    virtual void ApplyGcrUcr(int /*gcr*/, int /*blackLimit*/, int /*maxCoverage*/, int /*start*/,
                             int /*percent*/)
    {
    }
    // The display gamma changed: the palettes that show colours redraw and the active document
    // marks all its pending refreshes (document windows are redrawn by the dialog itself).
    virtual void RedrawAfterGammaChange() {}

protected:
    ~IColorDialogShell() = default;
};

void InstallColorDialogShell(IColorDialogShell* shell);
// The installed shell, or one with the harmless answers.
IColorDialogShell* GetColorDialogShell();
