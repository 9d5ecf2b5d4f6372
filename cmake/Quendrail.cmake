# Helpers shared by every folder's CMakeLists.txt.

# Headers and sources of TinyXML (Debian builds it with the STL interface).
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
add_library(quendrail_tinyxml INTERFACE)
target_include_directories(quendrail_tinyxml INTERFACE ${TINYXML_INCLUDE_DIR})
target_link_libraries(quendrail_tinyxml INTERFACE ${TINYXML_LIBRARY})
target_compile_definitions(quendrail_tinyxml INTERFACE TIXML_USE_STL)

# QScintilla for Qt 6.
find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h
  PATHS /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6 ${Qt6Core_INCLUDE_DIRS})
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6)

# ANTLR 2 runtime (the PIC archive, since our libraries may be linked into shared objects).
find_path(ANTLR_INCLUDE_DIR antlr/AST.hpp REQUIRED)
find_library(ANTLR_LIBRARY NAMES antlr-pic antlr REQUIRED)
add_library(quendrail_antlr INTERFACE)
target_include_directories(quendrail_antlr INTERFACE ${ANTLR_INCLUDE_DIR})
target_link_libraries(quendrail_antlr INTERFACE ${ANTLR_LIBRARY})

if(QSCINTILLA_INCLUDE_DIR AND QSCINTILLA_LIBRARY)
  add_library(quendrail_qscintilla INTERFACE)
  target_include_directories(quendrail_qscintilla INTERFACE ${QSCINTILLA_INCLUDE_DIR})
  target_link_libraries(quendrail_qscintilla INTERFACE ${QSCINTILLA_LIBRARY} Qt6::Widgets Qt6::PrintSupport)
endif()

# quendrail_module(<target> [DEPS ...] [SUBDIRS ...])
# One static library made of the *.cpp/*.h of the current folder (and of SUBDIRS).
# A folder without sources yet becomes an interface library, so higher folders can
# already name it as a dependency.
function(quendrail_module target)
  cmake_parse_arguments(A "" "" "DEPS;SUBDIRS;EXTRA_SOURCES" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(sub ${A_SUBDIRS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${patterns})
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(cpps OR A_EXTRA_SOURCES)
    add_library(${target} STATIC ${srcs} ${A_EXTRA_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    target_link_libraries(${target} PUBLIC ${A_DEPS})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
endfunction()

# quendrail_executables(<dir> <out>): every program defined in dir and the folders below it.
function(quendrail_executables dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    quendrail_executables(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
