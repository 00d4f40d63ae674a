#!/bin/sh
# Installs the built tree into a scratch prefix, then uses it as callers do: C99
# programs built with pkg-config and with find_package(ovix), the installed
# command-line solver, and a Java program against the installed jar.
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

# The example of the README.
cc -std=c99 -Wall -Wextra -pedantic -Werror $extra -o "$work/example" "$src/../../examples/example.c" \
   $(pkg-config --cflags --libs ovix) -Wl,-rpath,"$libdir"
"$work/example" | grep -q '^z = 12, x = 4, y = 0$'

# The TSP example of the README.
cc -std=c99 -Wall -Wextra -pedantic -Werror $extra -o "$work/tsp_length" \
   "$src/../../examples/tsp_length.c" $(pkg-config --cflags --libs ovix) -Wl,-rpath,"$libdir"
"$work/tsp_length" "$src/../../examples/cities.tsp" "$src/../../examples/cities.tour" |
    grep -q '^cities: type TSP, 8 nodes; tour length = 2851$'

# The integer optimization suite: a knapsack problem through ios_driver.
cc -std=c99 -Wall -Wextra -pedantic -Werror $extra -o "$work/knapsack" "$src/../../examples/knapsack.c" \
   $(pkg-config --cflags --libs ovix) -Wl,-rpath,"$libdir"
"$work/knapsack" | grep -q '^z = 49$'

cmake -S "$src/find_package" -B "$work/fp" -DCMAKE_PREFIX_PATH="$prefix" \
      -DOVIX_C_PROGRAM="$src/c_program.c" -DCMAKE_C_FLAGS="$extra" >/dev/null
cmake --build "$work/fp" >/dev/null
"$work/fp/c_program"

# The installed solver finds its library by itself.
"$prefix/bin/ovxsol" --msglev 0 "$src/../../examples/transport.mps" |
    grep -q '^ovxsol: status = OPTIMAL; objective = 1330; '
"$prefix/bin/ovxsol" --msglev 0 "$src/../../examples/models/diet.mod" |
    grep -q '^ovxsol: status = OPTIMAL; objective = 6.54135338345865; '

# Java callers: the installed jar and library.
jar="$prefix/share/java/ovix.jar"
javac -d "$work/java" -cp "$jar" "$src/../../examples/Example.java"
if [ -n "$extra" ]; then
    # The virtual machine is not instrumented: load the sanitizer runtime first.
    export LD_PRELOAD="$(cc -print-file-name=libasan.so)"
    export ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1
fi
out=$(java -Djava.library.path="$libdir" -cp "$jar:$work/java" Example)
unset LD_PRELOAD
printf '%s\n' "$out" | tail -n 1
printf '%s\n' "$out" | grep -q '^z = 12.0, x = 4.0, y = 0.0$'
