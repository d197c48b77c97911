# What the program folder holds of Rosterpad's own, the one list of it: the two executables, the
# templates in Data/, the settings and pictures beside them. Linux installs it into
# PREFIX/lib/rosterpad (tools/package/CMakeLists.txt, for tools/install.sh and the Debian package),
# Windows into the root of its program folder (tools/windows/CMakeLists.txt, for the zip and the
# installer, which add the DLLs and Qt plugins the executables load).
function(rosterpad_install_program_folder destination)
  install(TARGETS rosterpad rosterpad-cli RUNTIME DESTINATION ${destination})
  install(FILES ${ROSTERPAD_TEMPLATES} DESTINATION ${destination}/Data)
  install(FILES ${ROSTERPAD_DATA_SETTINGS} DESTINATION ${destination}/Data)
  foreach(f Zolv.ini DevLocal.ini NonPhoto.Jpg Splash.png)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/${f} DESTINATION ${destination})
  endforeach()
endfunction()

# The guide with its screenshots, into `destination`.
function(rosterpad_install_guide destination)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/guide.zh-CN.md DESTINATION ${destination})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/screenshots DESTINATION ${destination})
endfunction()
