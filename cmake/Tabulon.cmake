# Shared helpers for the folder libraries and their test binaries.

set(TABULON_PCH_CORE <QtCore/QString> <QtCore/QVariant> <QtCore/QDate> <QtCore/QList> <QtCore/QHash> <QtCore/QStringList>)
set(TABULON_PCH_WIDGETS ${TABULON_PCH_CORE} <QtWidgets/QWidget>)

# tabulon_library(<name> [WIDGETS] [SOURCES ...] [EXCLUDE ...] LIBS ...)
# One static library per folder; the target is named after the folder.
# Without SOURCES it takes every .cpp/.h/.qrc of the folder and its subfolders
# except the EXCLUDE files (paths relative to the folder): a folder with both
# logic and windows makes its logic target "<folder>_core" from a SOURCES list
# and its windows target from the rest.
# A library without WIDGETS is a logic target: the build stops when it links
# QtWidgets, directly or through another library (tabulon_check_logic_targets).
function(tabulon_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;EXCLUDE;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    foreach(excluded IN LISTS ARG_EXCLUDE)
      list(REMOVE_ITEM ARG_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  if(NOT ARG_WIDGETS)
    set_property(GLOBAL APPEND PROPERTY TABULON_LOGIC_TARGETS ${name})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(ARG_WIDGETS)
    target_precompile_headers(${name} PRIVATE ${TABULON_PCH_WIDGETS})
  else()
    target_precompile_headers(${name} PRIVATE ${TABULON_PCH_CORE})
  endif()
endfunction()

# tabulon_tests(<name> [CORE|WINDOW] [SOURCES ...] [EXCLUDE ...] LIBS ...)
# One test binary per folder (every .cpp of it unless SOURCES are given, less
# the EXCLUDE files); widget tests run on the offscreen platform. A CORE binary
# tests logic: it starts a QCoreApplication and must not link QtWidgets. A
# WINDOW binary needs real focus and activation: it runs whole, as one test,
# on an X server of its own (xvfb-run -a), so no other test shares its windows.
function(tabulon_tests name)
  cmake_parse_arguments(ARG "CORE;WINDOW" "" "SOURCES;EXCLUDE;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded IN LISTS ARG_EXCLUDE)
      list(REMOVE_ITEM ARG_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
  endif()
  set(target test_${name})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_CORE)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock tabulon_testmain_core)
    set_property(GLOBAL APPEND PROPERTY TABULON_LOGIC_TARGETS ${target})
  else()
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock tabulon_testmain)
  endif()
  target_compile_definitions(${target} PRIVATE TABULON_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_precompile_headers(${target} PRIVATE ${TABULON_PCH_CORE} <gtest/gtest.h>)
  if(ARG_WINDOW)
    find_program(XVFB_RUN xvfb-run)
    if(NOT XVFB_RUN)
      message(FATAL_ERROR "${target} necesita xvfb-run (paquete xvfb; tools/deps.sh lo instala)")
    endif()
    add_test(NAME ${target} COMMAND ${XVFB_RUN} -a env QT_QPA_PLATFORM=xcb $<TARGET_FILE:${target}>)
    return()
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# The libraries a target links, directly and through other targets (the
# closure of LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES), into <out>.
function(tabulon_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND todo ${aliased})
    endif()
    get_target_property(imported ${current} IMPORTED)
    set(deps "")
    if(NOT imported)
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND deps ${direct})
      endif()
    endif()
    get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND deps ${iface})
    endif()
    foreach(dep IN LISTS deps)
      # Generator expressions such as $<LINK_ONLY:x> keep their target name.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
      if(NOT dep MATCHES "^\\$<" AND NOT dep IN_LIST seen)
        list(APPEND todo ${dep})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Logic targets (libraries without WIDGETS and CORE test binaries) must build
# without QtWidgets; the services object, lowest of all, also without QtGui.
function(tabulon_check_logic_targets)
  get_property(logic GLOBAL PROPERTY TABULON_LOGIC_TARGETS)
  foreach(target IN LISTS logic)
    tabulon_link_closure(${target} closure)
    set(forbidden Qt6::Widgets Qt::Widgets)
    if(target STREQUAL "services" OR target MATCHES "^platform_")
      list(APPEND forbidden Qt6::Gui Qt::Gui)
    endif()
    foreach(lib IN LISTS forbidden)
      if(lib IN_LIST closure)
        message(FATAL_ERROR "Logic target ${target} links ${lib} (through: ${closure}). "
          "Move the window code to the folder's windows target or link the _core target.")
      endif()
    endforeach()
  endforeach()
endfunction()
