# cmake -DPART=install|consumer|examples -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -DLIBDIR=...
#       -DGENERATOR=... -DMAKE_PROGRAM=... -DCXX_COMPILER=... -DBUILD_TYPE=...
#       -DCXX_FLAGS=... -DLINKER_FLAGS=...
#       consumer: -DWORK_DIR=... -DCONSUMER_DIR=... -DNM=... -DCXXFILT=... [-DSECOND_CXX_COMPILER=...]
#       examples: -DWORK_DIR=... -DEXAMPLES_DIR=... -DSAMPLE_DATA=...
#       -P InstallTest.cmake
#
# install: installs the build into a fresh PREFIX and checks what is there.
# consumer: builds and runs the consumer project against PREFIX alone, with
# generated sources that include every installed header and take the
# address of everything the libraries define for each, so that a header
# whose declarations are not exported fails to link; then builds it with a
# second compiler (compiled and linked only: under the sanitizers its
# run-time could not share a process with g++'s).
# examples: builds each project of examples/ against PREFIX alone and runs
# it on sample pictures.
# The work directory is removed after a pass and kept after a failure, for
# a look inside.
cmake_minimum_required(VERSION 3.25)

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

function(require)
    foreach(variable IN LISTS ARGN)
        if("${${variable}}" STREQUAL "")
            message(FATAL_ERROR "Install test: ${variable} is not given")
        endif()
    endforeach()
endfunction()

