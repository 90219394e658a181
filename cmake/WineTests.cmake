# Test programs: GoogleTest built by the cross compiler, run by ctest under Wine
# in the build folder's own prefix (scripts/wine-env.sh makes it).
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
enable_testing()

set(WINE_TEST_ENV
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix"
    "HOME=${CMAKE_BINARY_DIR}/winehome"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml="
    "LC_ALL=zh_CN.UTF-8"
    "LOCPATH=${CMAKE_BINARY_DIR}/locale")

# One test program, registered twice: under its own name it runs as the NT
# family, under the name ending in _9x as Windows 98 (the prefix's AppDefaults
# key chooses the version by program name).
function(add_wine_test_program name)
    file(GLOB sources CONFIGURE_DEPENDS ${ARGN})
    add_executable(${name} ${sources} $<TARGET_OBJECTS:vexlor_resources>)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options(${name} PRIVATE ${WARNINGS})
    target_link_libraries(${name} PRIVATE vexlor_harness vexlor_core gtest_main gtest)
    target_link_options(${name} PRIVATE -static)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${name}>
                $<TARGET_FILE_DIR:${name}>/${name}_9x.exe)
    foreach(family nt 9x)
        if(family STREQUAL nt)
            set(exe $<TARGET_FILE:${name}>)
        else()
            set(exe $<TARGET_FILE_DIR:${name}>/${name}_9x.exe)
        endif()
        add_test(NAME ${name}_${family} COMMAND wine ${exe})
        # The association round trip alone runs 1,000 random states per family.
        set_tests_properties(${name}_${family} PROPERTIES
            ENVIRONMENT "${WINE_TEST_ENV};VEXLOR_BUILD_DIR=${CMAKE_BINARY_DIR}"
            TIMEOUT 2400)
    endforeach()
endfunction()

file(GLOB HARNESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/harness/*.cpp)
add_library(vexlor_harness STATIC ${HARNESS_SOURCES})
target_include_directories(vexlor_harness PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(vexlor_harness PRIVATE ${WARNINGS})
target_link_libraries(vexlor_harness PUBLIC vexlor_core gtest)

add_wine_test_program(unit_tests ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_wine_test_program(e2e_tests ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
add_dependencies(e2e_tests uninstall)
