# Run by the build on one unit of the module graph whenever one of its files changed:
#   cmake -DDATA=<unit data written by the configure step> -DSTAMP=<file> -P CheckIncludes.cmake
# Fails with the file, the line and the rule for an include the graph does not allow.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ModuleGraph.cmake)
include(${DATA})
cellrally_check_includes(ROOT "${CHECK_ROOT}" UNIT "${CHECK_UNIT}" SELF "${CHECK_SELF}" FILES ${CHECK_FILES}
                         ALLOWED ${CHECK_ALLOWED} DEPS ${CHECK_DEPS} NAMES ${CHECK_NAMES} DIRS ${CHECK_DIRS})
file(TOUCH "${STAMP}")
