cmake_minimum_required(VERSION 3.25)
# Judges the include lines of FILE as the configure step judges a file of a layer that
# reaches FOLDERS and links the Qt modules MODULES (both separated by "|"); prints each
# fault and fails when there is one.
include(${RULES})
string(REPLACE "|" ";" folders "${FOLDERS}")
string(REPLACE "|" ";" modules "${MODULES}")
kalvero_include_faults(${FILE} "${modules}" "${folders}" "" faults)
if(faults)
  foreach(fault IN LISTS faults)
    message("${fault}") # unwrapped, as the probes match it
  endforeach()
  message(FATAL_ERROR "include lines refused")
endif()
message("no fault")
