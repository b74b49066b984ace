# Writes the source that builds the debrief player's files into the tool (player_assets.h):
#   cmake -DOUTPUT=... -DSCREEN_TEXT=... -DSCREEN=... -DSCREEN_MIRROR=... -DPLAYER=... -DSTYLE=...
#         [-DGLYPHS_TOOL=... -DPYTHON=... -DFONT=...] -P embed_player.cmake
# With the font options, the font is cut down to the glyphs GLYPHS_TOOL prints, as scripts/web.sh
# cuts the browser build's; without them the font is left out.
function(embed variable file)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR size "${length} / 2")
  if(size EQUAL 0)
    set(bytes "0")
  else()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  endif()
  set(source "${source}namespace {\nconstexpr unsigned char ${variable}Bytes[] = {${bytes}};\n}\n")
  set(source "${source}const std::string_view ${variable}(reinterpret_cast<const char*>(${variable}Bytes), ${size});\n\n")
  set(source "${source}" PARENT_SCOPE)
endfunction()

get_filename_component(folder "${OUTPUT}" DIRECTORY)
set(font "${folder}/player_font.woff2")
file(WRITE "${font}" "")
if(GLYPHS_TOOL AND PYTHON AND FONT)
  execute_process(COMMAND "${GLYPHS_TOOL}" OUTPUT_FILE "${folder}/player_glyphs.txt"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GLYPHS_TOOL} failed")
  endif()
  execute_process(COMMAND "${PYTHON}" -m fontTools.subset "${FONT}"
                          "--unicodes-file=${folder}/player_glyphs.txt" --flavor=woff2
                          --layout-features= --no-hinting --desubroutinize --drop-tables+=FFTM
                          "--output-file=${font}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the font could not be cut down")
  endif()
endif()

set(source "// Written by tools/debrief/embed_player.cmake: the player's files as bytes.\n")
set(source "${source}#include \"tools/debrief/player_assets.h\"\n\n")
embed(kScreenTextScript "${SCREEN_TEXT}")
embed(kScreenScript "${SCREEN}")
embed(kScreenMirrorScript "${SCREEN_MIRROR}")
embed(kPlayerScript "${PLAYER}")
embed(kPlayerStyle "${STYLE}")
embed(kPlayerFont "${font}")
file(WRITE "${OUTPUT}.new" "${source}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
