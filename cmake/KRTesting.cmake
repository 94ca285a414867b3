# The programs that check the game rather than ship with it: tests, the helpers they share, fuzz
# targets and benchmarks. Each is declared with one call, as kr_add_library declares a module.
find_package(GTest REQUIRED)

# kr_add_test(<name> LABEL <label> [TIMEOUT <seconds>] SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per library or subsystem, registered with ctest as one test under a
# label and run whole: a program's start (the sanitizers, SDL, the drawing and sound libraries) costs
# more than most of its cases, so a process per case would spend the run starting programs. The
# program prints only its failures; to run some of its cases, run it with --gtest_filter. TIMEOUT is
# the whole program's: about five times its normal time, so that a loaded machine still passes and a
# hang ends soon; 300 s unless given, which fits programs that run for a minute at most. The tests
# and GoogleTest's main live in the program itself, never in a library it links.
function(kr_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  kr_program(${name} kr_add_test "${T_UNPARSED_ARGUMENTS}" ${CMAKE_BINARY_DIR}/tests
    SOURCES ${T_SOURCES} LIBS ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT})
endfunction()

# kr_add_test_support(<name> SOURCES <files...> LIBS <targets...>)
# Fixtures, fakes and fixture writers that several test programs use, compiled once into a static
# library that those programs link instead of compiling its sources again. LIBS are passed on to
# the programs. A program takes from the library only what it refers to, so the library holds
# helpers only: a test or a registration made by a static object there would be left out.
function(kr_add_test_support name)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS" ${ARGN})
  if(S_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kr_add_test_support(${name}): unknown arguments ${S_UNPARSED_ARGUMENTS}")
  endif()
  kr_source_files(sources "kr_add_test_support(${name})" ${S_SOURCES})
  if(NOT sources)
    message(FATAL_ERROR "kr_add_test_support(${name}): no sources")
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${S_LIBS} GTest::gtest)
  kr_check_targets_later("kr_add_test_support(${name})" ${S_LIBS})
endfunction()

# kr_add_fuzz(<name> SOURCES <files...> LIBS <targets...> [SEED_WRITER <file> [SEED_LIBS <targets...>]]
#             [SEEDS <folders or files...>])
# A fuzz target in tests/ of the build tree, with the harness helper (tests/support/FuzzInput.h), and
# its seed inputs: those its seed writer writes with the data writers (SEED_WRITER, a source beside
# the target that registers itself with tests/support/FuzzSeeds.h; the fuzz_seeds program, linked
# with the target's LIBS and any SEED_LIBS, writes them into tests/fuzz-seeds/<name>/ of the build
# tree) and inputs kept in the source tree (SEEDS, relative to the calling folder). It needs at
# least one of them.
# Under clang it is a libFuzzer program, run by hand, best in a tree instrumented for the fuzzer as
# a whole, so that the readers under test report their coverage too:
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKR_SANITIZE=ON \
#     -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
#   cmake --build build-fuzz --target fuzz_seeds <name>
#   build-fuzz/tests/fuzz_seeds build-fuzz/tests/fuzz-seeds <name>
#   mkdir -p corpus/<name>
#   build-fuzz/tests/<name> -max_total_time=600 corpus/<name> build-fuzz/tests/fuzz-seeds/<name>
# (new findings go to the corpus folder, the seeds are only read; the target's own CMakeLists names
# any flags it needs besides).
# Any other compiler (the test build) links the same harness with a replay main of ours
# (tests/support/FuzzReplayMain.cpp) and registers it with ctest under the label fuzz, running every
# seed input once: so every target is compiled, and its seeds run clean, in each test run.
function(kr_add_fuzz name)
  cmake_parse_arguments(F "" "SEED_WRITER" "SOURCES;LIBS;SEED_LIBS;SEEDS" ${ARGN})
  if(NOT F_SEED_WRITER AND NOT F_SEEDS)
    message(FATAL_ERROR "kr_add_fuzz(${name}): no seeds (SEED_WRITER or SEEDS)")
  endif()
  kr_source_files(seeds "kr_add_fuzz(${name})" ${F_SEEDS})
  if(F_SEED_WRITER)
    kr_source_files(writer "kr_add_fuzz(${name})" ${F_SEED_WRITER})
    set_property(GLOBAL APPEND PROPERTY KR_FUZZ_SEED_WRITERS ${writer})
    set_property(GLOBAL APPEND PROPERTY KR_FUZZ_SEED_LIBS ${F_LIBS} ${F_SEED_LIBS})
    list(APPEND seeds ${KR_FUZZ_SEED_DIR}/${name})
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    kr_program(${name} kr_add_fuzz "${F_UNPARSED_ARGUMENTS}" ${CMAKE_BINARY_DIR}/tests
      SOURCES ${F_SOURCES} LIBS ${F_LIBS} FuzzSupport)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    return()
  endif()
  kr_program(${name} kr_add_fuzz "${F_UNPARSED_ARGUMENTS}" ${CMAKE_BINARY_DIR}/tests
    SOURCES ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp LIBS ${F_LIBS} FuzzSupport)
  add_test(NAME ${name} COMMAND ${name} ${seeds} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 60)
  if(F_SEED_WRITER)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED fuzz_seeds)
  endif()
