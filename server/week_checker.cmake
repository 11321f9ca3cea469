# Called by a week's games/<week>/CMakeLists.txt: its checker for the score
# server, pogwin-check-<week> in bin/ beside Files/, re-simulating a
# submitted replay through the week's own headless step. The server finds it
# by the week's number; a week without one has its submissions refused.
function(add_week_checker)
  if(EMSCRIPTEN)
    return()
  endif()
  set(checker pogwin-check-${POGWIN_WEEK})
  add_executable(${checker} ${CMAKE_SOURCE_DIR}/server/checker/week_checker.cpp)
  set_target_properties(${checker} PROPERTIES POGWIN_GAME ${GAME_LIBRARY})
  # libsodium for the SHA-256 of the game a replay holds.
  if(NOT TARGET PkgConfig::CHECKER_SODIUM)
    pkg_check_modules(CHECKER_SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)
  endif()
  target_link_libraries(${checker} PRIVATE ${GAME_LIBRARY} PkgConfig::CHECKER_SODIUM)
  add_dependencies(${checker} common_files files_${POGWIN_WEEK})
  set_property(GLOBAL APPEND PROPERTY POGWIN_WEEK_CHECKERS ${checker})
endfunction()
