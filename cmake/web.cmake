# The web page's build: glypho and glyphoplay compiled to WebAssembly on the web platform
# (src/platform/web/), with the page around them (web/). Configured by `make web` with
# emscripten's toolchain into a build folder of its own. Nothing is downloaded: no emscripten
# ports; the font comes from the console-data package and the sample puzzle file from the host
# build's glyphomake, both at build time, into the build folder only.
set(GLYPHO_FONT_FILE /usr/share/consolefonts/default8x16.psf.gz CACHE FILEPATH
  "The gzipped PSF console font packed into the page")
set(GLYPHO_HOST_GLYPHOMAKE "" CACHE FILEPATH "The host build's glyphomake, for the sample file")
if(NOT GLYPHO_HOST_GLYPHOMAKE)
  message(FATAL_ERROR "GLYPHO_HOST_GLYPHOMAKE must name the host build's glyphomake")
endif()

add_compile_options(-Wall -Wextra -Wpedantic)

function(glypho_library name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  glypho_library_of(${name} ${srcs})
endfunction()
function(glypho_library_of name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# The same layers as the host build (CMakeLists.txt), with the web platform behind `platform`.
glypho_library(platform_base platform/base)
include(cmake/cell_pixels.cmake)
glypho_library(platform_web platform/web)
target_link_libraries(platform_web PUBLIC platform_cell_pixels platform_base)
add_library(platform INTERFACE)
target_link_libraries(platform INTERFACE platform_web)
glypho_library(platform_files platform/files)
target_link_libraries(platform_files PUBLIC platform_base platform)
glypho_library(screen screen)
target_link_libraries(screen PUBLIC platform_files platform_base platform)
glypho_library(puzzle puzzle)
target_link_libraries(puzzle PUBLIC screen platform_files)
glypho_library(shell_parts shell_parts)
target_link_libraries(shell_parts PUBLIC screen)
glypho_library(player player)
target_link_libraries(player PUBLIC shell_parts puzzle screen)
glypho_library(editor editor)
target_link_libraries(editor PUBLIC player shell_parts puzzle screen platform_files platform)
glypho_library(info info)
target_link_libraries(info PUBLIC shell_parts screen platform)
glypho_library(deliverable_glypho shell/glypho)
target_link_libraries(deliverable_glypho PUBLIC editor player info shell_parts screen)
glypho_library(deliverable_glyphoplay shell/glyphoplay)
target_link_libraries(deliverable_glyphoplay PUBLIC player info shell_parts screen)
file(GLOB shell_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/shell/*.cpp)
list(FILTER shell_srcs EXCLUDE REGEX "/main_[a-z]+\\.cpp$")
foreach(program glypho glyphoplay)
  # The shell links its deliverable directly here: each program has a shell of its own.
  glypho_library_of(shell_${program} ${shell_srcs})
  target_compile_definitions(shell_${program} PRIVATE GLYPHO_VERSION="${PROJECT_VERSION}")
  target_link_libraries(shell_${program} PUBLIC deliverable_${program} info shell_parts screen
    platform)
endforeach()

# The page's data: the font uncompressed, the sample puzzle files made from play/quotes.txt.
set(web_data ${CMAKE_BINARY_DIR}/web-data)
add_custom_command(OUTPUT ${web_data}/default8x16.psf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_data}
  COMMAND gzip -dc ${GLYPHO_FONT_FILE} > ${web_data}/default8x16.psf
  DEPENDS ${GLYPHO_FONT_FILE} VERBATIM)
add_custom_command(OUTPUT ${web_data}/sample/SAMPLE.glp ${web_data}/sample/SAMPLE.gsr
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_data}/sample
  COMMAND ${GLYPHO_HOST_GLYPHOMAKE} --force --author Glypho -o ${web_data}/sample/SAMPLE
    ${CMAKE_SOURCE_DIR}/play/quotes.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/play/quotes.txt VERBATIM)
add_custom_target(web_data DEPENDS ${web_data}/default8x16.psf ${web_data}/sample/SAMPLE.glp)

# The page itself, copied beside the programs.
set(page_files index.html glypho-page.js glypho-page.css)
set(page_outputs)
foreach(file ${page_files})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file} VERBATIM)
  list(APPEND page_outputs ${CMAKE_BINARY_DIR}/${file})
endforeach()
add_custom_target(web_page ALL DEPENDS ${page_outputs})

# ASYNCIFY lets the program's blocking waits (all in the web platform: the input wait, the
# sleep, fsync of the browser's storage) return to the browser and resume. C++ exceptions stay
# off: the programs throw none, and emscripten's exceptions cannot be unwound through by
# ASYNCIFY.
set(web_link_options
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/glypho-module.js"
  "SHELL:--preload-file ${web_data}/default8x16.psf@/data/default8x16.psf"
  "SHELL:--preload-file ${web_data}/sample@/sample")
foreach(program glypho glyphoplay)
  add_executable(${program} ${CMAKE_SOURCE_DIR}/web/main_web.cpp)
  target_link_libraries(${program} PRIVATE shell_${program})
  target_link_options(${program} PRIVATE ${web_link_options})
  add_dependencies(${program} web_data)
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/web/glypho-module.js ${web_data}/default8x16.psf
    ${web_data}/sample/SAMPLE.glp)
endforeach()
