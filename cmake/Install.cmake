# Installing like a desktop program: the executable, the help guide, the desktop entry, the icon
# in the hicolor theme and the AppStream metadata; `cpack -G DEB` makes the Debian package.

include(GNUInstallDirs)

set(QUILLARDE_APP_ID fr.quillarde.Quillarde)
# The project has no public site of its own: the screenshots are installed beside the guide,
# and a distributor that publishes them sets this to where they are.
set(QUILLARDE_SCREENSHOT_URL "https://quillarde.example/captures" CACHE STRING
    "Web address under which the AppStream screenshots are published")

install(TARGETS Quillarde quillarde-gen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The program looks for its guide beside the executable, then in ../share/quillarde/, so a
# relocated tree finds it too. Whatever the help folder holds at install time goes.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillarde
        OPTIONAL)

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillarde
        RENAME copyright)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUILLARDE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${CMAKE_SOURCE_DIR}/packaging/${QUILLARDE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${QUILLARDE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QUILLARDE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The window tests take these pictures; they ship when the tests have run (make package does).
foreach(shot main-window main-window-value-list ListDialogAfterRun)
  install(FILES ${CMAKE_BINARY_DIR}/screenshots/${shot}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/quillarde/captures OPTIONAL)
endforeach()

# The icon: the drawing itself, and the pixel sizes rendered from it at build time.
set(icon_svg ${CMAKE_SOURCE_DIR}/resources/icons/quillarde.svg)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUILLARDE_APP_ID}.svg)
qt_add_executable(RenderIcon ${CMAKE_SOURCE_DIR}/packaging/RenderIcon.cpp)
target_link_libraries(RenderIcon PRIVATE Qt6::Gui Qt6::Svg)
set(icon_pngs "")
foreach(size 48 256)
  set(png ${CMAKE_BINARY_DIR}/packaging/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
                     # A sanitizer build would count Qt's start-up allocations as leaks.
                     COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                             $<TARGET_FILE:RenderIcon> ${icon_svg} ${size} ${png}
                     DEPENDS RenderIcon ${icon_svg}
                     COMMENT "Rendering the ${size} pixel icon")
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUILLARDE_APP_ID}.png)
  list(APPEND icon_pngs ${png})
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillarde)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quillarde)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Écrit des scripts répétitifs à partir d'un script de base")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillarde recopie un script de base une fois par valeur, en remplaçant la valeur à remplacer
par chaque valeur : les noms des sous-dossiers d'un dossier parent ou les lignes d'une liste
de valeurs. Le script final s'enregistre en batch, en texte, en Workspace.")
set(CPACK_PACKAGE_CONTACT "Quillarde <equipe@quillarde.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quillarde <equipe@quillarde.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's French texts for its own dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# The icons are SVG, drawn by the Qt SVG plugins, which the linker does not see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
