# Installs the build BUILD into the scratch prefix PREFIX and checks that the
# VST3 bundle lands where hosts look for it:
# PREFIX/lib/vst3/Tonnerell3.vst3/Contents/ARCH-linux/Tonnerell3.so.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install answered ${result}")
endif()
set(module ${PREFIX}/lib/vst3/Tonnerell3.vst3/Contents/${ARCH}-linux/Tonnerell3.so)
if(NOT EXISTS ${module})
    message(FATAL_ERROR "the install put no VST3 module at ${module}")
endif()
file(REMOVE_RECURSE ${PREFIX})
