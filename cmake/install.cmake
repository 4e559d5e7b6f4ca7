# What `cmake --install` puts where. Every path is relative to the prefix given
# at install time (--prefix, else CMAKE_INSTALL_PREFIX), under DESTDIR when set.
include(GNUInstallDirs)

# Where xscreensaver looks for hacks and for their settings files. With the
# prefix /usr these are Debian's own folders; a packager for another layout
# sets them (relative to the prefix, or absolute).
set(POCKMARK_XSCREENSAVER_HACKDIR "${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver" CACHE STRING
    "Where xscreensaver's hacks go (Debian: libexec/xscreensaver under /usr)")
set(POCKMARK_XSCREENSAVER_CONFIGDIR "${CMAKE_INSTALL_DATADIR}/xscreensaver/config" CACHE STRING
    "Where xscreensaver's hack settings files go (Debian: share/xscreensaver/config under /usr)")
# The one folder where xscreensaver's settings dialog reads settings pages:
# fixed when xscreensaver was built, whatever prefix Pockmark goes to.
set(POCKMARK_XSCREENSAVER_READS "/usr/share/xscreensaver/config" CACHE PATH
    "Where the installed xscreensaver reads hack settings files")

# The program, its help file where the help engine looks (bin/../share/pockmark),
# the configuration in the desktop's menu with its icon, what a software
# centre shows of it, the manual page.
install(TARGETS pockmark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/control.hlp DESTINATION ${CMAKE_INSTALL_DATADIR}/pockmark)
install(FILES resources/pockmark.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/pockmark.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME example.pockmark.pockmark.metainfo.xml)
install(FILES docs/pockmark.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The hack shares the program's page: a link, which man follows, not a .so.
install(CODE "
    set(mandir \"${CMAKE_INSTALL_MANDIR}\")
    if(NOT IS_ABSOLUTE \"\${mandir}\")
        set(mandir \"\${CMAKE_INSTALL_PREFIX}/\${mandir}\")
    endif()
    message(STATUS \"Installing: \$ENV{DESTDIR}\${mandir}/man6/pockmark-hack.6\")
    file(CREATE_LINK pockmark.6 \"\$ENV{DESTDIR}\${mandir}/man6/pockmark-hack.6\" SYMBOLIC)
")

# The icon as the desktop's theme wants it: a PNG of icon 100 at each of the
# theme's sizes, in a folder per size.
set(theme_icons)
foreach(size 16 22 24 32 48 64 128 256)
    set(icon ${generated}/icons/${size}x${size}/pockmark.png)
    add_custom_command(
        OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}x${size}
        COMMAND pockmark-icon --png ${size} ${icon}
        DEPENDS pockmark-icon
        COMMENT "Drawing the ${size} x ${size} icon for the desktop's icon theme")
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    list(APPEND theme_icons ${icon})
endforeach()
add_custom_target(pockmark-icon-png ALL DEPENDS ${theme_icons})

# The hack, under a name that only it has: the program path is written into it
# when it is installed, so that it runs the program of the same install
# whatever prefix that was given.
install(FILES resources/xscreensaver/pockmark-hack.xml DESTINATION ${POCKMARK_XSCREENSAVER_CONFIGDIR})
# Installed elsewhere, the settings page is not seen: say where it must go.
install(CODE "
    set(configdir \"${POCKMARK_XSCREENSAVER_CONFIGDIR}\")
    if(NOT IS_ABSOLUTE \"\${configdir}\")
        set(configdir \"\${CMAKE_INSTALL_PREFIX}/\${configdir}\")
    endif()
    if(NOT configdir STREQUAL \"${POCKMARK_XSCREENSAVER_READS}\")
        message(NOTICE \"Note: xscreensaver reads settings pages only from ${POCKMARK_XSCREENSAVER_READS}; \"
                       \"for xscreensaver-settings to show the controls of Pockmarks, copy \"
                       \"\${configdir}/pockmark-hack.xml there (as root).\")
    endif()
")
set(hack_template ${CMAKE_CURRENT_SOURCE_DIR}/resources/xscreensaver/pockmark-hack.sh.in)
# Written in a folder of its own for each destination, so that installs into
# two places at once do not meet.
install(CODE "
    set(bindir \"${CMAKE_INSTALL_BINDIR}\")
    if(NOT IS_ABSOLUTE \"\${bindir}\")
        set(bindir \"\${CMAKE_INSTALL_PREFIX}/\${bindir}\")
    endif()
    set(hackdir \"${POCKMARK_XSCREENSAVER_HACKDIR}\")
    if(NOT IS_ABSOLUTE \"\${hackdir}\")
        set(hackdir \"\${CMAKE_INSTALL_PREFIX}/\${hackdir}\")
    endif()
    set(POCKMARK_PROGRAM \"\${bindir}/pockmark\")
    string(MD5 destination \"\$ENV{DESTDIR}\${hackdir}\")
    set(hack \"${CMAKE_CURRENT_BINARY_DIR}/install-time/\${destination}/pockmark-hack\")
    configure_file(\"${hack_template}\" \"\${hack}\" @ONLY)
    file(INSTALL DESTINATION \"\${hackdir}\" TYPE PROGRAM FILES \"\${hack}\")
")

# The same hack for the tests, running the program of this build tree.
file(READ ${hack_template} hack)
string(REPLACE "@POCKMARK_PROGRAM@" "$<TARGET_FILE:pockmark>" hack "${hack}")
file(GENERATE OUTPUT ${generated}/pockmark-hack CONTENT "${hack}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
