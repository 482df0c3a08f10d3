# Installs the build BUILD into the scratch prefix PREFIX and checks that the
# CLAP module lands where hosts look for it: PREFIX/lib/clap/Tonnerell3.clap.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install answered ${result}")
endif()
set(module ${PREFIX}/lib/clap/Tonnerell3.clap)
if(NOT EXISTS ${module})
    message(FATAL_ERROR "the install put no CLAP module at ${module}")
endif()
file(REMOVE_RECURSE ${PREFIX})
