# ORVANE_SANITIZE=address builds everything with AddressSanitizer and UndefinedBehaviorSanitizer;
# ORVANE_SANITIZE=thread with ThreadSanitizer.
if(ORVANE_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(ORVANE_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(ORVANE_FUZZ)
  # Every library carries the fuzzer's coverage instrumentation, so targets see the branches of the
  # code they drive; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(NOT ORVANE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "Unknown ORVANE_SANITIZE value '${ORVANE_SANITIZE}'")
endif()
