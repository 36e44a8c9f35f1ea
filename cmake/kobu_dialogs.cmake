# kobu_embed_dialogs(<glob dir> <output .cpp> <function name>): the dialog templates *.dlg of a
# folder, in name order, built into a function returning their texts.
function(kobu_embed_dialogs dir out fn)
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.dlg)
  list(SORT files)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
  set(src "// Generated from the dialog templates of ${dir}.\n#include <vector>\n\nconst std::vector<const char*>& ${fn}() {\n  static const std::vector<const char*> texts = {\n")
  foreach(f IN LISTS files)
    file(READ ${f} body)
    string(APPEND src "R\"kobu_dlg(${body})kobu_dlg\",\n")
  endforeach()
  string(APPEND src "  };\n  return texts;\n}\n")
  file(CONFIGURE OUTPUT ${out} CONTENT "${src}" @ONLY)
endfunction()
