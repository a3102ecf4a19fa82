include(CMakePackageConfigHelpers)

# project_package(<name> TARGETS targets... [PACKAGES names...] [FIND variables...])
# Installs the targets with their public headers, and the CMake package
# <name> that imports them as <name>::<target>. The package first finds what
# the targets link: PACKAGES are this project's packages installed beside it,
# and each FIND variable holds the find_package arguments of an outside one.
function(project_package name)
    cmake_parse_arguments(ARG "" "" "TARGETS;PACKAGES;FIND" ${ARGN})
    set(destination "${CMAKE_INSTALL_LIBDIR}/cmake/${name}")

    # The installed libraries find each other in their own directory.
    set_target_properties(${ARG_TARGETS} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${ARG_TARGETS} EXPORT ${name}Targets
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
    install(EXPORT ${name}Targets NAMESPACE ${name}:: DESTINATION "${destination}")

    set(PROJECT_PACKAGE_DEPENDENCIES "")
    foreach(package IN LISTS ARG_PACKAGES)
        string(APPEND PROJECT_PACKAGE_DEPENDENCIES
            "find_dependency(${package} ${PROJECT_VERSION} HINTS \"\${CMAKE_CURRENT_LIST_DIR}/..\")\n")
    endforeach()
    foreach(variable IN LISTS ARG_FIND)
        list(JOIN ${variable} " " arguments)
        string(APPEND PROJECT_PACKAGE_DEPENDENCIES "find_dependency(${arguments})\n")
    endforeach()
    set(PROJECT_PACKAGE_NAME ${name})

    set(config "${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake")
    set(version "${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake")
    configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/PackageConfig.cmake.in" "${config}"
        INSTALL_DESTINATION "${destination}")
    write_basic_package_version_file("${version}" VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
    install(FILES "${config}" "${version}" DESTINATION "${destination}")
endfunction()
