# The layers' rules on linking, checked once every target is defined: a layer that
# must stay free of windows, or of a lower layer it must not reach, fails the
# configure step when something it links brings that in (directly or through
# another library). The include rules are in Includes.cmake, and the probes in
# tests/layers show both.

# Every library, Qt module and system library the target links, directly or not.
function(kalvero_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(type ${item} TYPE)
    set(direct "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(linked ${item} LINK_LIBRARIES)
      if(linked)
        list(APPEND direct ${linked})
      endif()
    endif()
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND direct ${interface})
    endif()
    foreach(dep IN LISTS direct)
      # A static library's private dependencies come as $<LINK_ONLY:dep>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
      if(dep MATCHES "^\\$<" OR dep MATCHES "^::@")
        continue()
      endif()
      list(APPEND queue ${dep})
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# kalvero_forbid_links(TARGETS t... FORBID lib...): none of the targets may link any of
# the libraries, even through another one.
function(kalvero_forbid_links)
  cmake_parse_arguments(F "" "" "TARGETS;FORBID" ${ARGN})
  foreach(target IN LISTS F_TARGETS)
    if(NOT TARGET ${target})
      continue()
    endif()
    kalvero_link_closure(${target} closure)
    foreach(lib IN LISTS F_FORBID)
      if(lib IN_LIST closure)
        message(FATAL_ERROR "Layer rule broken: ${target} links ${lib}, which its layer must not use")
      endif()
    endforeach()
  endforeach()
endfunction()

function(kalvero_check_layers)
  # Nothing below the windows links a window library.
  # Their precompiled header's maker neither.
  kalvero_forbid_links(
    TARGETS platform_core serial devicelink_frame devicelink_core viewer_core calibration_core devtest_core devsim
            pch_core
    FORBID Qt6::Gui Qt6::Widgets Qt6::PrintSupport platform_widgets platform_chart)
  # Print jobs reach the print system through the window pieces alone.
  kalvero_forbid_links(
    TARGETS platform_core serial devicelink_frame devicelink_core viewer_core calibration_core devtest_core devsim
    FORBID Cups::Cups)
  # The simulator speaks frames only: neither the link nor the port component.
  kalvero_forbid_links(TARGETS devsim devsim_tool FORBID devicelink_core serial)
  # The frame codec stands alone; the serial component knows no frames.
  kalvero_forbid_links(TARGETS devicelink_frame serial FORBID devicelink_core platform_widgets)
  # Shared code reaches no program.
  kalvero_forbid_links(
    TARGETS platform_core platform_widgets platform_chart serial devicelink_frame devicelink_core devicelink_forms
    FORBID viewer_core viewer_chart viewer_forms calibration_core calibration_forms devtest_core devtest_forms)
  # A program reaches no other program.
  kalvero_forbid_links(TARGETS viewer_core viewer_chart viewer_forms
                       FORBID calibration_core calibration_forms devtest_core devtest_forms)
  kalvero_forbid_links(TARGETS calibration_core calibration_forms
                       FORBID viewer_core viewer_chart viewer_forms devtest_core devtest_forms)
  kalvero_forbid_links(TARGETS devtest_core devtest_forms
                       FORBID viewer_core viewer_chart viewer_forms calibration_core calibration_forms)
  # A core reaches no chart or window of its own program.
  kalvero_forbid_links(TARGETS viewer_core FORBID viewer_chart viewer_forms devicelink_forms)
  kalvero_forbid_links(TARGETS viewer_chart FORBID viewer_forms)
  kalvero_forbid_links(TARGETS calibration_core FORBID calibration_forms devicelink_forms)
  kalvero_forbid_links(TARGETS devtest_core FORBID devtest_forms devicelink_forms)
endfunction()
