# Runs the floor check on the fixture beside this file and compares its output and exit status with
# what the fixture holds: one include against the order, one file on no floor.
execute_process(
  COMMAND "${PYTHON}" "${CHECK}" --root "${CMAKE_CURRENT_LIST_DIR}/fixture"
          --floors "${CMAKE_CURRENT_LIST_DIR}/fixture/floors.txt"
  OUTPUT_VARIABLE output RESULT_VARIABLE status)
file(READ "${CMAKE_CURRENT_LIST_DIR}/expected.txt" expected)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the check exited with ${status}, not 1:\n${output}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the check printed:\n${output}\nexpected:\n${expected}")
endif()
