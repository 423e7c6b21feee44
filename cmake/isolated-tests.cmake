# Win tests that each need a process of their own with a setting the shared
# Wine prefix must keep: the screen DPI and the user locale. Each runs the
# base tests' isolated cases in a private prefix (tools/wine-isolated.sh).
if(NOT TABULO_WIN OR NOT TARGET base_tests)
  return()
endif()

set(TABULO_ISOLATED_RESULTS ${CMAKE_BINARY_DIR}/test-results)
set(TABULO_ISOLATED_WORK ${CMAKE_BINARY_DIR}/testwork/isolated)
file(MAKE_DIRECTORY ${TABULO_ISOLATED_WORK})

function(tabulo_isolated_test name)
  add_test(NAME ${name}
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/wine-isolated.sh ${name} $<TARGET_FILE:base_tests>
            ${TABULO_ISOLATED_RESULTS} ${ARGN}
    WORKING_DIRECTORY ${TABULO_ISOLATED_WORK})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

foreach(dpi 96 120 144)
  tabulo_isolated_test(base_isolated_dpi${dpi} --dpi ${dpi} TABULO_ISOLATED_DPI=${dpi})
endforeach()

# locale, expected language index, expected date format code, currency
foreach(row "de_DE;0;0;EUR" "nl_NL;1;1;EUR" "en_US;2;3;USD" "en_GB;2;2;GBP"
            "fr_FR;3;2;EUR" "sv_SE;0;5;SEK" "pl_PL;6;0;PLN")
  list(GET row 0 locale)
  list(GET row 1 language)
  list(GET row 2 format)
  list(GET row 3 currency)
  string(TOLOWER ${locale} lower)
  tabulo_isolated_test(base_isolated_locale_${lower} --locale ${locale}.UTF-8
    "TABULO_ISOLATED_LOCALE=${language},${format},${currency}")
endforeach()
