# project_headers(<target> <globbing expressions...>)
# Makes the headers the expressions find, searched at any depth, the
# target's public headers under their path from the project root:
# "lumivex/Data/ImgOpenCV.h" is included and installed under that name.
# New files are picked up at the next build.
function(project_headers target)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ARGN})
    target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS "${PROJECT_SOURCE_DIR}" FILES ${headers})
endfunction()

# project_library(<name> <define> [DEPENDS targets...])
# A shared library made of every source below the current directory, with
# every header there as its public headers; new files are picked up at the
# next build. <define> marks the library's own build for its export macro.
function(project_library name define)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    add_library(${name} SHARED ${sources})
    project_headers(${name} "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    target_compile_definitions(${name} PRIVATE ${define})
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()
