# Readers of kiln's document files: PXD documents and ".pth" path files.
add_library(fuzz_kiln_document STATIC support/kiln_document_engine.cpp)
target_include_directories(fuzz_kiln_document PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_kiln_document PRIVATE ${PROJECT_WARNINGS})
target_link_libraries(fuzz_kiln_document PUBLIC kiln_app fuzz_support)
project_fuzz_target(pxd SOURCES pxd_fuzz.cpp DEPS fuzz_kiln_document)
project_fuzz_target(pth SOURCES pth_fuzz.cpp DEPS fuzz_kiln_document)
project_fuzz_seed_writer(document SOURCES seeds/document_seeds.cpp DEPS fuzz_kiln_document)
