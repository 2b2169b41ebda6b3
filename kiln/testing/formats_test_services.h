// The image file formats' part of the test set-up (kiln_testing_formats): the levels backed by
// LRG files, the release of rendered rows and the question for a missing source file, and the
// application's load flag as a value the test sets.
#pragma once

#include "kiln/formats/save_image_dialog.h"

namespace kiln_test
{

// The application's load flag as the shell would hand it to the writers.
class CTestLoadFlag final : public ILoadFlagSource
{
public:
    int GetLoadFlag() override { return m_flag; }
    int m_flag = 0;
};

// Fresh after each InstallTestServices.
struct CFormatsTestServices
{
    CTestLoadFlag m_loadFlag;
};
CFormatsTestServices& FormatsTestServices();

} // namespace kiln_test
