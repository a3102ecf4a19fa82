# Language level, visibility, warnings, ccache and the sanitizer switch.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Each library exports exactly what its export macro marks.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)

set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
# g++ 12 mistakes the class operator new/delete pairs of the counted classes
# for mismatched allocations once they are inlined.
# The switch is g++'s own, for C++ alone (clang of the fuzz configuration does not know it).
add_compile_options(-Wall -Wextra -Wno-unused-parameter $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-mismatched-new-delete>)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

option(CARVANTA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# Kept in variables: programs built outside this tree against the libraries
# (the install test's consumer) need the same flags.
set(PROJECT_SANITIZE_COMPILE_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
set(PROJECT_SANITIZE_LINK_OPTIONS -fsanitize=address,undefined)
if(CARVANTA_SANITIZE)
    add_compile_options(${PROJECT_SANITIZE_COMPILE_OPTIONS})
    add_link_options(${PROJECT_SANITIZE_LINK_OPTIONS})
endif()

# The thread sanitizer configuration: the libraries and the concurrency
# tests only (the test directory adds nothing else).
option(CARVANTA_TSAN "Build with ThreadSanitizer" OFF)
if(CARVANTA_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Everything of the fuzz configuration carries libFuzzer's coverage hooks and
# the sanitizers; only the fuzz target links libFuzzer itself.
if(CARVANTA_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Output next to each other so tests and tools find the libraries.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
