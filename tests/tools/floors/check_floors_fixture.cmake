# Runs the floor check on the fixture beside this file and compares its output and exit status with
# what the fixture holds: includes against the order in each form (from the root, beside the file, in
# angle brackets), files on no floor (a stray folder, a new subfolder, a new top folder), and a folder
# outside the check and a build tree that are not read.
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
