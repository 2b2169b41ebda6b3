# Median-cut quantisation and the ordered dither of display rows.
list(APPEND FOLDER_SOURCES median_cut.cpp ordered_dither.cpp)
list(APPEND FOLDER_DEPS kiln_color kiln_foundation kiln_tiles)
list(APPEND FOLDER_TESTS tests/median_cut_test.cpp tests/ordered_dither_test.cpp)