endfunction()

# Where fuzz_seeds writes the seed writers' inputs, one folder per target.
set(KR_FUZZ_SEED_DIR ${CMAKE_BINARY_DIR}/tests/fuzz-seeds)

# kr_add_fuzz_seeds()
# The fuzz_seeds program of every seed writer given to kr_add_fuzz (so called once all fuzz targets
# are declared), linked with all their libraries, and its run as the ctest fixture that the replay
# tests need: "fuzz_seeds <folder> [<target>...]" writes the seeds of every target, or of those
# named, each folder emptied first.
function(kr_add_fuzz_seeds)
  get_property(writers GLOBAL PROPERTY KR_FUZZ_SEED_WRITERS)
  get_property(libs GLOBAL PROPERTY KR_FUZZ_SEED_LIBS)
  list(REMOVE_DUPLICATES libs)
  kr_program(fuzz_seeds kr_add_fuzz_seeds "" ${CMAKE_BINARY_DIR}/tests
    SOURCES ${CMAKE_SOURCE_DIR}/tests/support/FuzzSeedsMain.cpp ${writers} LIBS ${libs} DataGen FuzzSupport)
  add_test(NAME fuzz_seeds COMMAND fuzz_seeds ${KR_FUZZ_SEED_DIR})
  set_tests_properties(fuzz_seeds PROPERTIES LABELS fuzz TIMEOUT 60 FIXTURES_SETUP fuzz_seeds)
endfunction()

# kr_add_bench(<name> SOURCES <files...> LIBS <targets...> [OWN_MAIN])
# A Google Benchmark program in bench/ of the release tree, not run by ctest; it runs with
# benchmark's own main unless it brings its own (OWN_MAIN).
function(kr_add_bench name)
  cmake_parse_arguments(B "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  set(main benchmark::benchmark_main)
  if(B_OWN_MAIN)
    set(main benchmark::benchmark)
  endif()
  kr_program(${name} kr_add_bench "${B_UNPARSED_ARGUMENTS}" ${CMAKE_BINARY_DIR}/bench
    SOURCES ${B_SOURCES} LIBS ${B_LIBS} ${main})
endfunction()

# kr_program(<name> <helper> <unparsed arguments> <output dir> SOURCES <files...> LIBS <targets...>)
# What the helpers above share: the program from its checked sources, linked with its libraries,
# in its folder of the build tree.
function(kr_program name helper unparsed dir)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  if(unparsed)
    message(FATAL_ERROR "${helper}(${name}): unknown arguments ${unparsed}")
  endif()
  kr_source_files(sources "${helper}(${name})" ${P_SOURCES})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  kr_check_targets_later("${helper}(${name})" ${P_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir})
endfunction()

# kr_check_targets_later(<caller> <names...>)
# A test may link the support library of a folder read after its own, so its libraries are checked
# once the whole tree is read: a misspelt name stops the configuration instead of turning into a
# missing -l at link time. Imported names (Pkg::Name) belong to the folder that found them, and
# CMake checks those itself.
function(kr_check_targets_later caller)
  set(names)
  foreach(lib ${ARGN})
    if(NOT lib MATCHES "::" AND NOT lib STREQUAL "${CMAKE_DL_LIBS}")
      list(APPEND names ${lib})
    endif()
  endforeach()
  if(names)
    # Deferred arguments are read when the call runs: the names are written into it now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL kr_check_targets [[${caller}]] ${names})")
  endif()
endfunction()

function(kr_check_targets caller)
  foreach(lib ${ARGN})
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "${caller}: ${lib} is not a target")
    endif()
  endforeach()
endfunction()
