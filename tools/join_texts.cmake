# Writes the files named in INPUTS (a list), one after another with an empty
# line between them, to OUTPUT. Run with cmake -P at build time.
set(joined "")
foreach(input IN LISTS INPUTS)
  file(READ "${input}" text)
  if(joined)
    string(APPEND joined "\n")
  endif()
  string(APPEND joined "${text}")
endforeach()
file(WRITE "${OUTPUT}" "${joined}")
