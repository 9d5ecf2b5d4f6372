#!/usr/bin/env bash
# Error marks of the Java editor over a javac-clean package tree of the JDK's own sources:
# packages of lib/src.zip are taken in name order when javac accepts their files alone at
# --release 7, until MIN_FILES files are chosen; each chosen file is then opened in the editor
# (tools/errmarks, one workspace whose source folder is the tree) and its marks are listed.
#   bench/jdk_tree_errmarks.sh [BUILD_DIR] [MIN_FILES] [OUTPUT]
# The last line is "files=N marked=N marks=N"; OUTPUT keeps every mark line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
min=${2:-300}
output=${3:-/dev/stdout}
jdk=${JAVA_HOME:-$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

modules=(java.base java.desktop java.logging java.management java.naming java.prefs java.rmi java.sql java.xml)
unzip -q "$jdk/lib/src.zip" "${modules[@]/%//*}" -d "$work/src"

mapfile -t packages < <(cd "$work/src" && find . -name '*.java' ! -name module-info.java -printf '%h\n' | sort -u)
chosen=0
for package in "${packages[@]}"; do
    mapfile -t files < <(find "$work/src/$package" -maxdepth 1 -name '*.java')
    (( ${#files[@]} >= 4 )) || continue
    if javac --release 7 -nowarn -Xlint:none -implicit:none -d "$work/classes" "${files[@]}" >/dev/null 2>&1; then
        # The tree drops the module folder: package folders from its root.
        target="$work/tree/${package#./*/}"
        mkdir -p "$target"
        cp "${files[@]}" "$target/"
        chosen=$((chosen + ${#files[@]}))
        echo "chosen ${package#./} (${#files[@]} files, $chosen in all)" >&2
        (( chosen >= min )) && break
    fi
done

mapfile -t tree < <(find "$work/tree" -name '*.java' | sort)
"$build/bin/errmarks" --jdk "$jdk" --src "$work/tree" "${tree[@]}" | sed "s|$work/tree/||" | tee "$output" | tail -1
