# Runs `setup --script FILE --plain --function Main --dump` on a small plain
# script and checks the variables it prints and the host commands it lists.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(ASCII 13 10 nl)
string(ASCII 26 26 26 26 26 tail)
set(lines "#function(Main)" "SetInt(Int_00,5)" "Calc(Int_00,*=,3)" "StrAddNum(Int_RET,Str_00,Int_00)"
          "sHostCommand(a,\"b c\")" "ShowMessage(\"done\")" "return()")
string(JOIN "${nl}" text ${lines})
file(WRITE ${WORK}/plain.sqs "${text}${nl}${tail}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TAVRO_ROOT=${WORK}/root ${SETUP} --script ${WORK}/plain.sqs --plain
                        --function Main --dump
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "setup failed (${code}): ${err}")
endif()
foreach(expected "Int_00=15" "Str_00=15" "host: sHostCommand(a,\"b c\")" "message: done")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing '${expected}' in:\n${out}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env TAVRO_ROOT=${WORK}/root ${SETUP} --script ${WORK}/plain.sqs --plain
                        --function Missing
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "a missing function gave ${code}, not 1")
endif()
