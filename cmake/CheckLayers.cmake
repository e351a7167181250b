# Fails when a source file includes a header of a layer above its own.
#   cmake -DROOT=<source dir> -P cmake/CheckLayers.cmake
# The layers, bottom up: engine/core; the other engine folders; sdk; ads;
# flow; game and frontend (siblings); content, tools, bench; app. A folder
# may include its own layer and the layers below it, nothing else. Inside
# the SDK likewise: core, config, services, default, channel, then the
# facade (with the desktop stand-in and the SDK's test helpers) on top; an
# SDK test may use the whole SDK, since it tests a layer in place.
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source dir>")
endif()

# folder prefix -> what it may include (prefixes); the first match wins.
set(rules
  "engine/core/=engine/core/"
  "engine/testing/=engine/"
  "engine/=engine/"
  "sdk/core/=engine/,sdk/core/"
  "sdk/config/=engine/,sdk/core/,sdk/config/"
  "sdk/services/=engine/,sdk/core/,sdk/config/,sdk/services/"
  "sdk/default/=engine/,sdk/core/,sdk/config/,sdk/services/,sdk/default/"
  "sdk/channel/=engine/,sdk/core/,sdk/config/,sdk/services/,sdk/default/,sdk/channel/"
  "sdk/=engine/,sdk/"
  "ads/=engine/,sdk/,ads/"
  "flow/=engine/,sdk/,ads/,flow/"
  "game/=engine/,sdk/,ads/,flow/,game/"
  "frontend/=engine/,sdk/,ads/,flow/,frontend/"
  "content/=engine/,sdk/,ads/,flow/,game/,frontend/,content/"
  "tools/=engine/,sdk/,ads/,flow/,game/,frontend/,content/,tools/"
  "bench/=engine/,sdk/,ads/,flow/,game/,frontend/,content/,bench/"
  "fuzz/=engine/,sdk/,ads/,flow/,game/,frontend/,content/,app/,fuzz/"
  "app/=engine/,sdk/,ads/,flow/,game/,frontend/,content/,app/")
# Top-level folders whose includes are project headers.
set(project_roots engine sdk ads flow game frontend content tools bench app fuzz)

file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/sdk/*.h ${ROOT}/sdk/*.cpp
  ${ROOT}/ads/*.h ${ROOT}/ads/*.cpp ${ROOT}/flow/*.h ${ROOT}/flow/*.cpp
  ${ROOT}/game/*.h ${ROOT}/game/*.cpp ${ROOT}/frontend/*.h ${ROOT}/frontend/*.cpp
  ${ROOT}/content/*.h ${ROOT}/content/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp
  ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp)
set(bad "")
foreach(f ${files})
  set(allowed "")
  foreach(rule ${rules})
    string(REPLACE "=" ";" parts "${rule}")
    list(GET parts 0 prefix)
    string(FIND "${f}" "${prefix}" at)
    if(at EQUAL 0)
      list(SUBLIST parts 1 -1 allowed)
      string(REPLACE "," ";" allowed "${allowed}")
      break()
    endif()
  endforeach()
  if(NOT allowed)
    continue()
  endif()
  # Tests may use the shared test helpers, which sit on the whole engine.
  if(f MATCHES "_test\\.cpp$")
    list(APPEND allowed "engine/testing/")
  endif()
  if(f MATCHES "^sdk/" AND f MATCHES "(_test\\.cpp|_test_fixture\\.h)$")
    list(APPEND allowed "sdk/")
  endif()
  file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    string(REGEX MATCH "^[^/]+" top "${inc}")
    list(FIND project_roots "${top}" known)
    if(known EQUAL -1)
      continue()
    endif()
    set(ok FALSE)
    foreach(a ${allowed})
      string(FIND "${inc}" "${a}" at)
      if(at EQUAL 0)
        set(ok TRUE)
        break()
      endif()
    endforeach()
    if(NOT ok)
      list(APPEND bad "${f} includes \"${inc}\"")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "Includes that reach a layer above their own:\n  ${text}")
endif()
