# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DLIBDIR=...
#       -DGENERATOR=... -DMAKE_PROGRAM=... -DCXX_COMPILER=... -DBUILD_TYPE=...
#       -DCXX_FLAGS=... -DLINKER_FLAGS=... -P InstallTest.cmake
#
# Installs the build into a fresh prefix, then configures, builds and runs
# the consumer project against that prefix alone. The work directory is
# removed after a pass and kept after a failure, for a look inside.
cmake_minimum_required(VERSION 3.25)

set(prefix "${WORK_DIR}/prefix")
set(consumer_build "${WORK_DIR}/consumer")

# fail(<what> [<details>]): the details go out as they are, before the one
# line that says what failed.
function(fail what)
    if(ARGC GREATER 1)
        message(NOTICE "${ARGV1}")
    endif()
    message(FATAL_ERROR "Install test failed: ${what}. The files are kept in ${WORK_DIR}.")
endfunction()

# run(<what> <command>...): runs the command and fails with its output when
# it does not exit with 0.
function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        fail("${what} (exit status: ${status})" "${output}")
    endif()
endfunction()

foreach(variable BUILD_DIR SOURCE_DIR WORK_DIR CONSUMER_DIR LIBDIR GENERATOR CXX_COMPILER)
    if("${${variable}}" STREQUAL "")
        message(FATAL_ERROR "Install test: ${variable} is not given")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

run("cmake --install of ${BUILD_DIR}" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")

# A package that names the source or build tree works here and nowhere else.
file(GLOB package_files "${prefix}/${LIBDIR}/cmake/*/*.cmake")
if(NOT package_files)
    fail("no CMake package files under ${prefix}/${LIBDIR}/cmake")
endif()
foreach(package_file IN LISTS package_files)
    file(READ "${package_file}" text)
    foreach(tree "${SOURCE_DIR}" "${BUILD_DIR}")
        string(FIND "${text}" "${tree}" at)
        if(NOT at EQUAL -1)
            fail("${package_file} names ${tree}")
        endif()
    endforeach()
endforeach()

# Each installed library must find the libraries it needs by its own RPATH.
find_program(LDD ldd)
if(LDD)
    file(GLOB libraries "${prefix}/${LIBDIR}/*.so")
    foreach(library IN LISTS libraries)
        execute_process(COMMAND "${LDD}" "${library}"
            RESULT_VARIABLE status OUTPUT_VARIABLE needed ERROR_VARIABLE needed)
        if(NOT status EQUAL 0 OR needed MATCHES "=> not found")
            fail("${library} does not find every library it needs" "${needed}")
        endif()
    endforeach()
endif()

set(configure_arguments
    -S "${CONSUMER_DIR}" -B "${consumer_build}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
    "-DCMAKE_PREFIX_PATH=${prefix}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
if(MAKE_PROGRAM)
    list(APPEND configure_arguments "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
run("configuring the consumer" "${CMAKE_COMMAND}" ${configure_arguments})

# The packages must come from the prefix, not from some other install.
file(STRINGS "${consumer_build}/CMakeCache.txt" found_dirs REGEX "^(lumivex|stagewell|carvanta)_DIR:")
list(LENGTH found_dirs found_count)
if(NOT found_count EQUAL 3)
    fail("the consumer's cache lacks a package directory: ${found_dirs}")
endif()
foreach(found_dir IN LISTS found_dirs)
    string(REGEX REPLACE "^[^=]*=" "" found_path "${found_dir}")
    string(FIND "${found_path}" "${prefix}/" at)
    if(NOT at EQUAL 0)
        fail("the consumer found a package outside ${prefix}: ${found_dir}")
    endif()
endforeach()

run("building the consumer" "${CMAKE_COMMAND}" --build "${consumer_build}")

# Only the RPATHs lead to the libraries.
unset(ENV{LD_LIBRARY_PATH})
run("running the consumer" "${consumer_build}/consumer")

file(REMOVE_RECURSE "${WORK_DIR}")
