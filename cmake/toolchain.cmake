# Compiler and linker settings that every target shares.

include(CheckLinkerFlag)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 99)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

if(PROJECT_IS_TOP_LEVEL AND NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# -g1 gives stack traces their lines at a fraction of the compile time of -g.
if(HXAPI_SANITIZE)
  set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1")
  add_compile_options(-fsanitize=${HXAPI_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${HXAPI_SANITIZE})
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  # GCC refuses the fences of Asio under ThreadSanitizer. Discovery runs Asio on one thread, where they guard nothing.
  if(HXAPI_SANITIZE MATCHES thread AND CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    add_compile_options(-Wno-tsan)
  endif()
else()
  set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1 -DNDEBUG")
endif()
set(CMAKE_C_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

add_compile_options(-Wall -Wextra -Wshadow -Wno-missing-field-initializers $<$<BOOL:${HXAPI_WERROR}>:-Werror>)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
add_link_options(LINKER:--as-needed LINKER:-z,relro,-z,now,-z,noexecstack)

# What the library's own sources get on top.
set(HXAPI_LIBRARY_OPTIONS -Wconversion -fstack-protector-strong -fstack-clash-protection -fno-semantic-interposition)
if(NOT HXAPI_SANITIZE)
  list(APPEND HXAPI_LIBRARY_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE$<SEMICOLON>-D_FORTIFY_SOURCE=2>")
endif()

# Paths are hashed relative to the checkout, so all checkouts on a machine share their hits. An absolute path in a
# compile definition would undo that.
find_program(HXAPI_CCACHE ccache)
if(HXAPI_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${HXAPI_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

check_linker_flag(CXX -fuse-ld=mold HXAPI_USE_MOLD)
if(HXAPI_USE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
