// The colour layer's part of the test set-up (kiln_testing_color): the splash status line the
// shell would show, recorded.
#pragma once

#include "kiln/color/separation_tables.h"

#include <vector>

namespace kiln_test
{

class CTestSplashStatus final : public ISplashStatus
{
public:
    void ShowSplashStatus(unsigned stringId) override { m_ids.push_back(stringId); }
    std::vector<unsigned> m_ids;
};

// Fresh after each InstallTestServices.
struct CColorTestServices
{
    CTestSplashStatus m_splashStatus;
};
CColorTestServices& ColorTestServices();

} // namespace kiln_test
