# cmake -DMODULE=module.js|"" -P check_module.cmake
# Refuses a module that holds text that would end or change the page's <script> element.
cmake_minimum_required(VERSION 3.25)
if(MODULE STREQUAL "")
  return()
endif()
file(READ "${MODULE}" module_text)
string(TOLOWER "${module_text}" module_lower)
string(FIND "${module_lower}" "</script" end_tag)
string(FIND "${module_lower}" "<!--" comment_open)
if(NOT end_tag EQUAL -1 OR NOT comment_open EQUAL -1)
  message(FATAL_ERROR "${MODULE} holds </script or <!--; it cannot sit inside the page's <script>")
endif()
