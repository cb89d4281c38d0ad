# Checks on the default word pack, run as `cmake -DMODE=... -P pack_check.cmake`:
#   current  the files in KEPT are byte for byte what TOOL builds from the lists in SOURCES
#            (built into WORK), and KEPT holds no other word file;
#   update   rewrites KEPT from SOURCES with TOOL;
#   pairs    KEPT holds at least MINIMUM display/key pairs, every file an even number of lines;
#   check    `TOOL check KEPT` prints nothing and exits 0.

function(build_pack into)
  file(GLOB sources ${SOURCES}/*.tsv)
  if(NOT sources)
    message(FATAL_ERROR "no word lists in ${SOURCES}")
  endif()
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    execute_process(COMMAND ${TOOL} build ${source} ${into}/${name}.txt RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "wordpack build ${source} failed (${status}): every line of a list must convert")
    endif()
  endforeach()
endfunction()

if(MODE STREQUAL "current")
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  build_pack(${WORK})
  file(GLOB built RELATIVE ${WORK} ${WORK}/*)
  file(GLOB kept RELATIVE ${KEPT} ${KEPT}/*)
  list(SORT built)
  list(SORT kept)
  if(NOT built STREQUAL kept)
    message(FATAL_ERROR "words/default/ holds [${kept}] but the lists make [${built}]: "
                        "run `cmake --build <build dir> --target word_pack_update`")
  endif()
  foreach(name ${built})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name} ${KEPT}/${name}
                    RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "words/default/${name} is not what wordpack builds from words/pack/: "
                          "run `cmake --build <build dir> --target word_pack_update`")
    endif()
  endforeach()

elseif(MODE STREQUAL "update")
  file(GLOB old ${KEPT}/*.txt)
  if(old)
    file(REMOVE ${old})
  endif()
  file(MAKE_DIRECTORY ${KEPT})
  build_pack(${KEPT})

elseif(MODE STREQUAL "pairs")
  file(GLOB files ${KEPT}/*)
  set(total 0)
  foreach(path ${files})
    # Lines are counted by their line-feed bytes; the hex dump keeps the bytes of code page 932
    # text intact.
    file(READ ${path} hex HEX)
    string(REGEX MATCHALL ".." bytes "${hex}")
    list(FILTER bytes INCLUDE REGEX "^0a$")
    list(LENGTH bytes lines)
    math(EXPR odd "${lines} % 2")
    if(odd)
      message(FATAL_ERROR "${path} has ${lines} lines: a word file needs an even number")
    endif()
    math(EXPR total "${total} + ${lines} / 2")
  endforeach()
  if(total LESS MINIMUM)
    message(FATAL_ERROR "the default pack holds ${total} pairs, fewer than ${MINIMUM}")
  endif()
  message(STATUS "the default pack holds ${total} pairs")

elseif(MODE STREQUAL "check")
  execute_process(COMMAND ${TOOL} check ${KEPT} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
    message(FATAL_ERROR "wordpack check ${KEPT} exited ${status} and said:\n${out}${err}")
  endif()

else()
  message(FATAL_ERROR "pack_check.cmake: unknown MODE '${MODE}'")
endif()
