# Fails when a lane path's object (LanePaths.h) does not hold the instructions its path is built
# for. The bit-for-bit tests cannot see it: narrower code computes the same values, only slower,
# as the AVX-512 object once did when a compiler flag turned AVX-512 off again. So the AVX-512
# object must use the 512-bit registers and the AVX2 object the 256-bit ones. And no lane object
# may hold a fused multiply-add, which rounds once where the tests expect the plain voice's two
# roundings: only -ffp-contract=off keeps them out of the AVX-512 object, whose instruction set
# includes them.
# Usage: cmake -DOBJDUMP=<objdump> -DOBJECTS=<objects separated by |> -P CheckLaneInstructions.cmake
string(REPLACE "|" ";" objects "${OBJECTS}")
set(checked 0)
foreach(object IN LISTS objects)
    if(NOT object MATCHES "VoiceRenderer(Sse2|Avx2|Avx512)\\.cpp\\.(o|obj)$")
        continue()
    endif()
    set(path "${CMAKE_MATCH_1}")
    string(TOUPPER "${path}" path)
    string(REPLACE "AVX512" "AVX-512" path "${path}")
    execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn "${object}"
        OUTPUT_VARIABLE code RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${OBJDUMP} could not disassemble ${object}")
    endif()
    get_filename_component(name "${object}" NAME)

    set(register "")
    if(path STREQUAL "AVX-512")
        set(register zmm)
    elseif(path STREQUAL "AVX2")
        set(register ymm)
    endif()
    if(register AND NOT code MATCHES "${register}[0-9]")
        message(SEND_ERROR "${name} uses no ${register} register: the ${path} lane path was compiled "
            "without its instruction set (${object})")
    endif()

    # The mnemonic follows the tab after the address.
    if(code MATCHES "\t(vf(n?m(add|sub)|maddsub|msubadd)[a-z0-9]*)")
        message(SEND_ERROR "${name} holds a fused multiply-add (${CMAKE_MATCH_1}), which rounds unlike "
            "the plain voice: the ${path} lane path was compiled with FMA contraction (${object})")
    endif()
    math(EXPR checked "${checked} + 1")
endforeach()
if(NOT checked EQUAL 3)
    message(FATAL_ERROR "expected the SSE2, AVX2 and AVX-512 objects among: ${OBJECTS}")
endif()
