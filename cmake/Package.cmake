# `cmake --install` and the CMake package: a deliverable with every module it links (their
# libraries and headers), their resources and a package configuration, so that a program outside
# the tree builds with `find_package(<deliverable>)` and links `<deliverable>::<deliverable>`.
#
#   orvane_package(<deliverable target>)
#
# Which modules go in is read from the targets' links (with the libraries they load at run time,
# orvane_loaded_library in cmake/Modules.cmake), so a module that a deliverable starts to link
# is installed with it, and a module nothing installed links is not. The third-party libraries the
# installed interfaces name are found again by the package (find_dependency) the way the build found
# them: `X::Y` from package X (components where the package has them), `PkgConfig::X` through
# pkg-config with the build's module name.
include(CMakePackageConfigHelpers)

set(ORVANE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake)

# Packages whose name is not the first part of their targets' names.
set(orvane_package_names "tl=tl-expected CONFIG" "SQLite=SQLite3")
# Packages whose targets are components that must be asked for.
set(orvane_component_packages ICU OpenSSL)

# The targets named by the given link properties of a target, with the link-only and build-only
# wrappers taken off: the link-only ones are linked by whoever links a static library, the
# build-only ones (the project's warning flags) are no part of what is installed.
function(orvane_linked_items target out)
  set(items "")
  foreach(property IN LISTS ARGN)
    get_target_property(linked ${target} ${property})
    if(NOT linked)
      continue()
    endif()
    foreach(item IN LISTS linked)
      if(item MATCHES "^\\$<BUILD_INTERFACE:")
        continue()
      endif()
      if(item MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(item ${CMAKE_MATCH_1})
      endif()
      if(item MATCHES "^\\$<" OR NOT TARGET ${item})
        continue()
      endif()
      list(APPEND items ${item})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES items)
  set(${out} ${items} PARENT_SCOPE)
endfunction()

function(orvane_package deliverable)
  get_property(modules GLOBAL PROPERTY ORVANE_MODULES)
  list(APPEND modules ${deliverable})

  # The project's targets the deliverable needs, and the outside targets they name.
  set(closure ${deliverable})
  set(outside "")
  set(pending ${deliverable})
  while(pending)
    list(POP_FRONT pending current)
    # Every module it links, privately too (a shared library needs the shared ones it links at run
    # time), but only the outside libraries its installed interface names.
    orvane_linked_items(${current} linked LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    orvane_linked_items(${current} interface INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS linked)
      if(item IN_LIST modules AND NOT item IN_LIST closure)
        list(APPEND closure ${item})
        list(APPEND pending ${item})
      endif()
    endforeach()
    foreach(item IN LISTS interface)
      get_target_property(imported ${item} IMPORTED)
      if(imported AND NOT item IN_LIST modules)
        list(APPEND outside ${item})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES outside)

  set(installed "")
  foreach(module IN LISTS closure)
    get_target_property(type ${module} TYPE)
    # An object library's objects are inside the library made of them; it brings its headers.
    if(NOT type STREQUAL "OBJECT_LIBRARY")
      list(APPEND installed ${module})
    endif()
    get_property(headers TARGET ${module} PROPERTY ORVANE_HEADERS)
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
      get_filename_component(folder ${relative} DIRECTORY)
      install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder} COMPONENT ${deliverable})
    endforeach()
    get_property(bundles TARGET ${module} PROPERTY ORVANE_RESOURCE_BUNDLES)
    foreach(bundle IN LISTS bundles)
      install(DIRECTORY ${ORVANE_RESOURCES_BUILD_DIR}/${bundle}
        DESTINATION ${ORVANE_RESOURCES_SUBDIR} COMPONENT ${deliverable})
    endforeach()
  endforeach()
  install(TARGETS ${installed} EXPORT ${deliverable}Targets COMPONENT ${deliverable}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The libraries the installed ones load at run time, beside them (nothing links them, so they
  # are no part of the exported targets).
  set(loaded_libraries "")
  foreach(module IN LISTS closure)
    get_property(loaded TARGET ${module} PROPERTY ORVANE_LOADED_LIBRARIES)
    list(APPEND loaded_libraries ${loaded})
  endforeach()
  if(loaded_libraries)
    install(TARGETS ${loaded_libraries} COMPONENT ${deliverable} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
  install(EXPORT ${deliverable}Targets NAMESPACE ${deliverable}:: COMPONENT ${deliverable}
    DESTINATION ${ORVANE_INSTALL_CMAKEDIR}/${deliverable})

  # One find_dependency per outside package, with the components the installed targets use.
  set(packages "")
  foreach(item IN LISTS outside)
    if(item MATCHES "^PkgConfig::(.+)$")
      set(prefix ${CMAKE_MATCH_1})
      string(APPEND pkgconfig_lines "if(NOT TARGET ${item})\n"
        "  pkg_check_modules(${prefix} REQUIRED QUIET IMPORTED_TARGET ${${prefix}_MODULE_NAME})\nendif()\n")
      continue()
    endif()
    if(NOT item MATCHES "^([^:]+)::(.+)$")
      message(FATAL_ERROR "orvane_package: no package is known for the outside target ${item}")
    endif()
    set(namespace ${CMAKE_MATCH_1})
    set(component ${CMAKE_MATCH_2})
    set(package ${namespace})
    foreach(entry IN LISTS orvane_package_names)
      if(entry MATCHES "^${namespace}=(.+)$")
        set(package ${CMAKE_MATCH_1})
      endif()
    endforeach()
    string(MAKE_C_IDENTIFIER "${package}" key)
    if(NOT package IN_LIST packages)
      list(APPEND packages ${package})
      set(components_${key} "")
    endif()
    if(namespace IN_LIST orvane_component_packages)
      list(APPEND components_${key} ${component})
    endif()
  endforeach()
  set(ORVANE_FIND_DEPENDENCIES "")
  foreach(package IN LISTS packages)
    string(MAKE_C_IDENTIFIER "${package}" key)
    set(line "find_dependency(${package}")
    if(components_${key})
      list(REMOVE_DUPLICATES components_${key})
      list(JOIN components_${key} " " components)
      string(APPEND line " COMPONENTS ${components}")
    endif()
    string(APPEND ORVANE_FIND_DEPENDENCIES "${line})\n")
  endforeach()
  if(pkgconfig_lines)
    string(APPEND ORVANE_FIND_DEPENDENCIES "find_dependency(PkgConfig)\n${pkgconfig_lines}")
  endif()

  set(ORVANE_PACKAGE ${deliverable})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PackageConfig.cmake.in
    ${PROJECT_BINARY_DIR}/package/${deliverable}Config.cmake
    INSTALL_DESTINATION ${ORVANE_INSTALL_CMAKEDIR}/${deliverable})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/${deliverable}ConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/package/${deliverable}Config.cmake
    ${PROJECT_BINARY_DIR}/package/${deliverable}ConfigVersion.cmake
    DESTINATION ${ORVANE_INSTALL_CMAKEDIR}/${deliverable} COMPONENT ${deliverable})
endfunction()
