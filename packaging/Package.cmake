# The manual page, made from the program's own --help so that it lists the options the program
# takes, and the Debian package (scripts/package.sh) built by CPack.

find_program(HELP2MAN help2man REQUIRED)
set(PAVRELO_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/packaging/pavrelo.1)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/packaging)
set(man_page_include ${CMAKE_CURRENT_LIST_DIR}/pavrelo.h2m)
# help2man runs the program; a sanitizer build must not fail it over leaks at exit. The command's
# name is given, as --version says "Pavrelo".
add_custom_command(OUTPUT ${PAVRELO_MAN_PAGE} ${PAVRELO_MAN_PAGE}.gz
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
            ASAN_OPTIONS=detect_leaks=0
            ${HELP2MAN} --no-info --section=1 --include=${man_page_include}
            "--name=clock for timed talks, lessons and examinations"
            "--version-string=pavrelo ${PROJECT_VERSION}"
            --output=${PAVRELO_MAN_PAGE} $<TARGET_FILE:pavrelo>
    COMMAND gzip -9nkf ${PAVRELO_MAN_PAGE}
    DEPENDS pavrelo ${man_page_include}
    COMMENT "Writing the manual page from pavrelo --help"
    VERBATIM)
add_custom_target(pavrelo_man_page ALL DEPENDS ${PAVRELO_MAN_PAGE}.gz)
install(FILES ${PAVRELO_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

option(PAVRELO_DEBIAN_PACKAGE "Install the Debian package's own files and register its test" OFF)
if(NOT PAVRELO_DEBIAN_PACKAGE)
    return()
endif()

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(deb_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(deb_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/pavrelo)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.Debian.gz
    COMMAND gzip -9nkf ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.Debian
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.Debian
    VERBATIM)
add_custom_target(pavrelo_debian_changelog ALL
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${deb_doc_dir})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME pavrelo)

# Folders as Debian has them, whatever the umask of whoever builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pavrelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Pavrelo developers <maintainers@users.noreply.c-seed-dc567dab.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The audience display's Gothic, whose zero has no slash through it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipaexfont-gothic")
# The sound library is opened with the first sound only, and without it the clock is silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra0, sound-theme-freedesktop")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[clock for timed talks, lessons and examinations
Pavrelo shows when a period started and when it is due to end, the current
date and time, and a large display of the time elapsed or remaining. Minutes
before the end the display turns dark yellow, then red, and a warning rises
from the tray icon; after the end it counts the overtime.

It runs programmes of timed items, shows a full-screen display for the room
and keeps an examination's allowances and stops. Its interface is in
Japanese.]=])
include(CPack)

# The package's own build has no other tests; its install test is registered there alone.
if(NOT PAVRELO_BUILD_TESTS)
    enable_testing()
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/package ${CMAKE_CURRENT_BINARY_DIR}/tests/package)
endif()
