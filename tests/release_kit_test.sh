#!/bin/sh
# The kit as a caller gets it: both release archives, this build's and the
# other architecture's (built here from the same sources), unpacked into one
# folder as docs/callers.md says to do.
# - The documented line checks every file against both archives' sums: a
#   path that the two archives share holds the same file in both, and the
#   sums name every file of the kit.
# - Every path below a kit folder (include/, lib/, x86/, x64/, docs/; an
#   "ARCH" or "<arch>" folder for each of x86 and x64) that a page of the
#   kit names exists in it, and every link between its pages finds its file
#   and heading; the table of docs/callers.md's "The kit" names every file.
# - The kit's front page and changes name the header's version.
# - The CMake package of the unpacked kit serves a caller of each
#   architecture, and answers version requests as a package of the same
#   major version should.
# Usage: release_kit_test.sh BUILD-DIR SOURCE-DIR x86|x64
set -eu
work_name=release-kit
. "$(dirname "$0")/arch_test_frame.sh"

field() { sed -n "s/^#define QORKMU01_VERSION_$1 *\(.*\)/\1/p" "$source/include/QorKmu01.h"; }
version="$(field MAJOR).$(field MINOR).$(field BUILD).$(field REVISION)"

# The other architecture's library, tools and archive.
cmake -S "$source" -B "$work/other" -DCMAKE_TOOLCHAIN_FILE="$(toolchain "$other")" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$work/other.log" 2>&1 &&
cmake --build "$work/other" -j 4 >>"$work/other.log" 2>&1 ||
    { fail "the $other build fails:"; tail -n 20 "$work/other.log"; exit 1; }
unpacked=$work/unpacked
mkdir "$unpacked"
for tree in "$build $arch" "$work/other $other"; do
    set -- $tree
    (cd "$1" && cpack -B "$work/pack-$2" >"$work/pack-$2.log" 2>&1) ||
        { fail "cpack of $2 fails:"; tail -n 20 "$work/pack-$2.log"; exit 1; }
    (cd "$unpacked" && cmake -E tar xf "$work/pack-$2/QorKmu01-$version-$2.zip") ||
        fail "QorKmu01-$version-$2.zip does not unpack"
done
kit=$unpacked/QorKmu01-$version
[ "$(ls "$unpacked")" = "QorKmu01-$version" ] || fail "the archives unpack into: $(ls "$unpacked")"
files=$(cd "$kit" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)

# The documented check of the sums, in the kit's folder.
sh "$source/tests/doc_block.sh" "$source/docs/callers.md" build sums > "$work/sums.sh" ||
    fail "docs/callers.md has no sums lines"
(cd "$kit" && sh -e "$work/sums.sh") > "$work/sums.log" 2>&1 ||
    { fail "the sums do not hold for both archives unpacked into one folder:"; grep -v ': OK$' "$work/sums.log"; }
summed=$(cat "$kit"/*/SHA256SUMS | sed 's/^[0-9a-f]*  //' | LC_ALL=C sort -u)
[ "$summed" = "$(echo "$files" | grep -v '/SHA256SUMS$')" ] ||
    fail "the sums name: $summed"

# kit_paths PAGE: every path below a kit folder that the page names, one
# for each architecture where it names ARCH or <arch>, with / for \.
kit_paths() {
    tr -s ' \t"`'"'"'(),;|*[]{}=' '\n' < "$1" | tr '\\' '/' |
    awk -F/ '{
        for (i = 1; i < NF; i++) {
            if ($i !~ /^(include|lib|x86|x64|docs|ARCH|<arch>)$/) continue
            p = ""; for (j = i + 1; j <= NF; j++) p = p "/" $j
            sub(/#.*/, "", p); sub(/[.:]+$/, "", p)
            if ($i == "ARCH" || $i == "<arch>") { print "x86" p; print "x64" p } else print $i p
            break
        }
    }'
}
# anchors PAGE: the anchor of each heading, as a link names it.
anchors() {
    awk '/^```/ { fenced = !fenced; next }
        !fenced && /^#+ / {
            s = tolower($0); sub(/^#+ +/, "", s); gsub(/[^a-z0-9 _-]/, "", s); gsub(/ /, "-", s)
            print (seen[s] ? s "-" seen[s] : s); seen[s]++
        }' "$1"
}
pages=$(echo "$files" | grep '\.md$')
named=0
for page in $pages; do
    for path in $(kit_paths "$kit/$page"); do
        named=$((named + 1))
        case $path in
            */) [ -d "$kit/$path" ] || fail "$page names $path, which is no folder of the kit" ;;
            *) [ -e "$kit/$path" ] || fail "$page names $path, which the kit does not hold" ;;
        esac
    done
    for link in $(grep -o '](\([^)]*\))' "$kit/$page" | sed 's/^](//; s/)$//'); do
        case $link in http://*|https://*|mailto:*) continue ;; esac
        file=${link%%#*}
        target=$(dirname "$kit/$page")/$file
        [ -n "$file" ] || target=$kit/$page
        if [ ! -e "$target" ]; then
            fail "$page links to $link, which the kit does not hold"
        elif [ "$file" != "$link" ] && ! anchors "$target" | grep -qx -- "${link#*#}"; then
            fail "$page links to $link: no such heading"
        fi
    done
done
[ "$named" -gt 20 ] || fail "only $named kit paths found in the pages"
# The table of "The kit": its first column names each file, or its folder.
listed=$(awk '/^## / { inside = ($0 == "## The kit") } inside && /^\| `/' "$kit/docs/callers.md" |
    cut -d'|' -f2 | grep -o '`[^`]*`' | tr -d '`')
for file in $files; do
    covered=
    for entry in $listed; do
        case $entry in
            */) case $file in "$entry"*) covered=1 ;; esac ;;
            *) [ "$file" = "$entry" ] && covered=1 ;;
        esac
    done
    [ -n "$covered" ] || fail "the table of docs/callers.md's \"The kit\" does not name $file"
