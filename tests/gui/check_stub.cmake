# The shipped stub stays small and self-contained: at most 64 KiB, and it
# imports nothing but system libraries (no libstdc++ or libgcc DLL that a
# user's machine would lack). Only known DLLs, which Windows always takes
# from its own folder, may be imported: any other name would be looked for
# beside the program first, where a planted copy may wait (comctl32 is
# loaded at run time, version 6 from the side-by-side store through the
# manifest, or the system folder's copy). comdlg32 and shell32
# are known DLLs but left out: loaded at start-up they pull in libraries of
# their own by the default search (under Wine comdlg32 took compstui.dll from
# the program's folder), so the stub loads them late, after narrowing it.
#   cmake -DSTUB=mrvstub.exe -DOBJDUMP=objdump -P check_stub.cmake
file(SIZE ${STUB} size)
message(STATUS "${STUB}: ${size} bytes")
if(size GREATER 65536)
    message(FATAL_ERROR "the stub is ${size} bytes, more than 64 KiB")
endif()
execute_process(COMMAND ${OBJDUMP} -p ${STUB} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${STUB}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
    message(FATAL_ERROR "no imports found in ${STUB}")
endif()
set(allowed kernel32.dll user32.dll gdi32.dll advapi32.dll msvcrt.dll)
foreach(entry ${imports})
    string(REPLACE "DLL Name: " "" dll "${entry}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    list(FIND allowed ${dll} found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the stub imports ${dll}, which is not a known DLL (load it at run time from the system folder)")
    endif()
    message(STATUS "imports ${dll}")
endforeach()
