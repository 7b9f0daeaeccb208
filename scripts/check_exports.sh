#!/usr/bin/env bash
# Holds the library's exports (nm -D) and the declarations of the public headers to the committed list
# scripts/exports.txt: every listed name must be both declared and exported, and nothing else may be.
# Exits 1 on any fault.
# usage: check_exports.sh LIBRARY
set -euo pipefail
export LC_ALL=C
library=$(readlink -f "$1")
cd "$(dirname "$0")/.."

# C functions are bare names; members of the C++ classes are written as nm --demangle shows them, with the standard
# library's long spellings of std::string and std::vector<std::string> made short. An inline variable (nm's type u),
# such as a static constexpr member, is defined again by every program that uses it: the library's copy, which only
# some levels of optimisation emit, is no part of the interface.
listed=$(sed -e '/^#/d' -e '/^$/d' scripts/exports.txt | sort)
exported=$(
  nm -D --defined-only --demangle "$library" | awk '$2 != "u"' | cut -d' ' -f3- |
    sed -e 's/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >/std::string/g' \
      -e 's/std::vector<std::string, std::allocator<std::string > >/std::vector<std::string>/g' | sort -u
)
# After preprocessing, a declared function is the first name before a parenthesis behind the visibility attribute.
declared=$(
  "${CC:-cc}" -Iinclude -E -P include/hxapi/hxapi.h | tr '\n' ' ' |
    grep -oP 'visibility\("default"\)\)\)[^;(]*?\K\w+(?=\s*\()' | sort -u
)
cNames() { grep -xE '\w+' || true; }
members() { grep -vxE '\w+' || true; }
# The class of a member, or of "vtable for" and the like: hxapi::discovery::run() is hxapi::discovery's.
classesOf() {
  sed -E -e 's/\[abi:\w+\]//g' -e 's/\(.*//' -e '/^[a-z ]+ for /!s/::[^:]+$//' -e 's/^[a-z ]+ for //' -e 's/.*:://' | sort -u
}

status=0
# report TITLE NAMES: prints the names under one title, and fails the check.
report() {
  [[ -n $2 ]] || return 0
  printf '%s (%d):\n' "$1" "$(wc -l <<<"$2")" >&2
  printf '  %s\n' "${2//$'\n'/$'\n'  }" >&2
  status=1
}

report "Listed twice in scripts/exports.txt" "$(uniq -d <<<"$listed")"
listed=$(uniq <<<"$listed")

listedC=$(cNames <<<"$listed")
exportedC=$(cNames <<<"$exported")
neitherYet=$(comm -23 <(comm -23 <(echo "$listedC") <(echo "$declared")) <(echo "$exportedC"))
report "Listed, but neither declared nor exported" "$neitherYet"
report "Declared but not exported" "$(comm -23 <(echo "$declared") <(echo "$exportedC"))"
report "Exported but not declared" "$(comm -13 <(echo "$declared") <(echo "$exportedC"))"
report "Declared but not listed" "$(comm -23 <(echo "$declared") <(echo "$listedC"))"
report "Exported but not listed" "$(comm -23 <(echo "$exportedC") <(echo "$listedC"))"

listedMembers=$(members <<<"$listed")
exportedMembers=$(members <<<"$exported")
report "Listed class members that are not exported" "$(comm -23 <(echo "$listedMembers") <(echo "$exportedMembers"))"
report "Exported class members that are not listed" "$(comm -13 <(echo "$listedMembers") <(echo "$exportedMembers"))"
publicClasses=$(grep -ohP 'class __attribute__\(\(visibility\("default"\)\)\) \K\w+' include/hxapi/*.h | sort -u)
report "Classes that the headers export and the list leaves out" \
  "$(comm -23 <(echo "$publicClasses") <(classesOf <<<"$listedMembers"))"
report "Classes of the list that the headers do not export" \
  "$(comm -13 <(echo "$publicClasses") <(classesOf <<<"$listedMembers"))"
exit "$status"
