#!/bin/sh
# Fails when the library defines a dynamic symbol outside its own names.
lib="$1"
names=$(nm -D --defined-only "$lib" | awk 'NF >= 3 { print $3 }')
[ -n "$names" ] || { echo "no dynamic symbols found in $lib"; exit 1; }
bad=$(printf '%s\n' "$names" | grep -v -E '^(ovx_|Java_org_nalo_ovix_OvixSolver_)')
if [ -n "$bad" ]; then
    echo "symbols outside ovx_* and the JNI methods:"
    printf '%s\n' "$bad"
    exit 1
fi
echo "$(printf '%s\n' "$names" | wc -l) exported symbols, all ovx_* or JNI"
