// The toolkit's part of the test set-up (kiln_testing_ui): the meter window behind the nested
// progress, owned by the active window as it would be by the frame.
#pragma once

#include "kiln/ui/meter_window.h"

namespace kiln_test
{

class CTestMeterOwner final : public IMeterOwner
{
public:
    HWND GetMeterOwner() override;
};

} // namespace kiln_test
