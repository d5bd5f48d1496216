# Reads the resources of the Windows program EXE back with WINDRES and checks
# its manifest and version information against the project's VERSION.
execute_process(COMMAND ${WINDRES} -i ${EXE} -J coff -O rc
    OUTPUT_VARIABLE rc ERROR_VARIABLE err RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${WINDRES} could not read ${EXE}: ${err}")
endif()

string(REPLACE "." ", " numbers "${VERSION}")
# windres writes text outside ASCII as \x escapes: «Собери молекулу».
set(product [[L"\x0421\x043e\x0431\x0435\x0440\x0438 \x043c\x043e\x043b\x0435\x043a\x0443\x043b\x0443"]])
set(expected
    "1 24 /* RT_MANIFEST */"
    "<dpiAwareness xmlns=\"\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"\">PerMonitorV2</dpiAwareness>"
    "name=\"\"Microsoft.Windows.Common-Controls\"\" version=\"\"6.0.0.0\"\""
    "<supportedOS Id=\"\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"\"/>"
    "<requestedExecutionLevel level=\"\"asInvoker\"\""
    "1 VERSIONINFO"
    "FILEVERSION ${numbers}, 0"
    "PRODUCTVERSION ${numbers}, 0"
    "VALUE \"FileVersion\", \"${VERSION}\""
    "VALUE \"ProductVersion\", \"${VERSION}\""
    "VALUE \"ProductName\", ${product}"
    "VALUE \"FileDescription\", L\""
    "VALUE \"LegalCopyright\", L\"\\251 "
    "VALUE \"Translation\", 0x419, 1200")
set(missing "")
foreach(text IN LISTS expected)
    string(FIND "${rc}" "${text}" at)
    if(at EQUAL -1)
        string(APPEND missing "\n  ${text}")
    endif()
endforeach()
# Only one manifest: MinGW's default one gives way to ours.
string(REGEX MATCHALL "RT_MANIFEST" manifests "${rc}")
list(LENGTH manifests count)
if(NOT count EQUAL 1)
    string(APPEND missing "\n  exactly one manifest (found ${count})")
endif()
if(missing)
    message(FATAL_ERROR "${EXE} lacks:${missing}")
endif()
message(STATUS "${EXE}: manifest and version ${VERSION} found")
