# Writes OUTPUT: one CTest entry per test suite of the GoogleTest program PROGRAM, each running
# the suite's tests in one process with the environment ENVIRONMENT (NAME=VALUE pairs separated
# by spaces).
# Run after every build of the program (see tests/CMakeLists.txt).
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
string(REPLACE " " ";" environment "${ENVIRONMENT}")
set(script "")
foreach(line IN LISTS lines)
  # Suites start in the first column ("Suite." or "Instance/Suite.", perhaps with a comment);
  # their tests are indented below them.
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script "add_test([==[${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
                         "set_tests_properties([==[${suite}]==] PROPERTIES ENVIRONMENT \"${environment}\")\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
