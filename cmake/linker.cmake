# The linker: mold where it is installed (tools/setup adds it), else lld, else the compiler's
# default. Linking the floors and the many test programs with their debug info is a large part of
# a build; mold does it several times faster than GNU ld.
set(TOLVAREN_LINKER "auto" CACHE STRING "Linker for -fuse-ld: auto (mold, else lld, else the default), mold, lld, gold, bfd")
if(TOLVAREN_LINKER STREQUAL "auto")
  include(CheckLinkerFlag)
  foreach(ld mold lld)
    check_linker_flag(CXX -fuse-ld=${ld} TV_LINKER_${ld})
    if(TV_LINKER_${ld})
      add_link_options(-fuse-ld=${ld})
      break()
    endif()
  endforeach()
else()
  add_link_options(-fuse-ld=${TOLVAREN_LINKER})
endif()
