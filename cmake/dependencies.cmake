# Finds the third-party libraries. src/CMakeLists.txt says which layer uses which; packages.txt installs them.

find_package(PkgConfig REQUIRED)
find_package(Boost 1.74 REQUIRED)
pkg_check_modules(tinyxml2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(cryptopp REQUIRED IMPORTED_TARGET libcrypto++)
pkg_check_modules(deflate REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(xcb REQUIRED IMPORTED_TARGET xcb xcb-render xcb-shm)
pkg_check_modules(gssapi REQUIRED IMPORTED_TARGET krb5-gssapi)
pkg_check_modules(jpeg REQUIRED IMPORTED_TARGET libturbojpeg libjpeg)
pkg_check_modules(avcodec REQUIRED IMPORTED_TARGET libavcodec libavutil)

# The library loads libavcodec at run time and needs only its headers to build.
add_library(avcodec_headers INTERFACE IMPORTED)
target_include_directories(avcodec_headers INTERFACE ${avcodec_INCLUDE_DIRS})

# libyuv comes without a pkg-config file.
find_path(HXAPI_YUV_INCLUDE_DIR libyuv.h REQUIRED)
find_library(HXAPI_YUV_LIBRARY yuv REQUIRED)
add_library(libyuv INTERFACE IMPORTED)
target_include_directories(libyuv INTERFACE ${HXAPI_YUV_INCLUDE_DIR})
target_link_libraries(libyuv INTERFACE ${HXAPI_YUV_LIBRARY})

# Asio is part of Boost's headers. Its pthread calls are in the C library.
add_library(boost_asio INTERFACE IMPORTED)
target_link_libraries(boost_asio INTERFACE Boost::headers)

if(HXAPI_BUILD_TESTS)
  find_package(Threads REQUIRED)
  find_package(GTest CONFIG REQUIRED)
  find_package(benchmark CONFIG REQUIRED)
  pkg_check_modules(openssl REQUIRED IMPORTED_TARGET libcrypto)
  pkg_check_modules(zlib REQUIRED IMPORTED_TARGET zlib)
  pkg_check_modules(swscale REQUIRED IMPORTED_TARGET libswscale)
  pkg_check_modules(spandsp REQUIRED IMPORTED_TARGET spandsp)
  pkg_check_modules(xfixes REQUIRED IMPORTED_TARGET xcb-xfixes)
  pkg_check_modules(expat REQUIRED IMPORTED_TARGET expat)

  # What tests and benchmarks compare the library with. Only an executable that calls one of them loads it.
  add_library(judges INTERFACE IMPORTED)
  target_link_libraries(judges INTERFACE PkgConfig::avcodec PkgConfig::swscale PkgConfig::spandsp)
endif()
