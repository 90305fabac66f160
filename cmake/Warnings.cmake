# Warnings for every target of the project (not for third-party code).
add_library(orvane_warnings INTERFACE)
# -Wextra's missing-field-initializers stays on: an aggregate whose members a braced or designated
# initializer may leave out gives those members a default (`{}`), so a forgotten one still shows.
target_compile_options(orvane_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # clang has no -Wshadow=local (and rejects unknown warnings under -Werror).
  target_compile_options(orvane_warnings INTERFACE -Wshadow=local)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # The fuzz build compiles the same code with clang; keep its extra chatter out of the error set.
  target_compile_options(orvane_warnings INTERFACE -Wno-gnu-zero-variadic-macro-arguments)
endif()
if(ORVANE_WERROR)
  target_compile_options(orvane_warnings INTERFACE -Werror)
endif()
