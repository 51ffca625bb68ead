# The Windows installation, built on a Windows machine against an official Qt 6 (MinGW or MSVC kit):
# velloran.exe with the Qt libraries and plugins that windeployqt lays beside it, velloran-cli.exe, and
# the shipped workspace content installed by the rules before this file. `cpack` in the build folder
# then writes Velloran-<version>-win64.exe, an NSIS installer with a Start-menu entry. See the README.

# a window program: no console opens beside it
set_target_properties(velloran PROPERTIES WIN32_EXECUTABLE ON)

# windeployqt comes with Qt, in the folder of its programs
find_program(VELLORAN_WINDEPLOYQT windeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
install(CODE "
    execute_process(COMMAND \"${VELLORAN_WINDEPLOYQT}\" --no-translations --no-system-d3d-compiler
                            --no-opengl-sw \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/velloran.exe\"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR \"windeployqt: \${status}\")
    endif()")
# MSVC's run-time libraries; windeployqt copies MinGW's
set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
include(InstallRequiredSystemLibraries)

# The installer. The programs land in <folder>\bin and the shipped content, the languages included,
# in <folder>\share\velloran, where an installed velloran.exe looks for it.
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Velloran)
set(CPACK_PACKAGE_VENDOR "Velloran developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for the QL8140 LoRaWAN gateway and Modbus slave converter")
set(CPACK_PACKAGE_FILE_NAME Velloran-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velloran)
# the Start-menu entry: bin\velloran.exe, named Velloran
set(CPACK_PACKAGE_EXECUTABLES velloran Velloran)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ${CMAKE_INSTALL_BINDIR})
set(CPACK_NSIS_DISPLAY_NAME Velloran)
set(CPACK_NSIS_PACKAGE_NAME Velloran)
set(CPACK_NSIS_INSTALLED_ICON_NAME ${CMAKE_INSTALL_BINDIR}/velloran.exe)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN velloran.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
include(CPack)
