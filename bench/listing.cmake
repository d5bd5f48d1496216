# Listing the names of a generated library of tens of megabytes, side by side
# with `wc -l` on the same file, and the listing's peak memory for two sizes.
# Included from bench/CMakeLists.txt.
add_executable(bench-listing ${CMAKE_CURRENT_LIST_DIR}/bench_listing.cpp)
target_link_libraries(bench-listing PRIVATE molcore benchmark::benchmark)
