// The Swatches palette on the headless screen.
#include <gtest/gtest.h>
