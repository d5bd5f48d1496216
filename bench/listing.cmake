# Listing the names of generated libraries of 26, 53 and 300 MB, side by side
# with `wc -l` on the same file, and the listing's peak memory for each size.
# The libraries are written beside the program while it runs and removed after.
# Included from bench/CMakeLists.txt.
add_executable(bench-listing ${CMAKE_CURRENT_LIST_DIR}/bench_listing.cpp)
target_link_libraries(bench-listing PRIVATE molcore benchmark::benchmark)
