# project_headers(<target> <globbing expressions...> [INTERNAL headers...])
# Makes the headers the expressions find, searched at any depth, the
# target's public headers under their path from the project root:
# "lumivex/Data/ImgOpenCV.h" is included and installed under that name.
# INTERNAL names headers, relative to the current directory, that stay in
# the build and are not installed: their declarations are not exported, so
# an outside program that used them would not link. New files are picked up
# at the next build.
function(project_headers target)
    cmake_parse_arguments(ARG "" "" "INTERNAL" ${ARGN})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ARG_UNPARSED_ARGUMENTS})
    set(internal "")
    foreach(header IN LISTS ARG_INTERNAL)
        set(path "${CMAKE_CURRENT_SOURCE_DIR}/${header}")
        if(NOT path IN_LIST headers)
            message(FATAL_ERROR "project_headers(${target}): no header ${header} to keep internal")
        endif()
        list(APPEND internal "${path}")
    endforeach()
    list(REMOVE_ITEM headers ${internal})
    target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS "${PROJECT_SOURCE_DIR}" FILES ${headers})
    target_sources(${target} PRIVATE ${internal})
endfunction()

# project_library(<name> <define> [DEPENDS targets...] [INTERNAL headers...])
# A shared library made of every source below the current directory, with
# every header there but the INTERNAL ones (see project_headers) as its
# public headers; new files are picked up at the next build. <define> marks
# the library's own build for its export macro. Its users are compiled as
# C++17 at least, which its headers need, whatever language level they set.
function(project_library name define)
    cmake_parse_arguments(ARG "" "" "DEPENDS;INTERNAL" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    add_library(${name} SHARED ${sources})
    project_headers(${name} "${CMAKE_CURRENT_SOURCE_DIR}/*.h" INTERNAL ${ARG_INTERNAL})
    target_compile_definitions(${name} PRIVATE ${define})
    target_compile_features(${name} PUBLIC cxx_std_17)
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()
