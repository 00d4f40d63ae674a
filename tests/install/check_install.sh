#!/bin/sh
# Installs the built tree into a scratch prefix, then builds and runs a C99
# program against it twice: with pkg-config and with find_package(ovix).
set -eu
build="$1"; prefix="$2"; src="$3"; extra="${4:-}"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir="$prefix/lib"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
work="$prefix/work"
mkdir -p "$work"

cc -std=c99 -Wall -Wextra -pedantic -Werror $extra -o "$work/c_program" "$src/c_program.c" \
   $(pkg-config --cflags --libs ovix) -Wl,-rpath,"$libdir"
"$work/c_program"

cmake -S "$src/find_package" -B "$work/fp" -DCMAKE_PREFIX_PATH="$prefix" \
      -DOVIX_C_PROGRAM="$src/c_program.c" -DCMAKE_C_FLAGS="$extra" >/dev/null
cmake --build "$work/fp" >/dev/null
"$work/fp/c_program"
