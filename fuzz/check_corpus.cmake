# cmake -DWRITER=... -DCORPUS=... -DSCRATCH=... -P check_corpus.cmake
# Runs a seed writer into SCRATCH (its encoders read every value back, and it
# fails when one does not) and fails unless it wrote exactly the committed
# corpus: after a change of the input grammar, run the writer into the
# corpus folder and commit what it wrote.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${WRITER} ${SCRATCH} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${WRITER} failed (${result})")
endif()
file(GLOB written RELATIVE ${SCRATCH} ${SCRATCH}/*)
file(GLOB committed RELATIVE ${CORPUS} ${CORPUS}/*)
list(SORT written)
list(SORT committed)
if(NOT written STREQUAL committed)
    message(FATAL_ERROR "the seeds ${WRITER} writes are not the files in ${CORPUS}")
endif()
foreach(name IN LISTS written)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${CORPUS}/${name}
        RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${CORPUS}/${name} is not what ${WRITER} writes: run it into ${CORPUS}")
    endif()
endforeach()
