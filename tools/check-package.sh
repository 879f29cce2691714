#!/usr/bin/env bash
# Builds the Debian package from a release build and checks what it holds,
# its metadata, the manual page and that the version agrees everywhere.
# Usage: check-package.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")/.." && pwd)

fail() { echo "check-package: $*" >&2; exit 1; }

# The one source of the version; everything else must agree with it.
release=$(sed -n 's/^project(CorVenda VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
[ -n "$release" ] || fail "CMakeLists.txt names no version"

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/corvenda_"$release"_*.deb)

contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
expected=$'./usr/bin/corvenda\n./usr/share/man/man1/corvenda.1'
[ "$contents" = "$expected" ] || fail "unexpected contents: $contents"

for field in Package:corvenda Version:"$release" Section:utils; do
  value=$(dpkg-deb -f "$deb" "${field%%:*}")
  [ "$value" = "${field#*:}" ] || fail "${field%%:*} is '$value'"
done
depends=$(dpkg-deb -f "$deb" Depends)
# The C++ runtime is linked into the program; the C library and zlib, which
# reads ZIP archives, are shared.
[[ $depends == *libc6* && $depends == *zlib1g* && $depends != *libstdc++* ]] ||
  fail "Depends is '$depends'"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description"

mandoc -T lint -W warning "$here/docs/corvenda.1"
groff -ww -man -z "$here/docs/corvenda.1"

version=$("$build/corvenda" --version | tr -d '\r')
[[ $version == "CorVenda v$release"* ]] || fail "--version says '$version'"
grep -q "^\.TH CORVENDA 1 \"[^\"]*\" \"CorVenda ${release//./\\.}\"" "$here/docs/corvenda.1" ||
  fail "the manual page names another version"
grep -q "^## ${release//./\\.} " "$here/CHANGELOG.md" || fail "CHANGELOG.md does not start at $release"
echo "package $deb: contents, metadata, manual page and version agree"
