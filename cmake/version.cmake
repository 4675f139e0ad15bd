# The version ansintro says and its Debian package carries, from git: a tag vX.Y on the commit
# gives X.Y; a commit after it gives X.Y+N.gHASH; with no tag, BASE+gHASH; outside a git
# checkout (a source tarball), BASE alone. The same commit gives the same version on every
# machine.
#
#   include(version.cmake); ansintro_version(SOURCE_DIR BASE OUT_VAR)     at configure time
#   cmake -DSOURCE_DIR=... -DBASE=... -DOUTPUT=version.h -P version.cmake  at build time: the
#       header is rewritten only when the version changes, so a build recompiles only then.
cmake_minimum_required(VERSION 3.25)

function(ansintro_version source_dir base out_var)
  set(version "${base}")
  find_package(Git QUIET)
  if(GIT_FOUND AND EXISTS "${source_dir}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags --match "v[0-9]*" --long
                    WORKING_DIRECTORY "${source_dir}" OUTPUT_VARIABLE described
                    RESULT_VARIABLE described_failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short=7 HEAD
                    WORKING_DIRECTORY "${source_dir}" OUTPUT_VARIABLE hash
                    RESULT_VARIABLE hash_failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT described_failed AND described MATCHES "^v([0-9][0-9A-Za-z.]*)-([0-9]+)-g([0-9a-f]+)$")
      if(CMAKE_MATCH_2 EQUAL 0)
        set(version "${CMAKE_MATCH_1}")
      else()
        set(version "${CMAKE_MATCH_1}+${CMAKE_MATCH_2}.g${CMAKE_MATCH_3}")
      endif()
    elseif(NOT hash_failed AND hash)
      set(version "${base}+g${hash}")
    endif()
  endif()
  set(${out_var} "${version}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND OUTPUT)
  ansintro_version("${SOURCE_DIR}" "${BASE}" version)
  file(CONFIGURE OUTPUT "${OUTPUT}.new" CONTENT
       "// Made by cmake/version.cmake from git at build time.\n#pragma once\n#define ANSINTRO_VERSION \"${version}\"\n")
  file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.new")
endif()
