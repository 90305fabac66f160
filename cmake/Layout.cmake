# Where things go, in the build tree and once installed: one layout for both, so that nothing built
# needs to know which it runs from.
#   <lib>/               the libraries (CMAKE_INSTALL_LIBDIR)
#   <share>/Orvane/Resources/<bundle>/   each module's bundle of resources (CMAKE_INSTALL_DATADIR)
# Foundation::Bundle finds the resources root relative to the folder of the library it is in
# (ORVANE_RESOURCES_FROM_LIBDIR), so an installed copy never reads a build-tree path.
include(GNUInstallDirs)

set(ORVANE_RESOURCES_SUBDIR ${CMAKE_INSTALL_DATADIR}/Orvane/Resources)
file(RELATIVE_PATH ORVANE_RESOURCES_FROM_LIBDIR ${CMAKE_INSTALL_FULL_LIBDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/Orvane/Resources)
if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR})
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
else()
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR})
endif()
get_filename_component(ORVANE_RESOURCES_BUILD_DIR ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${ORVANE_RESOURCES_FROM_LIBDIR}
  ABSOLUTE)

# Installed libraries find each other in their own folder.
set(CMAKE_INSTALL_RPATH "$ORIGIN")
