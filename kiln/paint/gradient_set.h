// The user's named gradients: "Gradient.grd" read at start-up and written when the user asks,
// "Default.grd" the factory set the editor's Default Gradient Set command takes. Main thread
// only.
#pragma once

#include "kiln/foundation/pointer_list.h"

class CGradient;

class CGradientSet : public CPointerList
{
public:
    CGradientSet() = default;
    // Deletes every gradient.
    ~CGradientSet() override;

    // Takes ownership when it answers 1; the new gradient becomes current.
    int AddGradient(CGradient* gradient);
    void DeleteGradient(int i);
    void RemoveAllGradients();
    CGradient* GetGradient(int i) const;
    int GetCurrentIndex() const { return m_current; }
    // Clamped to the gradients there are (0 with none).
    void SetCurrentIndex(int i);
    // "Gradient" and count + 1; `out` holds at least 64 bytes.
    void MakeDefaultName(char* out) const;

    // "Gradient.grd" through a temporary and a rename; 1 on success, else after a message.
    int Save();
    int WriteGradients(int file);

private:
    int m_current = 0;
};

// A new set (the caller owns it) from a gradient set file, or null when it does not read whole.
CGradientSet* ReadGradientSet(int file);
// The start-up set from "Gradient.grd": empty when the file does not open; a damaged file is
// reported (1039) and gives an empty set too, so that kiln still starts. Null only without
// memory.
CGradientSet* LoadGradientSet();
// The factory set from "Default.grd": empty when it does not open, null (after the 1039
// message) when it does not read whole.
CGradientSet* ReadDefaultGradientSet();
// The Default Gradient Set command: reads "Default.grd" first and only then replaces *set
// (deleting the old one); a damaged file keeps the old set. 1 when replaced.
int ReplaceWithDefaultGradientSet(CGradientSet** set);

// The application's gradient set (installed by the application's start), or null; the
// current-gradient service answers from it.
CGradientSet* GetGradientSet();
void SetGradientSet(CGradientSet* set);
void InstallGradientServices();
void RemoveGradientServices();

