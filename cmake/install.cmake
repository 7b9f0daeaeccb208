# Installs the library, its headers, the CMake package and the pkg-config file. The installed tree can be moved.

include(CMakePackageConfigHelpers)

set(packageDir ${CMAKE_INSTALL_LIBDIR}/cmake/hxAPI)
install(TARGETS hxAPI EXPORT hxAPI INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/hxapi TYPE INCLUDE)

install(EXPORT hxAPI NAMESPACE hxAPI:: FILE hxAPIConfig.cmake DESTINATION ${packageDir})
write_basic_package_version_file(hxAPIConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/hxAPIConfigVersion.cmake DESTINATION ${packageDir})

file(RELATIVE_PATH includeDirFromPkgConfig ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/hxAPI.pc.in hxAPI.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/hxAPI.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
