# Modules: one object library per source folder, in the one-way order of cmake/MODULES.md.
#
#   cellrally_module(name folder deps...)   a module: the .cpp and .h files directly in
#                                           `folder`; it lists the modules it depends on
#   cellrally_bundle(name members...)       a name for a set of modules that programs link
#   cellrally_link(target modules...)       links a program with the modules (or bundles)
#                                           and everything they depend on
#
# A module may list only modules declared before it, so the graph has no cycle, and its
# files may include the headers of the modules it lists and of theirs, nothing else; each
# module it lists it must use. A program may include the headers of what it links. The
# configure step checks every file, and the build checks a unit again whenever one of its
# files changes: an include against the graph fails the build with the file, the line and
# the rule (cmake/ModuleGraph.cmake).
#
# Set CELLRALLY_MODULE_LIBS to the libraries every module uses (header-only ones, say).
# With CELLRALLY_SHARED_MODULES each module is a shared library instead, which the
# programs load: the sanitizer build uses it, so that two dozen test programs do not
# each carry a copy of the whole instrumented game.
option(CELLRALLY_SHARED_MODULES "Build each module as a shared library" OFF)
# The fuzz build (clang) turns -Werror off: clang warns of things GCC, the gate, does not.
option(CELLRALLY_WERROR "Treat compiler warnings as errors" ON)
set(CELLRALLY_WARNINGS -Wall -Wextra)
if(CELLRALLY_WERROR)
  list(APPEND CELLRALLY_WARNINGS -Werror)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/ModuleGraph.cmake)
set(CELLRALLY_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)

# Collects what the modules or bundles depend on, each once, themselves included.
function(cellrally_closure out)
  set(result "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo m)
    if(NOT m IN_LIST result)
      list(APPEND result ${m})
      get_property(deps GLOBAL PROPERTY CELLRALLY_DEPS_${m})
      list(APPEND todo ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(cellrally_module name dir)
  get_property(taken GLOBAL PROPERTY CELLRALLY_DEPS_${name} SET)
  if(taken)
    cellrally_graph_error("CMakeLists.txt: ${name} is declared twice")
  endif()
  foreach(dep IN LISTS ARGN)
    get_property(depDir GLOBAL PROPERTY CELLRALLY_DIR_${dep})
    if(NOT depDir)
      cellrally_graph_error("CMakeLists.txt: ${name} (${dir}) depends on ${dep}, which is not a module declared before it (a module depends only on modules below it)")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.h")
  set_property(GLOBAL PROPERTY CELLRALLY_DIR_${name} ${dir})
  set_property(GLOBAL PROPERTY CELLRALLY_DEPS_${name} ${ARGN})
  set_property(GLOBAL PROPERTY CELLRALLY_FILES_${name} ${sources} ${headers})
  set_property(GLOBAL APPEND PROPERTY CELLRALLY_MODULES ${name})
  if(sources)
    if(CELLRALLY_SHARED_MODULES)
      add_library(${name} SHARED ${sources})
    else()
      add_library(${name} OBJECT ${sources})
    endif()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${CELLRALLY_WARNINGS})
    target_link_libraries(${name} PUBLIC ${CELLRALLY_MODULE_LIBS})
    # The target names what it depends on (their usage requirements reach it; the
    # programs link each module of their closure directly, see cellrally_link).
    foreach(dep IN LISTS ARGN)
      if(TARGET ${dep})
        target_link_libraries(${name} PUBLIC ${dep})
      endif()
    endforeach()
  endif()
endfunction()

function(cellrally_bundle name)
  set_property(GLOBAL PROPERTY CELLRALLY_DEPS_${name} ${ARGN})
endfunction()

# Links the modules and all they depend on into `target`: each directly, so that the
# object files of every one (or, shared, the library) are part of the program.
function(cellrally_link target)
  cellrally_closure(mods ${ARGN})
  foreach(m IN LISTS mods)
    if(TARGET ${m})  # bundles and modules of headers alone are no targets
      target_link_libraries(${target} PRIVATE ${m})
    endif()
  endforeach()
  if(CELLRALLY_SHARED_MODULES)
    # Every module of the closure is loaded, used by name or not: components register
    # themselves from their own .cpp.
    target_link_options(${target} PRIVATE -Wl,--no-as-needed)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${CELLRALLY_WARNINGS})
  set_property(GLOBAL APPEND PROPERTY CELLRALLY_PROGRAMS ${target})
  set_property(GLOBAL PROPERTY CELLRALLY_LINKS_${target} ${mods})
