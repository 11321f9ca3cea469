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

# One page per week, in www/<week>/: our own index.html beside pogwin.js,
# pogwin.wasm and pogwin.data (Files/Common/ and the week's Files/<week>/ as
# the build made them, at /Files); week 264's is also the page at www/
# itself. Every week's program has the name pogwin in its own folder, so the
# one index.html loads any of them. ASYNCIFY lets the program's own frame
# loops run unchanged: each sleep suspends it to the page.
function(pogwin_browser_page target folder)
  set(out ${CMAKE_BINARY_DIR}/pages/${folder})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME pogwin RUNTIME_OUTPUT_DIRECTORY ${out})
  target_link_options(${target} PRIVATE
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js -sFETCH=1
    # SHELL: keeps each option beside its argument: CMake drops a repeated
    # option, which left the week's folder on the line as an input file.
    "SHELL:--preload-file ${FILES_DIR}/Common@/Files/Common"
    "SHELL:--preload-file ${FILES_DIR}/${folder}@/Files/${folder}")
  set(pages ${CMAKE_BINARY_DIR}/www/${folder})
  if(folder STREQUAL "264")
    list(APPEND pages ${CMAKE_BINARY_DIR}/www)
  endif()
  foreach(www ${pages})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${www}
      COMMAND ${CMAKE_COMMAND} -E copy ${out}/pogwin.js ${out}/pogwin.wasm ${out}/pogwin.data
        ${CMAKE_SOURCE_DIR}/platform/web/index.html ${www}
      VERBATIM)
  endforeach()
endfunction()

# nlohmann-json is header-only: its Debian headers alone, without the rest of
# the machine's /usr/include, on the browser build's include path.
function(pogwin_web_json target)
  set(dir ${CMAKE_BINARY_DIR}/json_include)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK /usr/include/nlohmann ${dir}/nlohmann SYMBOLIC)
  target_include_directories(${target} SYSTEM PRIVATE ${dir})
endfunction()
