# Compiler and linker flags for a build that ships: Debian's hardening set and
# a build that does not depend on where, when or in which order it was made.
# Included from the top-level CMakeLists.txt before any target is defined.
#
#   KOSTICKOVNA_HARDENING  ON by default for a Release, RelWithDebInfo or
#                          MinSizeRel build without the caller's own flags,
#                          where dpkg-buildflags is installed
#
# The caller's flags win: with CXXFLAGS, LDFLAGS or a build type of its own
# (None) a distribution gets none added and needs no Debian tool. The
# Makefile's builds ask for it outright.
#
# The flags come from dpkg-buildflags with hardening=+all, as a Debian package
# build would get them, never from a list of our own. An older dpkg does not
# know the two features a newer one adds to hardening=+all, "stackclash" and
# "branch"; when the feature query lacks them, their flags
# are appended through dpkg-buildflags' own maintainer hook, so a newer dpkg
# takes over by itself. The optimisation and debug flags it adds (-g -O2) are
# stripped the same way: the build type chooses those.
#
# A sanitizer build goes without: _FORTIFY_SOURCE's checked functions hide
# overflows from AddressSanitizer, and it wants optimisation the Debug build
# does not have. The fuzzer is a project of its own (fuzz/) and never sees any
# of this.

# SOURCE_DATE_EPOCH: the last commit's time unless the caller set one, so two
# builds of one commit carry the same dates. Outside a git checkout the date
# the release tarball carries stands in, or else the release date.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(KOSTICKOVNA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  set(KOSTICKOVNA_SOURCE_DATE_EPOCH "")
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE KOSTICKOVNA_SOURCE_DATE_EPOCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
    if(NOT git_status EQUAL 0)
      set(KOSTICKOVNA_SOURCE_DATE_EPOCH "")
    endif()
  endif()
  # A tree unpacked from the release tarball has the commit's time written
  # into this file; in a checkout it still holds git's placeholder.
  if(KOSTICKOVNA_SOURCE_DATE_EPOCH STREQUAL "" AND EXISTS ${PROJECT_SOURCE_DIR}/packaging/source-date-epoch)
    file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/source-date-epoch _kostickovna_tarball_epoch
         LIMIT_COUNT 1 REGEX "^[0-9]+$")
    set(KOSTICKOVNA_SOURCE_DATE_EPOCH "${_kostickovna_tarball_epoch}")
  endif()
  if(KOSTICKOVNA_SOURCE_DATE_EPOCH STREQUAL "")
    set(KOSTICKOVNA_SOURCE_DATE_EPOCH 1711929600) # 2024-04-01 00:00 UTC
  endif()
  # Re-read on the next configure when HEAD moves.
  if(EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(git_dir AND EXISTS ${git_dir}/logs/HEAD)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
    endif()
  endif()
endif()
if(NOT KOSTICKOVNA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH '${KOSTICKOVNA_SOURCE_DATE_EPOCH}' is not a number of seconds")
endif()
message(STATUS "Source date (SOURCE_DATE_EPOCH): ${KOSTICKOVNA_SOURCE_DATE_EPOCH}")
# The build's own tools see the same date: rcc stamps every resource with a
# time, the files' own unless SOURCE_DATE_EPOCH is set.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KOSTICKOVNA_SOURCE_DATE_EPOCH}")

# Source and build folders leave no trace in the objects: __FILE__, debug
# info and the like name them relative to the source and the build folder,
# "./app/x.cpp" and "build/app/…". The compiler is given absolute paths, or,
# through ccache with a base folder (ours, see CMakeLists.txt, or a
# builder's own), paths relative to the build folder, where Ninja runs every
# compile: "../<source folder>/app/x.cpp" beside the sources, "../app/x.cpp"
# and "app/…" inside them. Every form is mapped to the same name, so neither
# the source folder's name and place nor ccache shows in the game.
# Where several maps match a path, the compiler takes the one given last:
#   anything relative that is not under the sources lies in the build folder
#   any other absolute path (the system's headers) stays as it is
#   the source folder as the build folder sees it, by its path and its real one
#   the source folder
#   the build folder, last so it wins where it lies inside the sources
# The Makefile generator runs each compile in its own directory's build
# folder, where the relative forms differ; CMakeLists.txt gives ccache no base
# folder there, so only the absolute maps are needed.
if(CMAKE_GENERATOR MATCHES "^Ninja")
  file(REAL_PATH "${PROJECT_BINARY_DIR}" _kostickovna_real_binary_dir)
  file(REAL_PATH "${PROJECT_SOURCE_DIR}" _kostickovna_real_source_dir)
  set(_kostickovna_relative_source_dirs "")
  foreach(source_dir IN ITEMS "${PROJECT_SOURCE_DIR}" "${_kostickovna_real_source_dir}")
    file(RELATIVE_PATH relative "${_kostickovna_real_binary_dir}" "${source_dir}")
    # "../", as CMake writes it, would turn "../app" into ".app".
    string(REGEX REPLACE "/$" "" relative "${relative}")
    # An in-source build has none: its relative paths are the build folder's.
    if(NOT relative STREQUAL "")
      list(APPEND _kostickovna_relative_source_dirs "${relative}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _kostickovna_relative_source_dirs)
  add_compile_options(-ffile-prefix-map==build/ -ffile-prefix-map=/=/)
  foreach(relative IN LISTS _kostickovna_relative_source_dirs)
    add_compile_options(-ffile-prefix-map=${relative}=.)
  endforeach()
endif()
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

# CMake fills the flag variables from CXXFLAGS and LDFLAGS on the first run.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
string(STRIP "${CMAKE_CXX_FLAGS}${CMAKE_EXE_LINKER_FLAGS}" _kostickovna_caller_flags)
if(NOT KOSTICKOVNA_SANITIZE AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND _kostickovna_caller_flags STREQUAL "" AND DPKG_BUILDFLAGS)
  set(_kostickovna_hardening_default ON)
else()
  set(_kostickovna_hardening_default OFF)
endif()
option(KOSTICKOVNA_HARDENING "Debian's hardening flags from dpkg-buildflags (hardening=+all)"
       ${_kostickovna_hardening_default})
if(KOSTICKOVNA_HARDENING AND KOSTICKOVNA_SANITIZE)
  message(FATAL_ERROR "KOSTICKOVNA_HARDENING and KOSTICKOVNA_SANITIZE do not go together")
endif()

if(KOSTICKOVNA_HARDENING)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "dpkg-buildflags is missing (package dpkg-dev; run tools/install-deps), "
                        "or configure with -DKOSTICKOVNA_HARDENING=OFF")
  endif()
  set(_kostickovna_dpkg_env
      DEB_BUILD_MAINT_OPTIONS=hardening=+all
      DEB_BUILD_PATH=${PROJECT_SOURCE_DIR}
      "DEB_CXXFLAGS_MAINT_STRIP=-g -O2")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${_kostickovna_dpkg_env}
                          ${DPKG_BUILDFLAGS} --query-features hardening
                  OUTPUT_VARIABLE _kostickovna_features COMMAND_ERROR_IS_FATAL ANY)
  set(_kostickovna_append "")
  if(NOT _kostickovna_features MATCHES "Feature: stackclash")
    list(APPEND _kostickovna_append -fstack-clash-protection)
  endif()
  if(NOT _kostickovna_features MATCHES "Feature: branch"
     AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
    list(APPEND _kostickovna_append -fcf-protection)
  endif()
  list(JOIN _kostickovna_append " " _kostickovna_append)
  list(APPEND _kostickovna_dpkg_env "DEB_CXXFLAGS_MAINT_APPEND=${_kostickovna_append}")

  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${_kostickovna_dpkg_env}
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(KOSTICKOVNA_DPKG_${kind} ${flags})
  endforeach()
  # dpkg maps the source folder to "." itself; that map is set above already.
  list(FILTER KOSTICKOVNA_DPKG_CXXFLAGS EXCLUDE REGEX "^-f(file|debug)-prefix-map=")
  add_compile_options(${KOSTICKOVNA_DPKG_CPPFLAGS} ${KOSTICKOVNA_DPKG_CXXFLAGS})
  add_link_options(${KOSTICKOVNA_DPKG_LDFLAGS})
  list(JOIN KOSTICKOVNA_DPKG_CPPFLAGS " " _shown_cpp)
  list(JOIN KOSTICKOVNA_DPKG_CXXFLAGS " " _shown_cxx)
  list(JOIN KOSTICKOVNA_DPKG_LDFLAGS " " _shown_ld)
  message(STATUS "Hardening from dpkg-buildflags: ${_shown_cpp} ${_shown_cxx} | ${_shown_ld}")
else()
  message(STATUS "Hardening: none added (KOSTICKOVNA_HARDENING is OFF)")
endif()

# GCC's version string in every object's .comment section tells a player
# nothing; Debian's own packages strip it.
add_compile_options(-fno-ident)
