# The test server for cloud_tests and app_tests: started before and stopped after it (ctest
# fixtures, so `ctest -R cloud` starts it too; labelled "fixture", they write
# no test report). Each build folder has its own
# server, database template and certificates under cloudserver/.
set(cloud_work ${CMAKE_BINARY_DIR}/cloudserver)
set(cloud_state ${cloud_work}/state.txt)
set(cloud_trust "")
if(TABULO_WIN)
  set(cloud_trust $<TARGET_FILE:cloudtrust>)
  add_dependencies(cloud_tests cloudtrust)
  set(cloud_state_env Z:${cloud_state})
else()
  set(cloud_state_env ${cloud_state})
endif()
add_test(NAME cloud_server_start
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cloud/server/start.sh ${cloud_work} ${cloud_trust})
set_tests_properties(cloud_server_start PROPERTIES FIXTURES_SETUP cloudserver LABELS fixture TIMEOUT 180)
add_test(NAME cloud_server_stop COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cloud/server/stop.sh ${cloud_work})
set_tests_properties(cloud_server_stop PROPERTIES FIXTURES_CLEANUP cloudserver LABELS fixture TIMEOUT 60)
set_tests_properties(cloud_tests PROPERTIES FIXTURES_REQUIRED cloudserver)
set_property(TEST cloud_tests APPEND PROPERTY ENVIRONMENT "TABULO_CLOUD_STATE=${cloud_state_env}")
# The application's online-store errors are checked against it too.
if(TARGET app_tests)
  set_tests_properties(app_tests PROPERTIES FIXTURES_REQUIRED cloudserver)
  set_property(TEST app_tests APPEND PROPERTY ENVIRONMENT "TABULO_CLOUD_STATE=${cloud_state_env}")
endif()

# The update tests' installers, signed at test time (win build only: only
# there is a signature checked).
if(TABULO_WIN)
  add_dependencies(cloud_tests testinstaller)
  add_test(NAME cloud_sign_installers
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cloud/server/sign.sh ${cloud_work} $<TARGET_FILE:testinstaller>)
  set_tests_properties(cloud_sign_installers PROPERTIES FIXTURES_SETUP cloudserver DEPENDS cloud_server_start
    LABELS fixture TIMEOUT 120)
endif()

# The program's own update under Wine (e2e_tests) runs against the same
# server and installers.
if(TABULO_WIN AND TARGET e2e_tests)
  add_dependencies(e2e_tests testinstaller cloudtrust)
  set_tests_properties(e2e_tests PROPERTIES FIXTURES_REQUIRED cloudserver)
  set_property(TEST e2e_tests APPEND PROPERTY ENVIRONMENT "TABULO_CLOUD_STATE=${cloud_state_env}")
endif()
