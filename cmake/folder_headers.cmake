# Project headers are included by folder, `#include "console/console.h"`, and a target sees a
# folder's headers only when it is in that folder or links a target of that folder: the link is
# what says a target uses another part. Each folder gets an include root in the build tree
# holding one link named after it (build/include/console/console -> console/); every target
# defined in the folder is given that root, PUBLIC for a library, so that its users see it too.
# So `#include "emu/machine.h"` in a target that does not link the harness fails to build.

# ansintro_include_root(FOLDER OUT): the include root of the top-level source folder FOLDER,
# made on first use.
function(ansintro_include_root folder out)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# ansintro_folder_headers(): gives every target of every top-level folder its folder's root.
# Called once, after the folders are added, so a target added to a folder later needs nothing.
function(ansintro_folder_headers)
  get_property(dirs DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(dir ${dirs})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    ansintro_include_root(${folder} root)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_include_directories(${target} PRIVATE ${root})
      elseif(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
      elseif(type MATCHES "_LIBRARY$")
        target_include_directories(${target} PUBLIC ${root})
      endif()
    endforeach()
  endforeach()
endfunction()
