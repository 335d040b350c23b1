# The public root certificates the application trusts on top of the system's own,
# taken at build time from Debian's ca-certificates and embedded as PEM resources
# under :/trusted-roots/ (read by core/net/trusted_roots.cpp).
set(TV_TRUSTED_ROOTS_DIR /usr/share/ca-certificates/mozilla)
set(TV_TRUSTED_ROOTS
  ISRG_Root_X1
  ISRG_Root_X2
  DigiCert_Global_Root_CA
  DigiCert_Global_Root_G2
  GlobalSign_Root_CA
  GTS_Root_R1
  GTS_Root_R4
  Amazon_Root_CA_1
  USERTrust_RSA_Certification_Authority
  Starfield_Root_Certificate_Authority_-_G2
  Go_Daddy_Root_Certificate_Authority_-_G2)

function(tv_add_trusted_roots target)
  set(files)
  foreach(name IN LISTS TV_TRUSTED_ROOTS)
    set(f ${TV_TRUSTED_ROOTS_DIR}/${name}.crt)
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "Root certificate ${f} is missing: install the Debian package ca-certificates (tools/setup)")
    endif()
    file(READ ${f} pem LIMIT 64)
    if(NOT pem MATCHES "-----BEGIN CERTIFICATE-----")
      message(FATAL_ERROR "Root certificate ${f} is not a PEM certificate")
    endif()
    set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${name}.pem)
    list(APPEND files ${f})
  endforeach()
  qt_add_resources(${target} tv_trusted_roots PREFIX /trusted-roots FILES ${files})
endfunction()
