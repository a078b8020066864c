# `cpack -G DEB` in the build folder makes a Debian package of what `cmake --install` installs,
# under /usr. Its Depends come from dpkg-shlibdeps. The designer and the score service join the
# package with their man pages (and the service with its systemd unit) once they are built here.
include(GNUInstallDirs)

# Man pages and the package's changelog go in compressed, as Debian wants them (gzip -n: the
# same bytes on every build).
find_program(PLK_GZIP gzip REQUIRED)
set(plk_package_dir ${PROJECT_BINARY_DIR}/package)
set(plk_package_files)
function(plk_gzipped source target)
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${plk_package_dir}
    COMMAND ${PLK_GZIP} -9 -n -c ${source} > ${target}
    DEPENDS ${source}
    VERBATIM)
  set(plk_package_files ${plk_package_files} ${target} PARENT_SCOPE)
endfunction()

set(plk_man_pages plinkora.6)
if(TARGET plinkora-designer)
  list(APPEND plk_man_pages plinkora-designer.1)
endif()
if(TARGET plinkora-scores)
  list(APPEND plk_man_pages plinkora-scores.8)
endif()
foreach(page ${plk_man_pages})
  plk_gzipped(${PROJECT_SOURCE_DIR}/resources/man/${page} ${plk_package_dir}/${page}.gz)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
  install(FILES ${plk_package_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
plk_gzipped(${PROJECT_SOURCE_DIR}/resources/package/changelog ${plk_package_dir}/changelog.gz)
add_custom_target(plk_package_files ALL DEPENDS ${plk_package_files})
install(FILES ${plk_package_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/resources/package/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/plinkora)
if(TARGET plinkora-scores)
  # The service's systemd unit goes where this system's systemd keeps the units of packages
  # (Debian 12: /lib/systemd/system) when installed under /usr, as the package is; under any other
  # prefix (/usr/local, a home folder) into <prefix>/lib/systemd/system, never outside the prefix.
  # Its ExecStart names the program where this installation puts it.
  find_package(PkgConfig QUIET)
  set(plk_unit_dir "")
  if(PkgConfig_FOUND)
    pkg_get_variable(plk_unit_dir systemd systemdsystemunitdir)
  endif()
  if(NOT plk_unit_dir)
    set(plk_unit_dir /lib/systemd/system)
  endif()
  set(PLK_SYSTEMD_UNIT_DIR ${plk_unit_dir} CACHE PATH "Where a package under /usr puts the service's systemd unit")
  set(plk_unit_source ${PROJECT_SOURCE_DIR}/resources/server/plinkora-scores.service)
  install(CODE "
    file(READ \"${plk_unit_source}\" plk_unit)
    string(REGEX REPLACE \"\nExecStart=[^ \n]*\" \"\nExecStart=\${CMAKE_INSTALL_PREFIX}/bin/plinkora-scores\" plk_unit \"\${plk_unit}\")
    file(WRITE \"${plk_package_dir}/unit/plinkora-scores.service\" \"\${plk_unit}\")
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      set(plk_unit_dir \"${PLK_SYSTEMD_UNIT_DIR}\")
    else()
      set(plk_unit_dir \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/system\")
    endif()
    file(INSTALL DESTINATION \"\${plk_unit_dir}\" TYPE FILE
         PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
         FILES \"${plk_package_dir}/unit/plinkora-scores.service\")
  ")
endif()

set(CPACK_PACKAGE_NAME plinkora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Plinkora developers")
set(CPACK_PACKAGE_CONTACT "The Plinkora developers <plinkora@plinkora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-clearing puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Click a group of two or more touching tiles of the same colour and it
vanishes; the tiles above fall and empty columns close to the left. Action
tiles blow up rows, columns and their neighbours, push tiles aside or pay a
bonus. Moves can be taken back, every game type keeps a list of its ten best
games, and results can be published to a web score service.
.
The game speaks English, German, French, Dutch, Spanish, Italian and Polish.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Staged through DESTDIR: the systemd unit's folder lies outside the prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The games section is for packages whose programs lie in /usr/games.
if(PLK_PROGRAM_INSTALL_DIR STREQUAL "games")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
else()
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
endif()
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.plinkora.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game's text faces: its fixed-size windows are drawn for Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Qt's own texts (standard buttons and dialogs) in the designer's languages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# Directories of the package as Debian expects them, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