done

# The one version: the front page's title, the newest changes.
[ "$(head -n 1 "$kit/README.md")" = "# QorKmu01 $version" ] ||
    fail "the kit's README.md begins: $(head -n 1 "$kit/README.md")"
[ "$(grep -m 1 '^## ' "$kit/CHANGELOG.md")" = "## $version" ] ||
    fail "CHANGELOG.md's newest entry is: $(grep -m 1 '^## ' "$kit/CHANGELOG.md")"
grep -q 'tools/' "$kit/README.md" && fail "the kit's README.md names the sources' tools"

# The package of the unpacked kit, for a caller of each architecture, built
# with mingw and run under Wine (32-bit Windows runs no 64-bit program).
for a in x86 x64; do
    if cmake -S "$source/tests/consumer" -B "$work/both-$a" -DCMAKE_TOOLCHAIN_FILE="$(toolchain "$a")" \
           -DCMAKE_BUILD_TYPE=Release -DQORKMU01_WAY=package \
           -DQorKmu01_DIR="$kit/lib/cmake/QorKmu01" --no-warn-unused-cli >"$work/both-$a.log" 2>&1 &&
       cmake --build "$work/both-$a" -j 4 >>"$work/both-$a.log" 2>&1; then
        format=$(x86_64-w64-mingw32-objdump -f "$work/both-$a/QorKmu01.dll" 2>/dev/null | sed -n 's/^.*file format //p')
        case $a in
            x86) [ "$format" = pei-i386 ] || fail "an x86 caller got a $format DLL" ;;
            x64) [ "$format" = pei-x86-64 ] || fail "an x64 caller got a $format DLL" ;;
        esac
        if [ "$a" = x86 ] || [ "${WINEARCH:-win32}" = win64 ]; then
            ran=$(cd "$work/both-$a" && wine app.exe 2>/dev/null | tr -d '\r')
            [ "$ran" = "version 1, bad class path 1" ] || fail "the $a caller printed: $ran"
        fi
    else
        fail "an $a caller's project does not build against the unpacked kit:"
        tail -n 20 "$work/both-$a.log"
    fi
done
# Version requests: found or not, as for a package of the same major
# version. Requests in ranges name both ends.
mkdir "$work/request"
cat > "$work/request/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.21)
project(Request LANGUAGES NONE)
find_package(QorKmu01 ${REQUEST} CONFIG REQUIRED)
CMAKE
major=$(field MAJOR) minor=$(field MINOR)
next=$((major + 1))
for case in "found $major" "found $major.$minor" "found $version;EXACT" "found $major.0...<$next" \
            "found $major...$version" "missing $version.1" "missing $major.$((minor + 1))" \
            "missing $next" "missing $((major - 1))" "missing $major.0...$next" "missing $major.$minor.0...$major.$minor.1"; do
    expected=${case%% *} request=${case#* }
    if cmake -S "$work/request" -B "$work/request/out" -DREQUEST="$request" \
           -DQorKmu01_DIR="$kit/lib/cmake/QorKmu01" >"$work/request.log" 2>&1; then
        found=found
    else
        found=missing
    fi
    rm -rf "$work/request/out"
    [ "$found" = "$expected" ] || fail "find_package(QorKmu01 $request): $found, not $expected"
done

if [ "$failures" -eq 0 ]; then
    echo "both archives in one kit: sums, every path and link of its pages, the version," \
        "the package for x86 and x64 and its version requests: ok"
fi
exit "$failures"
