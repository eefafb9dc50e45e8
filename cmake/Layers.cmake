# Every layer is an object library, so that scripts which only a model names are still linked in. A layer's tests link
# that layer and those below it and nothing else: a call that points upwards fails to link.

# The C++ files below the given folders, or an empty file where there are none.
function(find_sources result)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    if(NOT sources)
        set(sources ${EMPTY_SOURCE})
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# add_layer(NAME FOLDERS folder... [BELOW layer...] [LIBRARIES library...])
# Linking to NAME brings in the layer with everything below it.
function(add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "FOLDERS;BELOW;LIBRARIES")
    find_sources(sources ${layer_FOLDERS})
    add_library(${name}_objects OBJECT ${sources})
    target_link_libraries(${name}_objects PRIVATE game_options ${layer_LIBRARIES})
    if(NOT layer_LIBRARIES)
        target_precompile_headers(${name}_objects REUSE_FROM precompiled)
    endif()

    add_library(${name} INTERFACE)
    target_sources(${name} INTERFACE $<TARGET_OBJECTS:${name}_objects>)
    target_link_libraries(${name} INTERFACE game_options ${layer_BELOW})
    foreach(library ${layer_LIBRARIES})
        target_link_libraries(${name} INTERFACE $<LINK_ONLY:${library}>)
    endforeach()
endfunction()

# add_tests(NAME FOLDER layer...): the program NAME_tests, each of whose tests is a CTest case.
function(add_tests name folder)
    find_sources(sources ${folder})
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
    target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_precompile_headers(${name}_tests REUSE_FROM precompiled_for_tests)
    add_dependencies(${name}_tests assets)
    gtest_discover_tests(${name}_tests TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         NO_PRETTY_VALUES WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                         PROPERTIES ENVIRONMENT "${TEST_ENVIRONMENT}")
endfunction()
