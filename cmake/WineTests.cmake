# Test programs: GoogleTest built by the cross compiler, run by ctest under Wine
# in the prefix that scripts/lib.sh makes under VEXLOR_WINE_ROOT, shared by
# both editions.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
enable_testing()

set(VEXLOR_WINE_ROOT ${CMAKE_BINARY_DIR} CACHE PATH
    "Folder of the Wine prefix, its home and the private locales")
# Wine's menu builder is off: it copies each new shortcut to the host's menus,
# reading it while a test may be deleting it and its folder.
set(WINE_TEST_ENV
    "WINEPREFIX=${VEXLOR_WINE_ROOT}/wineprefix"
    "HOME=${VEXLOR_WINE_ROOT}/winehome"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe="
    "LC_ALL=zh_CN.UTF-8"
    "LOCPATH=${VEXLOR_WINE_ROOT}/locale")

# The cases named WesternLocale* need code page 1252 (OEM 850): a Windows
# process takes its code page from the Unix locale of the wine command that
# starts it, so they run in registrations of their own.
set(WESTERN_TEST_ENV ${WINE_TEST_ENV})
list(REMOVE_ITEM WESTERN_TEST_ENV "LC_ALL=zh_CN.UTF-8")
list(APPEND WESTERN_TEST_ENV "LC_ALL=de_DE.UTF-8")
set(WESTERN_TEST_FILTER "WesternLocale*")

# A 64-bit program never meets the 9x family, so the 64-bit edition's tests run
# as the NT family only, unless told otherwise.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(default_families nt 9x)
else()
    set(default_families nt)
endif()
set(VEXLOR_TEST_FAMILIES "${default_families}" CACHE STRING
    "Windows families the test programs run as (nt, 9x)")

# Registers a test program once per family: under its own name it runs as the
# NT family, under the name ending in _9x as Windows 98 (the prefix's
# AppDefaults key chooses the version by program name).
function(add_wine_runs name suffix environment filter)
    foreach(family ${VEXLOR_TEST_FAMILIES})
        if(family STREQUAL nt)
            set(exe $<TARGET_FILE:${name}>)
        else()
            set(exe $<TARGET_FILE_DIR:${name}>/${name}_9x.exe)
        endif()
        add_test(NAME ${name}${suffix}_${family} COMMAND wine ${exe} --gtest_filter=${filter})
        # The association round trip alone runs 1,000 random states per family.
        set_tests_properties(${name}${suffix}_${family} PROPERTIES
            ENVIRONMENT "${environment};VEXLOR_BUILD_DIR=${CMAKE_BINARY_DIR}"
            LABELS wine TIMEOUT 2400)
    endforeach()
endfunction()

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
    add_wine_runs(${name} "" "${WINE_TEST_ENV}" -${WESTERN_TEST_FILTER})
endfunction()

# The Western-locale cases of a test program, in their own wine processes.
function(add_wine_western_tests name)
    add_wine_runs(${name} _western "${WESTERN_TEST_ENV}" ${WESTERN_TEST_FILTER})
endfunction()

file(GLOB HARNESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/harness/*.cpp)
add_library(vexlor_harness STATIC ${HARNESS_SOURCES})
target_include_directories(vexlor_harness PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(vexlor_harness PRIVATE ${WARNINGS})
target_link_libraries(vexlor_harness PUBLIC vexlor_core gtest)

add_wine_test_program(unit_tests ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_wine_western_tests(unit_tests)
add_wine_test_program(e2e_tests ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
add_wine_western_tests(e2e_tests)
add_dependencies(e2e_tests uninstall)

# The built program is what its edition claims, and every function it imports
# is on the kept list with the oldest systems that have it. Runs natively.
add_test(NAME program_check
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/imports/check_program.py
            $<TARGET_FILE:uninstall> ${CMAKE_SYSTEM_PROCESSOR}
            ${CMAKE_SOURCE_DIR}/tests/imports/uninstall_imports.txt)
set_tests_properties(program_check PROPERTIES LABELS static)
# Its manifest, as read out of the built file, names the file's own architecture.
add_test(NAME manifest_check
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/imports/check_manifest.py
            $<TARGET_FILE:uninstall>)
set_tests_properties(manifest_check PROPERTIES LABELS static)
