# The ctest fixture "fbserver": one private Firebird server for the whole test run of this build
# folder, in <build>/fbserver on a free loopback port (so two build folders may run their suites
# at the same time), started by the setup test and stopped by the cleanup test, which ctest runs
# also when tests fail.
#
# tavix_add_db_test(<name> SOURCES ... LIBS ...) adds a suite that needs it: the fixture, the
# environment that leads the client to the server (FIREBIRD: the client folder whose
# firebird.conf holds the port; TAVIX_FBSERVER: the server folder with SYSDBA.password) and the
# test helper FbTestServer, which creates databases through tools/fbserver/fbserver.
include_guard(GLOBAL)

# Cached so that tavix_add_db_test sees it when called from another test folder.
set(TAVIX_FBSERVER_DIR ${CMAKE_BINARY_DIR}/fbserver CACHE INTERNAL "the test run's server folder")
set(TAVIX_FBSERVER_TOOL ${PROJECT_SOURCE_DIR}/tools/fbserver/fbserver)

add_test(NAME fbserver_setup COMMAND ${TAVIX_FBSERVER_TOOL} setup ${TAVIX_FBSERVER_DIR})
add_test(NAME fbserver_cleanup COMMAND ${TAVIX_FBSERVER_TOOL} stop ${TAVIX_FBSERVER_DIR})
set_tests_properties(fbserver_setup PROPERTIES FIXTURES_SETUP fbserver TIMEOUT 60)
set_tests_properties(fbserver_cleanup PROPERTIES FIXTURES_CLEANUP fbserver TIMEOUT 60)

add_library(tavix_fbtestserver STATIC
    ${CMAKE_CURRENT_LIST_DIR}/fbtestserver.cpp ${CMAKE_CURRENT_LIST_DIR}/fbtestserver.h)
target_include_directories(tavix_fbtestserver PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tavix_fbtestserver PUBLIC tavix_db tavix_tcprelay Qt6::Core)
target_compile_definitions(tavix_fbtestserver PRIVATE
    TAVIX_FBSERVER_TOOL="${TAVIX_FBSERVER_TOOL}"
    TAVIX_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TAVIX_SCHEMA_DIR="${PROJECT_SOURCE_DIR}/tools/schema")

function(tavix_add_db_test name)
    tavix_add_test(${name} ${ARGN} FIXTURES fbserver)
    target_link_libraries(${name} PRIVATE tavix_fbtestserver)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
        "FIREBIRD=${TAVIX_FBSERVER_DIR}/client"
        "TAVIX_FBSERVER=${TAVIX_FBSERVER_DIR}")
endfunction()
