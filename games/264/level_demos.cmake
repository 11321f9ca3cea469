# cmake -DLEVELS=<folder> -DDEMOS=<folder> -P level_demos.cmake
# Writes the title's demos afresh from the level inputs: each NN-name.keys
# beside its NN-name.map, with the note "Level: N" added, N being the map's
# place in name order (as the level sheet lays the maps out). So a demo
# knows its level from its own file, whatever else its folder holds.
file(GLOB maps ${LEVELS}/*.map)
list(SORT maps)
file(REMOVE_RECURSE ${DEMOS})
file(MAKE_DIRECTORY ${DEMOS})
set(level 0)
foreach(map ${maps})
  math(EXPR level "${level} + 1")
  get_filename_component(name ${map} NAME_WE)
  if(EXISTS ${LEVELS}/${name}.keys)
    file(READ ${LEVELS}/${name}.keys input)
    file(WRITE ${DEMOS}/${name}.keys "# Level: ${level}\n${input}")
  endif()
endforeach()
