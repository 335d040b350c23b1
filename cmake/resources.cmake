# Fonts, texts and certificates are compiled into the floor that reads them.
set(TV_FONT_MODULES ${CMAKE_SOURCE_DIR}/assets/fonts/node_modules)
set(TV_NOTO_DIR /usr/share/fonts/truetype/noto)

# The interface texts (:/i18n/<language>.json), read by the translation lookup's loader.
function(tv_add_core_resources target)
  file(GLOB i18n_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/i18n/*.json)
  qt_add_resources(${target} tv_i18n PREFIX /i18n BASE ${CMAKE_SOURCE_DIR}/assets/i18n FILES ${i18n_files})
endfunction()

# The interface fonts (:/fonts/): IBM Plex Sans, IBM Plex Sans Arabic and the Phosphor icons.
function(tv_add_ui_resources target)
  set(plex ${TV_FONT_MODULES}/@ibm/plex-sans/fonts/complete/woff2)
  set(plex_ar ${TV_FONT_MODULES}/@ibm/plex-sans-arabic/fonts/complete/woff2)
  set(phosphor ${TV_FONT_MODULES}/@phosphor-icons/web/src)
  set(font_files
    ${plex}/IBMPlexSans-Regular.woff2 ${plex}/IBMPlexSans-Medium.woff2
    ${plex}/IBMPlexSans-SemiBold.woff2 ${plex}/IBMPlexSans-Bold.woff2
    ${plex_ar}/IBMPlexSansArabic-Regular.woff2 ${plex_ar}/IBMPlexSansArabic-Medium.woff2
    ${plex_ar}/IBMPlexSansArabic-SemiBold.woff2 ${plex_ar}/IBMPlexSansArabic-Bold.woff2
    ${phosphor}/regular/Phosphor.ttf ${phosphor}/bold/Phosphor-Bold.ttf)
  foreach(f IN LISTS font_files)
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "Font ${f} is missing: run tools/setup")
    endif()
    get_filename_component(name ${f} NAME)
    set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${name})
  endforeach()
  qt_add_resources(${target} tv_fonts PREFIX /fonts FILES ${font_files})
endfunction()

# PDF fonts (:/pdf-fonts/): Noto Sans and Noto Sans Arabic under fixed names.
function(tv_add_pdf_fonts target)
  set(pdf_map
    "NotoSans-Regular.ttf=TolPdf-Regular.ttf" "NotoSans-Bold.ttf=TolPdf-Bold.ttf"
    "NotoSansArabic-Regular.ttf=TolPdfArabic-Regular.ttf" "NotoSansArabic-Bold.ttf=TolPdfArabic-Bold.ttf")
  set(pdf_files)
  foreach(pair IN LISTS pdf_map)
    string(REPLACE "=" ";" parts ${pair})
    list(GET parts 0 src)
    list(GET parts 1 alias)
    set_source_files_properties(${TV_NOTO_DIR}/${src} PROPERTIES QT_RESOURCE_ALIAS ${alias})
    list(APPEND pdf_files ${TV_NOTO_DIR}/${src})
  endforeach()
  qt_add_resources(${target} tv_pdf_fonts PREFIX /pdf-fonts FILES ${pdf_files})
endfunction()
