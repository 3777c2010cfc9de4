# Builds and runs the consumer against the build tree, then against an install prefix of the
# library's components; imports the installed Python module when it was built (PYTHON set).
# Run with cmake -P; SOURCE_DIR, BUILD_TREE, WORK_DIR, DATA_DIR, GENERATOR, PYTHON,
# PYTHON_DIR.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " shown "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${shown}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})

# Against the build tree.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/from-build -G ${GENERATOR}
    -DQuadrelle_DIR=${BUILD_TREE})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/from-build)
run(${WORK_DIR}/from-build/consumer ${DATA_DIR})

# Against an install prefix.
set(prefix ${WORK_DIR}/prefix)
# The run-time library and what building against it needs (Debian's libquadrelle1 and
# libquadrelle-dev).
run(${CMAKE_COMMAND} --install ${BUILD_TREE} --prefix ${prefix} --component library)
run(${CMAKE_COMMAND} --install ${BUILD_TREE} --prefix ${prefix} --component dev)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/from-prefix -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/from-prefix)
run(${WORK_DIR}/from-prefix/consumer ${DATA_DIR})

if(PYTHON)
  run(${CMAKE_COMMAND} --install ${BUILD_TREE} --prefix ${prefix} --component python)
  run(${CMAKE_COMMAND} -E env PYTHONPATH=${prefix}/${PYTHON_DIR} QUADRELLE_DATA_DIR=${DATA_DIR}
      ${PYTHON} -B ${SOURCE_DIR}/check_installed.py ${prefix})
endif()
