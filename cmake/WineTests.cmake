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

# The cases named WesternLocale* need code page 1252 (OEM 850): a Windows
# process takes its code page from the Unix locale of the wine command that
# starts it, so they run in registrations of their own.
set(WESTERN_TEST_ENV ${WINE_TEST_ENV})
list(REMOVE_ITEM WESTERN_TEST_ENV "LC_ALL=zh_CN.UTF-8")
list(APPEND WESTERN_TEST_ENV "LC_ALL=de_DE.UTF-8")
set(WESTERN_TEST_FILTER "WesternLocale*")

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
        add_test(NAME ${name}_${family} COMMAND wine ${exe} --gtest_filter=-${WESTERN_TEST_FILTER})
        set_tests_properties(${name}_${family} PROPERTIES
            ENVIRONMENT "${WINE_TEST_ENV};VEXLOR_BUILD_DIR=${CMAKE_BINARY_DIR}"
            TIMEOUT 900)
    endforeach()
endfunction()

# The WesternLocale* cases of a test program, on both families.
function(add_wine_western_tests name)
    foreach(family nt 9x)
        if(family STREQUAL nt)
            set(exe $<TARGET_FILE:${name}>)
        else()
            set(exe $<TARGET_FILE_DIR:${name}>/${name}_9x.exe)
        endif()
        add_test(NAME ${name}_western_${family}
                 COMMAND wine ${exe} --gtest_filter=${WESTERN_TEST_FILTER})
        set_tests_properties(${name}_western_${family} PROPERTIES
            ENVIRONMENT "${WESTERN_TEST_ENV};VEXLOR_BUILD_DIR=${CMAKE_BINARY_DIR}"
            TIMEOUT 900)
    endforeach()
endfunction()

file(GLOB HARNESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/harness/*.cpp)
add_library(vexlor_harness STATIC ${HARNESS_SOURCES})
target_include_directories(vexlor_harness PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(vexlor_harness PRIVATE ${WARNINGS})
target_link_libraries(vexlor_harness PUBLIC vexlor_core gtest)

add_wine_test_program(unit_tests ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_wine_test_program(e2e_tests ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
add_wine_western_tests(e2e_tests)
add_dependencies(e2e_tests uninstall)
