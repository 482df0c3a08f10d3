# Writes <build>/artefacts.tsv: one line per deliverable of this build, its
# kind and the built file ("vst2", "vst3" and "lv2" name the module inside
# its bundle). scripts/lib.sh reads it, so that the scripts find the built
# files by kind and not by folder names. A new format adds one line here.
set(artefact_lines "vst2\t$<TARGET_FILE:tonnerell3_vst2>\nvst3\t$<TARGET_FILE:tonnerell3_vst3>\n")
if(TARGET tonnerell3_lv2)
    string(APPEND artefact_lines "lv2\t$<TARGET_FILE:tonnerell3_lv2>\n")
endif()
if(TARGET tonnerell3_clap)
    string(APPEND artefact_lines "clap\t$<TARGET_FILE:tonnerell3_clap>\n")
endif()
if(TARGET tonnerell3-render)
    string(APPEND artefact_lines "render\t$<TARGET_FILE:tonnerell3-render>\n")
endif()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/artefacts.tsv CONTENT "${artefact_lines}")
