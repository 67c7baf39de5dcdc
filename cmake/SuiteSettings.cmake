# Settings shared by every target of the suite, carried by one INTERFACE target.
add_library(suite_settings INTERFACE)
target_compile_features(suite_settings INTERFACE cxx_std_20)
target_compile_options(suite_settings INTERFACE -Wall -Wextra)
if(SUITE_WERROR)
    target_compile_options(suite_settings INTERFACE -Werror)
endif()
target_compile_definitions(suite_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_KEYWORDS)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(SUITE_SANITIZE)
    set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_options(${_san})
    add_link_options(${_san})
    # Leaks of the system libraries under Qt (fonts, D-Bus) are not ours.
    set(SUITE_SANITIZER_ENV
        "ASAN_OPTIONS=detect_leaks=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1")
endif()

# suite_shared_library(name SOURCES ...): a plain C++ shared library that
# exports only what it marks visible and refuses undefined symbols.
function(suite_shared_library name)
    cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE suite_settings)
    set_target_properties(${name} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    if(ARG_OUTPUT_NAME)
        set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
    endif()
    # Calls between a library's own exported functions stay inside it, even
    # when another loaded library exports the same names (both libraries
    # export AddWord, GetItemCode and Convert).
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic)
    if(NOT SUITE_SANITIZE)
        target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
endfunction()

set(SUITE_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/tests)

# Where tests find the generated data files (the sanitizer build points this
# at the main build's share/ folder).
set(SUITE_DATA_DIR "${CMAKE_BINARY_DIR}/share" CACHE PATH "Folder holding the generated data")
# Where a build without the data generators finds the pictures it compiles in:
# the main build's art stage folder (<build>/data/art/resources). Empty: such a
# build runs without the pictures.
set(SUITE_ART_DIR "" CACHE PATH "Stage folder of the generated pictures (builds without SUITE_DATA)")

# suite_add_gtest(name SOURCES ... LIBS ...): one GoogleTest executable whose
# cases become separate CTest entries, labelled "lib".
function(suite_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE suite_settings GTest::gtest_main GTest::gmock ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_TEST_BIN_DIR})
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "lib;${ARG_LABELS}" ENVIRONMENT "LANG=C.UTF-8")
endfunction()

# suite_add_qt_test(name SOURCES ... LIBS ...): one Qt Test executable (one
# test class), run on the offscreen platform.
function(suite_add_qt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE suite_settings Qt6::Test ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_TEST_BIN_DIR})
    add_test(NAME ${name} COMMAND ${name})
    set(_env QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 QT_IM_MODULE=
             XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime ${SUITE_SANITIZER_ENV})
    set_tests_properties(${name} PROPERTIES
        LABELS "gui;${ARG_LABELS}"
        TIMEOUT 300
        ENVIRONMENT "${_env}")
endfunction()

# suite_add_fuzzer(name SOURCES ... LIBS ... [SECONDS n]): a libFuzzer target,
# built only by the sanitizer build under clang, and run by CTest for a bounded
# time (label "fuzz"). The committed corpus corpus/<name>/ beside the target's
# CMakeLists.txt, when there is one, seeds every run; what a run finds goes to
# <build>/fuzz-corpus/<name>/ only (libFuzzer writes to its first folder).
# Grow the committed corpus with: <name> -merge=1 corpus/<name> <other corpus>
function(suite_add_fuzzer name)
    cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;LIBS" ${ARGN})
    if(NOT (SUITE_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
        return()
    endif()
    if(NOT ARG_SECONDS)
        set(ARG_SECONDS 20)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE suite_settings ${ARG_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_TEST_BIN_DIR})
    set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
    file(MAKE_DIRECTORY ${corpus})
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    if(NOT IS_DIRECTORY ${seeds})
        set(seeds "")
    endif()
    add_test(NAME ${name}
        COMMAND ${name} -max_total_time=${ARG_SECONDS} -rss_limit_mb=4096 ${corpus} ${seeds})
    set_tests_properties(${name} PROPERTIES LABELS "fuzz" TIMEOUT 600)
endfunction()

# suite_check_layer(target FORBIDS lib ...): stops the configure step when the
# target links one of the libraries, directly or through the libraries it
# links (the logic layers link no widgets).
function(suite_check_layer target)
    cmake_parse_arguments(ARG "" "" "FORBIDS" ${ARGN})
    set(seen "")
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        if(current IN_LIST ARG_FORBIDS)
            message(FATAL_ERROR "${target} must not link ${current}; it does through one of: ${seen}")
        endif()
        if(NOT TARGET ${current})
            continue()
        endif()
        get_target_property(imported ${current} IMPORTED)
        set(libs "")
        if(NOT imported)
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND libs ${direct})
            endif()
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND libs ${interface})
        endif()
        foreach(lib IN LISTS libs)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
            if(NOT lib MATCHES "^\\$<")
                list(APPEND queue ${lib})
            endif()
        endforeach()
    endwhile()
endfunction()
