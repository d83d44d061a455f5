# A check that the project's libraries form a directed acyclic graph: every library declares the
# libraries it links, and configuring fails, naming the cycle, when one comes back. The two
# link-time seams count as edges to every library that can stand behind them: `platform` to each
# platform a program chose, `deliverable` to each deliverable.

# The libraries `target` links directly, the seams expanded.
function(glypho_linked_libraries target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  set(result)
  foreach(item IN LISTS links)
    if(item STREQUAL "$<TARGET_PROPERTY:GLYPHO_PLATFORM>")
      get_property(chosen GLOBAL PROPERTY GLYPHO_CHOSEN_PLATFORMS)
      list(APPEND result ${chosen})
    elseif(item STREQUAL "$<TARGET_PROPERTY:GLYPHO_DELIVERABLE>")
      get_property(chosen GLOBAL PROPERTY GLYPHO_CHOSEN_DELIVERABLES)
      list(APPEND result ${chosen})
    elseif(TARGET ${item})
      list(APPEND result ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Depth-first search from `target`; `path` is the chain of libraries being visited.
function(glypho_visit_library target path)
  if(target IN_LIST path)
    list(APPEND path ${target})
    list(JOIN path " -> " cycle)
    message(FATAL_ERROR "The libraries link one another in a cycle: ${cycle}")
  endif()
  get_property(done GLOBAL PROPERTY GLYPHO_GRAPH_DONE)
  if(target IN_LIST done)
    return()
  endif()
  list(APPEND path ${target})
  glypho_linked_libraries(${target} links)
  foreach(next IN LISTS links)
    glypho_visit_library(${next} "${path}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY GLYPHO_GRAPH_DONE ${target})
endfunction()

function(glypho_check_library_graph)
  foreach(target IN LISTS ARGN)
    glypho_visit_library(${target} "")
  endforeach()
endfunction()

# One line per library: what it links, for people reading the layering (`cmake -P` cannot see
# targets, so this runs at configure time when GLYPHO_PRINT_GRAPH is on).
function(glypho_print_library_graph)
  foreach(target IN LISTS ARGN)
    glypho_linked_libraries(${target} links)
    list(JOIN links " " text)
    message(STATUS "${target}: ${text}")
  endforeach()
endfunction()
