# kalvero_embed_version(<target> PRODUCT <text> DESCRIPTION <text> COMPANY <text>
#                       [VERSION <a.b.c.d>])
# Embeds the program's version block (platform/core/VersionBlock.h) in the target, where
# the About box reads it back from the program file. The version defaults to the
# project's version with four parts ("1.0" becomes "1.0.0.0").
set(KALVERO_VERSION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/VersionBlock.cpp.in)
get_filename_component(KALVERO_VERSION_HEADER_DIR ${CMAKE_CURRENT_LIST_DIR}/../platform ABSOLUTE)

function(kalvero_version_literal out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(kalvero_embed_version target)
  cmake_parse_arguments(V "" "PRODUCT;DESCRIPTION;COMPANY;VERSION" "" ${ARGN})
  if(NOT V_VERSION)
    set(parts)
    foreach(part MAJOR MINOR PATCH TWEAK)
      if("${PROJECT_VERSION_${part}}" STREQUAL "")
        list(APPEND parts 0)
      else()
        list(APPEND parts ${PROJECT_VERSION_${part}})
      endif()
    endforeach()
    list(JOIN parts "." V_VERSION)
  endif()
  kalvero_version_literal(VERSION_PRODUCT "${V_PRODUCT}")
  kalvero_version_literal(VERSION_FILE "${V_VERSION}")
  kalvero_version_literal(VERSION_DESCRIPTION "${V_DESCRIPTION}")
  kalvero_version_literal(VERSION_COMPANY "${V_COMPANY}")
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_block.cpp)
  configure_file(${KALVERO_VERSION_TEMPLATE} ${source} @ONLY)
  # Only the generated source needs the block's header: the target's own links stay as they are.
  set_source_files_properties(${source} PROPERTIES INCLUDE_DIRECTORIES ${KALVERO_VERSION_HEADER_DIR})
  target_sources(${target} PRIVATE ${source})
endfunction()
