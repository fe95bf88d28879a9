# Shared helpers for the folder libraries and their test binaries.

set(TABULON_PCH_CORE <QtCore/QString> <QtCore/QVariant> <QtCore/QDate> <QtCore/QList> <QtCore/QHash> <QtCore/QStringList>)
set(TABULON_PCH_WIDGETS ${TABULON_PCH_CORE} <QtWidgets/QWidget>)

# tabulon_library(<name> [WIDGETS] [SOURCES ...] LIBS ...)
# One static library per folder; the target is named after the folder.
# Without SOURCES it takes every .cpp/.h/.qrc of the folder and its subfolders.
function(tabulon_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(ARG_WIDGETS)
    target_precompile_headers(${name} PRIVATE ${TABULON_PCH_WIDGETS})
  else()
    target_precompile_headers(${name} PRIVATE ${TABULON_PCH_CORE})
  endif()
endfunction()

# tabulon_tests(<name> [SOURCES ...] LIBS ...)
# One test binary per folder (every test_*.cpp of it unless SOURCES are given);
# widget tests run on the offscreen platform.
function(tabulon_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(target test_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock tabulon_testmain)
  target_compile_definitions(${target} PRIVATE TABULON_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_precompile_headers(${target} PRIVATE ${TABULON_PCH_CORE} <gtest/gtest.h>)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
