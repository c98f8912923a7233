# Fails when an object compiled for a wider instruction set (the lane paths of LanePaths.h) defines
# a symbol that other objects may define as well: a weak or unique one (an inline function or a
# template instance) whose name does not involve the path's own namespace. The linker keeps one
# copy of such a symbol for all of them, and if it keeps this one, processors without the
# instruction set run it.
# Usage: cmake -DNM=<nm> -DOBJECTS=<objects separated by |> -P CheckLaneSymbols.cmake
string(REPLACE "|" ";" objects "${OBJECTS}")
set(checked 0)
foreach(object IN LISTS objects)
    if(NOT object MATCHES "VoiceRenderer(Avx2|Avx512)\\.cpp\\.(o|obj)$")
        continue()
    endif()
    string(TOLOWER "${CMAKE_MATCH_1}" path)
    execute_process(COMMAND "${NM}" -C --defined-only "${object}" OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${NM} could not read ${object}")
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[0-9a-fA-F]* [WVu] (.*)$")
            set(symbol "${CMAKE_MATCH_1}")
            # A type's description holds no instructions, whichever copy the linker keeps
            # (UndefinedBehaviorSanitizer adds one for each function type called through a pointer).
            if(symbol MATCHES "^typeinfo (name )?for ")
                continue()
            endif()
            string(FIND "${symbol}" "corvane::${path}::" own)
            if(own EQUAL -1)
                message(SEND_ERROR "${object}: ${symbol} may be shared with other objects")
            endif()
        endif()
    endforeach()
    math(EXPR checked "${checked} + 1")
endforeach()
if(NOT checked EQUAL 2)
    message(FATAL_ERROR "expected the AVX2 and AVX-512 objects among: ${OBJECTS}")
endif()
