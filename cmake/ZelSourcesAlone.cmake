# cmake -DSOURCE=... -DBINARY=... -DGENERATOR=... -DCOMPILER=... -P ZelSourcesAlone.cmake
# Configures the suite without precompiled headers in BINARY and compiles every product and
# fuzz source once, each on its own (no unity batches: neither the libraries' nor the fuzz
# replays'), unoptimised and without debug information (the test
# "sources_without_precompiled_headers", cmake/ZelLinkCheck.cmake). A file that does not include
# what it uses fails here with the compiler's message.
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
        -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O0
        -DZEL_PRECOMPILED_HEADERS=OFF -DZEL_UNITY_LIBRARIES=OFF -DZEL_UNITY_TESTS=OFF
        -DZEL_BUILD_TESTS=ON
        -DZEL_SANITIZE=
    RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "the configure without precompiled headers failed")
endif()
# Ninja goes on past a failure, so that one run names every file that fails.
set(keepGoing "")
if(GENERATOR MATCHES "Ninja")
    set(keepGoing -- -k 0)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target zel_product_objects ${keepGoing}
    RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "a product or fuzz source does not compile without precompiled headers")
endif()
