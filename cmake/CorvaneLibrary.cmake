# corvane_library(NAME [PUBLIC deps...] [PRIVATE deps...])
# A library of every .cpp in the calling folder, so adding a file needs no CMake edit.
# A folder without sources yet gives an interface library of the same name.
function(corvane_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} corvane_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

# corvane_test(NAME deps...): one test program of every *_test.cpp in the calling folder.
function(corvane_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock corvane_warnings)
  target_compile_definitions(${name} PRIVATE
    CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" CORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator (Wine) one run per program: starting it once per test costs minutes.
    add_test(NAME ${name} COMMAND ${name})
  else()
    # A folder may bound its tests' run time (tests that start programs and talk to them).
    set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(DEFINED CORVANE_TEST_TIMEOUT)
      list(APPEND properties TIMEOUT ${CORVANE_TEST_TIMEOUT})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
  endif()
endfunction()

# True when the build can run the programs it makes (natively or through an emulator), so
# build-time generators can run.
if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
  set(CORVANE_CAN_RUN_TARGETS ON)
else()
  set(CORVANE_CAN_RUN_TARGETS OFF)
endif()
