# Installing like a desktop program: the executable, the help guide, the desktop entry, the icon
# in the hicolor theme and the AppStream metadata; `cpack -G DEB` makes the Debian package.

include(GNUInstallDirs)

set(QUILLARDE_APP_ID fr.quillarde.Quillarde)
set(QUILLARDE_RELEASE_DATE 2026-12-24)

install(TARGETS Quillarde quillarde-gen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The program looks for its guide beside the executable, then in ../share/quillarde/, so a
# relocated tree finds it too. Whatever the help folder holds at install time goes.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillarde
        OPTIONAL)

# Debian's machine-readable copyright, pointing to the common licence, and the changelog.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quillarde)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${doc_dir})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillarde)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUILLARDE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${CMAKE_SOURCE_DIR}/packaging/${QUILLARDE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${QUILLARDE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QUILLARDE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# quillarde-gen's manual page and bash completion, made from its option table; the window's
# manual page beside it. Manual pages go compressed, as Debian wants them.
add_executable(GenDocs ${CMAKE_SOURCE_DIR}/packaging/GenDocs.cpp)
target_link_libraries(GenDocs PRIVATE quillarde_core)
set_target_properties(GenDocs PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
set(docs_dir ${CMAKE_BINARY_DIR}/packaging)
set(gen_manual ${docs_dir}/quillarde-gen.1)
set(gen_completion ${docs_dir}/quillarde-gen.bash)
configure_file(${CMAKE_SOURCE_DIR}/packaging/Quillarde.1 ${docs_dir}/Quillarde.1 @ONLY)
add_custom_command(OUTPUT ${gen_manual}
                   COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                           $<TARGET_FILE:GenDocs> man ${gen_manual} ${PROJECT_VERSION}
                           ${QUILLARDE_RELEASE_DATE}
                   DEPENDS GenDocs COMMENT "Writing the manual page of quillarde-gen" VERBATIM)
add_custom_command(OUTPUT ${gen_completion}
                   COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                           $<TARGET_FILE:GenDocs> completion ${gen_completion}
                   DEPENDS GenDocs COMMENT "Writing the bash completion of quillarde-gen" VERBATIM)
set(compressed "")
foreach(page ${gen_manual} ${docs_dir}/Quillarde.1 ${CMAKE_SOURCE_DIR}/packaging/changelog)
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${docs_dir}/${name}.gz
                     COMMAND sh -c "gzip -9n <\"$0\" >\"$1\"" ${page} ${docs_dir}/${name}.gz
                     DEPENDS ${page} VERBATIM)
  list(APPEND compressed ${docs_dir}/${name}.gz)
endforeach()
install(FILES ${gen_manual}.gz ${docs_dir}/Quillarde.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
add_custom_target(gen_docs ALL DEPENDS ${compressed} ${gen_completion})
install(FILES ${gen_completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME quillarde-gen)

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
    "Quillarde recopie un script de base une fois par valeur, en remplaçant la
valeur à remplacer par chaque valeur : les noms des sous-dossiers d'un
dossier parent ou les lignes d'une liste de valeurs. Le script final
s'enregistre en batch, en texte ou en Workspace. La commande quillarde-gen
fait la même génération sans fenêtre.")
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
# Stripped by our own script, which also drops the sections nothing reads at run time.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/StripStaged.cmake)
include(CPack)
