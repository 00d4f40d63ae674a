#!/usr/bin/env bash
# Installs what building and testing ovix needs and a fresh Debian machine lacks.
# Checks first, so that a prepared machine spends nothing.
set -euo pipefail

missing=()
need() { # need PACKAGE TEST-COMMAND...
    local pkg="$1"
    shift
    if ! "$@" >/dev/null 2>&1; then missing+=("$pkg"); fi
}

need cmake command -v cmake
need g++ command -v g++
need make command -v make
need pkg-config command -v pkg-config
need binutils command -v nm
need libgtest-dev test -f /usr/include/gtest/gtest.h
need libgmock-dev test -f /usr/include/gmock/gmock.h
need openjdk-17-jdk-headless sh -c 'command -v javac && command -v jar && test -n "$(find /usr/lib/jvm -name jni.h 2>/dev/null | head -n 1)"'
need junit4 test -f /usr/share/java/junit4.jar
# The fuzz targets: clang with the libFuzzer and sanitizer runtimes.
links_fuzzer() {
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }' |
        clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null -
}
if ! command -v clang++ >/dev/null 2>&1; then
    missing+=(clang libclang-rt-dev)
else
    need libclang-rt-dev links_fuzzer
fi
# A locale with a decimal comma, for the tests that numbers keep the C form.
has_comma_locale() { locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; }
need locales sh -c 'command -v locale-gen'

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if ! has_comma_locale; then
    echo "setup: generating the locale de_DE.UTF-8"
    $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
fi