# build_against_prefix(<source dir> <build dir> <compiler> <compile flags> <link flags> [cache arguments...])
# Configures and builds an outside project that finds the packages in PREFIX
# alone.
function(build_against_prefix source build compiler compile_flags link_flags)
    set(arguments
        -S "${source}" -B "${build}" -G "${GENERATOR}"
        "-DCMAKE_CXX_COMPILER=${compiler}"
        "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
        "-DCMAKE_CXX_FLAGS=${compile_flags}"
        "-DCMAKE_EXE_LINKER_FLAGS=${link_flags}"
        "-DCMAKE_PREFIX_PATH=${PREFIX}"
        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
        -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
        ${ARGN})
    if(MAKE_PROGRAM)
        list(APPEND arguments "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
    endif()
    run("configuring ${source} with ${compiler}" "${CMAKE_COMMAND}" ${arguments})

    # The packages must come from the prefix, not from some other install.
    file(STRINGS "${build}/CMakeCache.txt" found_dirs REGEX "^(lumivex|stagewell|carvanta)_DIR:")
    if(NOT found_dirs)
        fail("${source} found none of the packages")
    endif()
    foreach(found_dir IN LISTS found_dirs)
        string(REGEX REPLACE "^[^=]*=" "" found_path "${found_dir}")
        string(FIND "${found_path}" "${PREFIX}/" at)
        if(NOT at EQUAL 0)
            fail("${source} found a package outside ${PREFIX}: ${found_dir}")
        endif()
    endforeach()

    run("building ${source} with ${compiler}" "${CMAKE_COMMAND}" --build "${build}")
endfunction()

function(install_packages)
    file(REMOVE_RECURSE "${PREFIX}")
    run("cmake --install of ${BUILD_DIR}" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}")

    # A package that names the source or build tree works here and nowhere else.
    file(GLOB package_files "${PREFIX}/${LIBDIR}/cmake/*/*.cmake")
    if(NOT package_files)
        fail("no CMake package files under ${PREFIX}/${LIBDIR}/cmake")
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
        file(GLOB libraries "${PREFIX}/${LIBDIR}/*.so")
        foreach(library IN LISTS libraries)
            execute_process(COMMAND "${LDD}" "${library}"
                RESULT_VARIABLE status OUTPUT_VARIABLE needed ERROR_VARIABLE needed)
            if(NOT status EQUAL 0 OR needed MATCHES "=> not found")
                fail("${library} does not find every library it needs" "${needed}")
            endif()
        endforeach()
    endif()
endfunction()

# reached_symbols(<object file> <class> <functions variable> <data variable>)
# The linker names of what the object file defines for the class of its
# header: every strong global symbol, and the weak ones (inline members,
# template instances) that belong to the class.
function(reached_symbols object class functions_variable data_variable)
    execute_process(COMMAND "${NM}" -g --defined-only -P "${object}"
        RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE listing)
    if(NOT status EQUAL 0)
        fail("nm of ${object}" "${listing}")
    endif()
    string(REGEX MATCHALL "[^\n]+" lines "${listing}")
    set(functions "")
    set(data "")
    set(weak "")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^([^ ]+) ([A-Za-z]) ")
            continue()
        endif()
        set(name "${CMAKE_MATCH_1}")
        set(type "${CMAKE_MATCH_2}")
        # The sanitizers' own symbols are no declaration of ours.
        if(name MATCHES "^__")
            continue()
        elseif(type STREQUAL "T")
            list(APPEND functions "${name}")
        elseif(type MATCHES "^[DBR]$")
            list(APPEND data "${name}")
        elseif(type STREQUAL "W")
            list(APPEND weak "${name}")
        endif()
    endforeach()

    if(weak)
        list(JOIN weak "\n" weak_text)
        file(WRITE "${WORK_DIR}/weak.txt" "${weak_text}\n")
        execute_process(COMMAND "${CXXFILT}" INPUT_FILE "${WORK_DIR}/weak.txt" OUTPUT_FILE "${WORK_DIR}/demangled.txt"
            RESULT_VARIABLE status)
        file(STRINGS "${WORK_DIR}/demangled.txt" demangled)
        list(LENGTH weak weak_count)
        list(LENGTH demangled demangled_count)
        if(NOT status EQUAL 0 OR NOT weak_count EQUAL demangled_count)
            fail("c++filt of the weak symbols of ${object}")
        endif()
        math(EXPR last "${weak_count} - 1")
        foreach(index RANGE ${last})
            list(GET demangled ${index} readable)
            if(readable MATCHES "^((non-)?virtual thunk to |covariant return thunk to )?([A-Za-z_][A-Za-z0-9_]*::)*${class}(<.*>)?::")
                list(GET weak ${index} name)
                list(APPEND functions "${name}")
            endif()
        endforeach()
    endif()
    set(${functions_variable} "${functions}" PARENT_SCOPE)
    set(${data_variable} "${data}" PARENT_SCOPE)
endfunction()

# generate_reach_sources(<folder>)
# reach_headers.cpp includes every installed header; reach_symbols.cpp takes,
# one function per header, the address of every symbol that the object file
# of the header's own source defines (reached_symbols), by its linker name.
function(generate_reach_sources folder)
    file(GLOB_RECURSE headers RELATIVE "${PREFIX}/include" "${PREFIX}/include/*.h")
    list(SORT headers)
    if(NOT headers)
        fail("no headers under ${PREFIX}/include")
    endif()

    # The libraries' object files by the path of their source from the
    # project root: lumivex/CMakeFiles/lumivex.dir/Data/ImgOpenCV.cpp.o is
    # lumivex/Data/ImgOpenCV.
    string(LENGTH "${BUILD_DIR}/" build_length)
    foreach(library lumivex stagewell carvanta platform)
        file(GLOB_RECURSE objects "${BUILD_DIR}/${library}/CMakeFiles/*.cpp.o")
        foreach(object IN LISTS objects)
            string(SUBSTRING "${object}" ${build_length} -1 relative)
            if(relative MATCHES "^([^/]+)/CMakeFiles/[^/]+\\.dir/(.+)\\.cpp\\.o$")
                set("object_${CMAKE_MATCH_1}/${CMAKE_MATCH_2}" "${object}")
            endif()
        endforeach()
    endforeach()

    set(includes "// Generated by InstallTest.cmake: every installed header.\n")
    set(declarations "")
    set(bodies "")
    set(calls "")
    set(count 0)
    foreach(header IN LISTS headers)
        string(APPEND includes "#include \"${header}\"\n")
        string(REGEX REPLACE "\\.h$" "" source "${header}")
        if(NOT DEFINED "object_${source}")
            continue()
        endif()
        get_filename_component(class "${source}" NAME)
        reached_symbols("${object_${source}}" "${class}" functions data)
        if(NOT functions AND NOT data)
            continue()
        endif()
        string(MAKE_C_IDENTIFIER "reach_${header}" function)
        string(APPEND bodies "\n// ${header}\nint ${function}()\n{\n")
        set(reached 0)
        foreach(kind functions data)
            foreach(name IN LISTS ${kind})
                math(EXPR count "${count} + 1")
                math(EXPR reached "${reached} + 1")
                if(kind STREQUAL "functions")
                    string(APPEND declarations "void reached${count}() __asm__(\"${name}\");\n")
                else()
                    string(APPEND declarations "extern const char reached${count} __asm__(\"${name}\");\n")
                endif()
                string(APPEND bodies "    keep(reinterpret_cast<const void*>(&reached${count}));\n")
            endforeach()
        endforeach()
        string(APPEND bodies "    return ${reached};\n}\n")
        string(APPEND calls "    reached += ${function}();\n")
    endforeach()
    if(count EQUAL 0)
        fail("no symbol of the libraries reached through the installed headers")
    endif()

    file(WRITE "${folder}/reach_headers.cpp" "${includes}")
    file(WRITE "${folder}/reach_symbols.cpp"
        "// Generated by InstallTest.cmake: for each installed header, the address\n"
        "// of everything the libraries define for it, by its linker name, so that\n"
        "// the consumer links only when the libraries export all of it.\n"
        "namespace\n{\nconst void* volatile kept = nullptr;\n\n"
        "void keep(const void* address)\n{\n    kept = address;\n}\n}\n\n"
        "extern \"C\" {\n${declarations}}\n${bodies}\n"
        "int reachInstalledHeaders()\n{\n    int reached = 0;\n${calls}    return reached;\n}\n")
endfunction()

function(check_consumer)
    require(WORK_DIR CONSUMER_DIR NM CXXFILT)
    file(REMOVE_RECURSE "${WORK_DIR}")
    file(MAKE_DIRECTORY "${WORK_DIR}/reach")
    generate_reach_sources("${WORK_DIR}/reach")

    build_against_prefix("${CONSUMER_DIR}" "${WORK_DIR}/build" "${CXX_COMPILER}" "${CXX_FLAGS}" "${LINKER_FLAGS}"
        "-DCONSUMER_REACH_DIR=${WORK_DIR}/reach")
    # Only the RPATHs lead to the libraries.
    unset(ENV{LD_LIBRARY_PATH})
    run("running the consumer" "${WORK_DIR}/build/consumer")

    if(SECOND_CXX_COMPILER)
        build_against_prefix("${CONSUMER_DIR}" "${WORK_DIR}/build-second" "${SECOND_CXX_COMPILER}" "" ""
            "-DCONSUMER_REACH_DIR=${WORK_DIR}/reach")
    else()
        message(NOTICE "Install test: no second compiler, the consumer is built with ${CXX_COMPILER} alone")
    endif()
endfunction()

# expect_run(<what> <expected status> <output variable> <command>...)
# Runs the command, fails unless it exits with the expected status, and
# hands back what it printed on both streams.
function(expect_run what expected output_variable)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status STREQUAL "${expected}")
        fail("${what}: exit status ${status}, not ${expected}" "${output}")
    endif()
    set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

