# t3d_embed_resources(TARGET name DIR dir [FUNCTION ns::Function])
#
# Makes a static library `name` holding every file under `dir` (Markdown and
# hidden files excepted) as bytes in a generated C++ source, plus a function
# (default content::RegisterEmbeddedResources) that hands the table to
# engine::Resources. Resource names are paths under `dir` without the last
# extension ("KestroKit/KTRChannels"), the extension goes alone ("json").
#
# The source is regenerated when a file changes (DEPENDS) and when files come
# or go (the glob is re-checked at build time).
set(T3D_EMBED_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/EmbedResourcesGenerate.cmake)

function(t3d_embed_resources)
  cmake_parse_arguments(E "" "TARGET;DIR;FUNCTION" "" ${ARGN})
  if(NOT E_TARGET OR NOT E_DIR)
    message(FATAL_ERROR "t3d_embed_resources: TARGET and DIR are required")
  endif()
  if(NOT E_FUNCTION)
    set(E_FUNCTION content::RegisterEmbeddedResources)
  endif()
  get_filename_component(dir ${E_DIR} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})

  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${dir}/*)
  list(FILTER files EXCLUDE REGEX "\\.md$")
  list(FILTER files EXCLUDE REGEX "/\\.[^/]*$")
  list(SORT files)

  # The file list travels in a file: paths may hold characters a command line would mangle.
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/${E_TARGET}_generated)
  set(manifest ${gen_dir}/files.txt)
  string(REPLACE ";" "\n" manifest_text "${files}")
  set(old "")
  if(EXISTS ${manifest})
    file(READ ${manifest} old)
  endif()
  if(NOT old STREQUAL "${manifest_text}\n")
    file(WRITE ${manifest} "${manifest_text}\n")
  endif()
  set(out ${gen_dir}/${E_TARGET}.cpp)

  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -DMANIFEST=${manifest} -DOUTPUT=${out}
            -DFUNCTION=${E_FUNCTION} -P ${T3D_EMBED_GENERATOR}
    DEPENDS ${files} ${manifest} ${T3D_EMBED_GENERATOR}
    COMMENT "Embedding resources of ${E_DIR}"
    VERBATIM)
  add_library(${E_TARGET} STATIC ${out})
  target_link_libraries(${E_TARGET} PUBLIC engine_platform)
endfunction()
