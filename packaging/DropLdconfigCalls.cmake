# Run by CPack after the packages are built (CPACK_POST_BUILD_SCRIPTS). CPack gives a package
# with a shared library postinst and postrm scripts that call ldconfig; Debian runs ldconfig
# through the package's trigger instead (debian/libquadrelle1/triggers), and lintian warns
# about the calls. The library's package is rebuilt without the two scripts.
find_program(QD_DPKG_DEB dpkg-deb REQUIRED)
foreach(deb ${CPACK_PACKAGE_FILES})
  get_filename_component(name ${deb} NAME)
  if(NOT name MATCHES "^libquadrelle[0-9]+_")
    continue()
  endif()
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${QD_DPKG_DEB} -R ${deb} ${tree} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -R ${deb} failed")
  endif()
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  if(NOT EXISTS ${tree}/DEBIAN/triggers)
    message(FATAL_ERROR "${name} has no ldconfig trigger")
  endif()
  execute_process(COMMAND ${QD_DPKG_DEB} --root-owner-group -Zxz -b ${tree} ${deb}
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  file(REMOVE_RECURSE ${tree})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -b ${deb} failed")
  endif()
endforeach()
