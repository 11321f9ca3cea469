# The browser version: the libraries come from the prefix that
# tools/web/build_libs.sh builds (static WebAssembly libraries from Debian's
# source packages); OpenAL and IndexedDB from emscripten itself.
set(POGWIN_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built for the browser")
if(NOT EXISTS ${POGWIN_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "POGWIN_WEB_PREFIX must name the libraries' prefix (tools/web/build_libs.sh prints it)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${POGWIN_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${POGWIN_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The static libraries' own needs: FreeType and libpng both want zlib, which
# libpng's pkg-config file leaves out.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2 zlib)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng zlib)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES openal)
find_package(GIF REQUIRED)

# The program throws and catches (file readers, the harness's process end).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page: pogwin.js, pogwin.wasm, pogwin.data (Files/ as the build made it,
# at /Files) and our own index.html, gathered in www/. ASYNCIFY lets the
# program's own frame loops run unchanged: each sleep suspends it to the page.
function(pogwin_browser_page target)
  target_link_options(${target} PRIVATE
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    --preload-file ${FILES_DIR}@/Files)
  set(www ${CMAKE_BINARY_DIR}/www)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${www}
    COMMAND ${CMAKE_COMMAND} -E copy
      ${POGWIN_RUNTIME_DIR}/${target}.js ${POGWIN_RUNTIME_DIR}/${target}.wasm ${POGWIN_RUNTIME_DIR}/${target}.data
      ${CMAKE_SOURCE_DIR}/platform/web/index.html ${www}
    VERBATIM)
endfunction()