function(expect_files what)
    foreach(file IN LISTS ARGN)
        if(NOT EXISTS "${file}")
            fail("${what}: ${file} is missing")
        endif()
        file(SIZE "${file}" size)
        if(size EQUAL 0)
            fail("${what}: ${file} is empty")
        endif()
    endforeach()
endfunction()

function(expect_output what output)
    foreach(text IN LISTS ARGN)
        string(FIND "${output}" "${text}" at)
        if(at EQUAL -1)
            fail("${what}: the output does not say \"${text}\"" "${output}")
        endif()
    endforeach()
endfunction()

function(check_folder_edges program)
    set(in "${WORK_DIR}/pictures")
    set(out "${WORK_DIR}/edges")
    file(MAKE_DIRECTORY "${in}")
    foreach(picture fruits.jpg pic1.png smarties.png)
        file(COPY_FILE "${SAMPLE_DATA}/${picture}" "${in}/${picture}")
    endforeach()
    expect_run("folder-edges on three pictures" 0 output "${program}" "${in}" "${out}")
    expect_output("folder-edges on three pictures" "${output}" "the edges of 3 pictures")
    expect_files("folder-edges on three pictures"
        "${out}/edges_000000.png" "${out}/edges_000001.png" "${out}/edges_000002.png")

    # The folder source reads every file, in the order of their names: a
    # file that is no picture stops the run there, and the example says so.
    set(mixed "${WORK_DIR}/mixed")
    set(mixed_out "${WORK_DIR}/mixed-edges")
    file(MAKE_DIRECTORY "${mixed}")
    file(COPY_FILE "${in}/fruits.jpg" "${mixed}/a.jpg")
    file(WRITE "${mixed}/b-notes.txt" "not a picture\n")
    file(COPY_FILE "${in}/pic1.png" "${mixed}/c.png")
    expect_run("folder-edges on a folder with a text file" 1 output "${program}" "${mixed}" "${mixed_out}")
    expect_output("folder-edges on a folder with a text file" "${output}"
        "Cannot open ${mixed}/b-notes.txt" "one that is no picture stops the run" "edge images saved before the failure: 1")
    expect_files("folder-edges on a folder with a text file" "${mixed_out}/edges_000000.png")
    if(EXISTS "${mixed_out}/edges_000001.png")
        fail("folder-edges went on past the text file")
    endif()
