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
# reading it while a test may be deleting it and its folder. A native cmd.exe
# comes first, so that the recording interpreter that the tests put over the
# system folder's one is what the program starts (scripts/stop-points runs the
# tests with the same overrides).
set(WINE_TEST_DLL_OVERRIDES "mscoree,mshtml,winemenubuilder.exe=\\;cmd.exe=n,b")
set(WINE_TEST_ENV
    "WINEPREFIX=${VEXLOR_WINE_ROOT}/wineprefix"
    "HOME=${VEXLOR_WINE_ROOT}/winehome"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=${WINE_TEST_DLL_OVERRIDES}"
    "LC_ALL=zh_CN.UTF-8"
    "LOCPATH=${VEXLOR_WINE_ROOT}/locale")

# Cases that need a system of another code page, by the start of their names: a
# Windows process takes its code page from the Unix locale of the wine command that
# starts it, so each group runs in registrations of its own (e2e_tests_western_nt and
# the like). scripts/lib.sh makes the locales.
set(LOCALE_GROUPS western japanese cyrillic)
set(LOCALE_GROUP_western WesternLocale* de_DE.UTF-8)    # ANSI 1252, OEM 850
set(LOCALE_GROUP_japanese JapaneseLocale* ja_JP.UTF-8)  # 932 both
set(LOCALE_GROUP_cyrillic CyrillicLocale* ru_RU.UTF-8)  # ANSI 1251, OEM 866
set(LOCALE_GROUP_FILTERS "")
foreach(group ${LOCALE_GROUPS})
    list(GET LOCALE_GROUP_${group} 0 filter)
    list(APPEND LOCALE_GROUP_FILTERS ${filter})
endforeach()
string(REPLACE ";" ":" LOCALE_GROUP_FILTERS "${LOCALE_GROUP_FILTERS}")

# A 64-bit program never meets the 9x family, so the 64-bit edition's tests run
# as the NT family only, unless told otherwise.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(default_families nt 9x)
else()
    set(default_families nt)
endif()
set(VEXLOR_TEST_FAMILIES "${default_families}" CACHE STRING
    "Windows families the test programs run as (nt, 9x)")

# Seconds that an entry may take, times the factor that scripts/test-32bit sets
# where each 32-bit process is emulated and runs its code several times slower.
set(VEXLOR_TEST_TIME_FACTOR 1 CACHE STRING "Multiplies the time that each Wine entry may take")
math(EXPR WINE_TEST_TIMEOUT "2400 * ${VEXLOR_TEST_TIME_FACTOR}")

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
            LABELS wine TIMEOUT ${WINE_TEST_TIMEOUT})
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
    set(elsewhere ${LOCALE_GROUP_FILTERS})
    foreach(part ${${name}_OWN_ENTRIES})
        add_wine_runs(${name} _${part} "${WINE_TEST_ENV}" ${${name}_${part}})
        string(APPEND elsewhere :${${name}_${part}})
    endforeach()
    add_wine_runs(${name} "" "${WINE_TEST_ENV}" -${elsewhere})
endfunction()

# The cases of the groups named that a test program has, each group in wine processes of
# its own locale.
function(add_wine_locale_tests name)
    foreach(group ${ARGN})
        list(GET LOCALE_GROUP_${group} 0 filter)
        list(GET LOCALE_GROUP_${group} 1 locale)
        # A string replacement, which keeps the escaped ";" of the overrides.
        string(REPLACE "LC_ALL=zh_CN.UTF-8" "LC_ALL=${locale}" environment "${WINE_TEST_ENV}")
        add_wine_runs(${name} _${group} "${environment}" ${filter})
    endforeach()
endfunction()

file(GLOB HARNESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/harness/*.cpp)
add_library(vexlor_harness STATIC ${HARNESS_SOURCES})
target_include_directories(vexlor_harness PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(vexlor_harness PRIVATE ${WARNINGS})
target_link_libraries(vexlor_harness PUBLIC vexlor_core gtest)

add_wine_test_program(unit_tests ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_wine_locale_tests(unit_tests western)
# Cases of a test program with entries of their own (NAME_PART_nt, _9x), left
# out of its main ones: the round trip of a setup and an uninstall through the
# program, which scripts/test-32bit --quick runs where each 32-bit process is
# emulated.
set(e2e_tests_OWN_ENTRIES round_trip)
set(e2e_tests_round_trip
    UninstallRoundTripTest.*:SilentSetupTest.*:UninstallEntryTest.*:UninstallRunTest.*)
add_wine_test_program(e2e_tests ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
add_wine_locale_tests(e2e_tests western japanese cyrillic)
add_dependencies(e2e_tests uninstall)

# The built program is what its edition claims, every function it imports is
# on the kept list with the oldest systems that have it, and the 32-bit
# edition's code runs on an 80386. Runs natively.
add_test(NAME program_check
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/imports/check_program.py
            $<TARGET_FILE:uninstall> ${CMAKE_SYSTEM_PROCESSOR}
            ${CMAKE_SOURCE_DIR}/tests/imports/uninstall_imports.txt ${CMAKE_OBJDUMP})
set_tests_properties(program_check PROPERTIES LABELS static)
# The check of the 32-bit edition's code names each instruction that the 80386
# lacks, and nothing else, in a program that holds one of each kind.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_executable(later_instructions WIN32 ${CMAKE_SOURCE_DIR}/tests/imports/later_instructions.c)
    target_link_options(later_instructions PRIVATE -nostdlib -s -Wl,-e,_LaterInstructions)
    add_test(NAME instruction_check
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/imports/instructions_test.py
                $<TARGET_FILE:later_instructions> ${CMAKE_OBJDUMP})
    set_tests_properties(instruction_check PROPERTIES LABELS static)
endif()
# Its manifest, as read out of the built file, names the file's own architecture.
add_test(NAME manifest_check
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/imports/check_manifest.py
            $<TARGET_FILE:uninstall>)
set_tests_properties(manifest_check PROPERTIES LABELS static)
# The tests' stand-ins are built in the bitness of the program under test.
add_test(NAME fixtures_check
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/imports/check_fixtures.py
            ${CMAKE_BINARY_DIR}/fixtures ${CMAKE_SYSTEM_PROCESSOR})
set_tests_properties(fixtures_check PROPERTIES LABELS static)
