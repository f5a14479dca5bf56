# Client code for Wayland protocols, made with wayland-scanner from their XML:
#   glyphnab_wayland_protocols(TARGET DIR protocol…)
# adds DIR/protocol.xml's generated code to TARGET and its header folder to TARGET's include path.
function(glyphnab_wayland_protocols target xml_dir)
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}-protocols")
  foreach(protocol IN LISTS ARGN)
    set(xml "${xml_dir}/${protocol}.xml")
    add_custom_command(
      OUTPUT "${generated}/${protocol}-client.h" "${generated}/${protocol}.c"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${generated}"
      COMMAND ${WAYLAND_SCANNER} client-header "${xml}" "${generated}/${protocol}-client.h"
      COMMAND ${WAYLAND_SCANNER} private-code "${xml}" "${generated}/${protocol}.c"
      DEPENDS "${xml}")
    target_sources(${target} PRIVATE "${generated}/${protocol}.c" "${generated}/${protocol}-client.h")
  endforeach()
  target_include_directories(${target} PRIVATE "${generated}")
endfunction()
