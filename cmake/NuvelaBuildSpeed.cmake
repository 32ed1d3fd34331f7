# Settings that make the build cheaper without changing what is built or tested.

# Unity builds: every library and program compiles its sources in batches, one compiler
# run a batch, so the headers they share (Qt, GoogleTest, the standard library) are read,
# instantiated and optimised once a batch instead of once a source. It roughly halves the
# CPU of a whole build; an edit recompiles its batch. NUVELA_UNITY_BUILD=OFF compiles
# source by source (quicker rebuilds while editing one file). The sources of a batch share
# one unnamed namespace, so two sources of one target must not give two helpers one name.
option(NUVELA_UNITY_BUILD "Compile the sources of each target in batches" ON)
set(CMAKE_UNITY_BUILD ${NUVELA_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)

# The linker: lld where the compiler can use it, else gold, else the compiler's default.
# Both take a fraction of the CPU of the default (bfd) linker on the large test programs.
# NUVELA_LINKER picks one by hand (e.g. bfd); empty means the first that works.
set(NUVELA_LINKER "" CACHE STRING "Linker for -fuse-ld (lld, gold, bfd, ...); empty picks lld or gold")
include(CheckLinkerFlag)
if(NUVELA_LINKER)
  set(nuvela_linker_choices ${NUVELA_LINKER})
else()
  set(nuvela_linker_choices lld gold)
endif()
set(nuvela_linker "")
foreach(linker IN LISTS nuvela_linker_choices)
  string(MAKE_C_IDENTIFIER "NUVELA_CAN_LINK_WITH_${linker}" can_link)
  check_linker_flag(CXX "-fuse-ld=${linker}" ${can_link})
  if(${can_link})
    set(nuvela_linker ${linker})
    break()
  endif()
endforeach()
if(nuvela_linker)
  add_link_options(-fuse-ld=${nuvela_linker})
  message(STATUS "Linking with ${nuvela_linker}")
else()
  message(STATUS "Linking with the compiler's default linker (none of: ${nuvela_linker_choices})")
endif()

# Line tables only (the file and line of every frame, function names from the symbols):
# what the reports of the fuzzers and sanitizers need, for builds that are run rather than
# stepped through in a debugger (tests/fuzz/run-fuzz.sh and CI's sanitized soak build).
option(NUVELA_LINE_TABLES_ONLY "Debug information as line tables only" OFF)
if(NUVELA_LINE_TABLES_ONLY)
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endif()

# Debug information in .dwo files beside the objects: the linker no longer copies it into
# every program that links a library (gdb reads it from the build folder). Not in the
# sanitizer builds: their reports would lose the file and line of frames in such objects
# (the sanitizers' own symbolizer does not read .dwo files).
option(NUVELA_SPLIT_DWARF "Keep debug information in .dwo files beside the objects" ON)
if(NUVELA_SPLIT_DWARF AND NOT NUVELA_LINE_TABLES_ONLY AND NOT NUVELA_SANITIZE AND NOT NUVELA_TSAN)
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-gsplit-dwarf NUVELA_CAN_SPLIT_DWARF)
  if(NUVELA_CAN_SPLIT_DWARF)
    add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>)
  endif()
endif()