endfunction()

# One GoogleTest executable per test folder: tests/<dir>/*.cpp links `modules`.
function(cellrally_test_folder dir)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${sources})
  cellrally_link(${name} ${ARGN} platform_testing)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    CELLRALLY_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
    CELLRALLY_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/${dir}/data")
  include(GoogleTest)
  # A named case is listed as "Suite.Test/Name", without the bytes of its row.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# Checks one unit now and again in the build whenever one of its files changes: the
# unit's target (the module's library, or the program) waits for the check.
function(_cellrally_check_unit unit self files allowed deps names dirs)
  cellrally_check_includes(ROOT "${CMAKE_SOURCE_DIR}" UNIT ${unit} SELF "${self}" FILES ${files}
                           ALLOWED ${allowed} DEPS ${deps} NAMES ${names} DIRS ${dirs})
  if(NOT TARGET ${unit})
    return()
  endif()
  set(data "${CMAKE_BINARY_DIR}/module_graph/${unit}.cmake")
  set(stamp "${CMAKE_BINARY_DIR}/module_graph/${unit}.checked")
  file(CONFIGURE OUTPUT "${data}" CONTENT [==[
set(CHECK_ROOT [[@CMAKE_SOURCE_DIR@]])
set(CHECK_UNIT [[@unit@]])
set(CHECK_SELF [[@self@]])
set(CHECK_FILES [[@files@]])
set(CHECK_ALLOWED [[@allowed@]])
set(CHECK_DEPS [[@deps@]])
set(CHECK_NAMES [[@names@]])
set(CHECK_DIRS [[@dirs@]])
]==] @ONLY)
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DDATA=${data} -DSTAMP=${stamp} -P ${CELLRALLY_CHECK_SCRIPT}
    DEPENDS ${files} "${data}" ${CELLRALLY_CHECK_SCRIPT} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ModuleGraph.cmake
    COMMENT "Checking the includes of ${unit} against the module graph"
    VERBATIM)
  add_custom_target(${unit}_includes DEPENDS "${stamp}")
  add_dependencies(${unit} ${unit}_includes)
endfunction()

# Runs once every module and program is declared (deferred to the end of the top
# directory), so that an include of a module declared later is seen for what it is.
function(_cellrally_check_graph)
  get_property(modules GLOBAL PROPERTY CELLRALLY_MODULES)
  set(dirs "")
  foreach(m IN LISTS modules)
    get_property(d GLOBAL PROPERTY CELLRALLY_DIR_${m})
    list(APPEND dirs ${d})
  endforeach()
  foreach(m IN LISTS modules)
    get_property(files GLOBAL PROPERTY CELLRALLY_FILES_${m})
    get_property(deps GLOBAL PROPERTY CELLRALLY_DEPS_${m})
    if(NOT files)
      continue()
    endif()
    cellrally_closure(allowed ${deps})
    _cellrally_check_unit(${m} ${m} "${files}" "${allowed}" "${deps}" "${modules}" "${dirs}")
  endforeach()
  get_property(programs GLOBAL PROPERTY CELLRALLY_PROGRAMS)
  foreach(p IN LISTS programs)
    get_target_property(sources ${p} SOURCES)
    get_target_property(sourceDir ${p} SOURCE_DIR)
    set(files "")
    foreach(s IN LISTS sources)
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY "${sourceDir}" NORMALIZE OUTPUT_VARIABLE s)
      cmake_path(GET s PARENT_PATH folder)
      file(GLOB near CONFIGURE_DEPENDS "${folder}/*.h")
      list(APPEND files ${s} ${near})
    endforeach()
    list(REMOVE_DUPLICATES files)
    get_property(allowed GLOBAL PROPERTY CELLRALLY_LINKS_${p})
    _cellrally_check_unit(${p} "" "${files}" "${allowed}" "" "${modules}" "${dirs}")
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _cellrally_check_graph)
