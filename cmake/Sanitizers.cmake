# The sanitizer build (VESK_SANITIZE) and the fuzz build (VESK_FUZZ).
#
# The sanitizer build instruments every library, program and test with AddressSanitizer and
# UndefinedBehaviorSanitizer. Nothing recovers: the first report ends the process, so a test that
# reaches undefined behaviour fails. scripts/test sets the run-time options (cmake/sanitizers/).
if(VESK_SANITIZE OR VESK_FUZZ)
  set(vesk_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Qt's signal and slot tables call through pointers of another type, which is how Qt works.
    list(APPEND vesk_sanitize_flags -fno-sanitize=function)
  endif()
  add_compile_options(${vesk_sanitize_flags})
  add_link_options(${vesk_sanitize_flags})
endif()

if(VESK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VESK_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Every library gets the coverage the fuzzer steers by; the targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VESK_SANITIZE)
  # -O1 keeps the instrumented build and its test run quick; line tables (-g1) are all a report's
  # stack needs, and cost far less to compile than full debug information.
  add_compile_options(-O1 -g1)
endif()