endfunction()

function(check_feature_matching program)
    set(out "${WORK_DIR}/matches")
    set(pictures "${SAMPLE_DATA}/box.png" "${SAMPLE_DATA}/box_in_scene.png")
    expect_run("feature-matching" 0 output "${program}" ${pictures} "${out}")
    expect_output("feature-matching" "${output}" "ORB found" "BruteForce-Hamming matched")
    expect_files("feature-matching" "${out}/matches-image.png" "${out}/matches-template.png")

    # Names are case-sensitive.
    expect_run("feature-matching with orb" 1 output "${program}" ${pictures} "${out}" orb BruteForce-Hamming 40)
    expect_output("feature-matching with orb" "${output}" "Cannot create feature detector")
endfunction()

function(check_examples)
    require(WORK_DIR EXAMPLES_DIR SAMPLE_DATA)
    foreach(picture box.png box_in_scene.png fruits.jpg pic1.png smarties.png)
        if(NOT EXISTS "${SAMPLE_DATA}/${picture}")
            fail("${SAMPLE_DATA}/${picture} is missing: run scripts/fetch-sample-data")
        endif()
    endforeach()
    file(REMOVE_RECURSE "${WORK_DIR}")
    file(MAKE_DIRECTORY "${WORK_DIR}")

    file(GLOB projects LIST_DIRECTORIES true "${EXAMPLES_DIR}/*")
    set(checked "")
    foreach(project IN LISTS projects)
        if(NOT EXISTS "${project}/CMakeLists.txt")
            continue()
        endif()
        get_filename_component(name "${project}" NAME)
        string(MAKE_C_IDENTIFIER "check_${name}" check)
        if(NOT COMMAND ${check})
            fail("no check for the example ${name} (${check})")
        endif()
        build_against_prefix("${project}" "${WORK_DIR}/build-${name}" "${CXX_COMPILER}" "${CXX_FLAGS}"
            "${LINKER_FLAGS}")
        list(APPEND checked "${name}")
    endforeach()
    if(NOT checked)
        fail("no example under ${EXAMPLES_DIR}")
    endif()

    # Only the RPATHs lead to the libraries.
    unset(ENV{LD_LIBRARY_PATH})
    foreach(name IN LISTS checked)
        string(MAKE_C_IDENTIFIER "check_${name}" check)
        cmake_language(CALL ${check} "${WORK_DIR}/build-${name}/${name}")
    endforeach()
endfunction()

require(PART BUILD_DIR SOURCE_DIR PREFIX LIBDIR GENERATOR CXX_COMPILER)
if(PART STREQUAL "install")
    set(WORK_DIR "${PREFIX}")
    install_packages()
elseif(PART STREQUAL "consumer")
    check_consumer()
    file(REMOVE_RECURSE "${WORK_DIR}")
elseif(PART STREQUAL "examples")
    check_examples()
    file(REMOVE_RECURSE "${WORK_DIR}")
else()
    message(FATAL_ERROR "Install test: unknown PART ${PART}")
endif()
