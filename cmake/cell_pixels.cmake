# platform_cell_pixels: the screen font's parser, the palettes and the VGA renderer into plain
# pixels. Shared by the SDL window platform and the web page; it needs no SDL and no zlib.
set(cell_pixels_srcs
  ${CMAKE_SOURCE_DIR}/src/platform/window/cell_pixels.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/window/psf_font.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/window/window_palette.cpp)
glypho_library_of(platform_cell_pixels ${cell_pixels_srcs})
target_link_libraries(platform_cell_pixels PUBLIC platform_base)
