# sorvin_library(NAME [DEPS lib...]): one static library from every .cpp of the calling folder
# (subfolders included). Sources are picked up by glob so that adding a file needs no edit here.
function(sorvin_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# sorvin_test_suite(NAME [DEPS lib...]): one GoogleTest program from every .cpp of the calling folder.
function(sorvin_test_suite name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} sorvin_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # g++ 12's optimiser reports these for the tests' tables of initializer lists and joined
  # strings, where nothing is wrong; the test command's Debug build keeps every warning an error.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-Wno-restrict -Wno-free-nonheap-object
                         -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds>)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 120
    DISCOVERY_TIMEOUT 60)
endfunction()
