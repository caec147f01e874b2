#!/usr/bin/env bash
# Keeps the layers' floors: every project include must point down the dependency direction.
#   platform/engine   includes only platform/engine
#   platform/android  includes only platform/engine and platform/android (host/ also platform/sdks)
#   platform/sdks     includes only platform/engine and platform/sdks
#   sdk/core          includes only platform/ and sdk/core
#   game, sdk, ads    never include app/, tests/ or bench/
#   game, sdk, ads, app never include a third-party header of the platform (SQLite, libcurl, JSON, stb)
# Prints every include against the direction as FILE:LINE: ... and exits 1 when there is one.
# With a folder argument it checks that tree instead of the repository it lives in.
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

allowed_for() {
    case "$1" in
        platform/engine/*)  echo "platform/engine/" ;;
        platform/android/host/*) echo "platform/engine/ platform/android/ platform/sdks/" ;;
        platform/android/*) echo "platform/engine/ platform/android/" ;;
        platform/sdks/*)    echo "platform/engine/ platform/sdks/" ;;
        sdk/core/*)         echo "platform/ sdk/core/" ;;
        game/* | sdk/* | ads/*) echo "platform/ game/ sdk/ ads/" ;;
        app/*)              echo "platform/ game/ sdk/ ads/ app/" ;;
        *)                  echo "" ;;
    esac
}

third_party='^(sqlite3\.h|curl/|nlohmann/|rapidjson/|simdjson|stb_|stb/|httplib\.h)'

bad=0
while IFS= read -r file; do
    allowed=$(allowed_for "$file")
    [ -z "$allowed" ] && continue
    while IFS=: read -r line text; do
        if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            target="${BASH_REMATCH[1]}"
            ok=0
            for prefix in $allowed; do
                [[ "$target" == "$prefix"* ]] && ok=1
            done
            # A header beside the file, named without a folder.
            [[ "$target" != */* ]] && ok=1
            if [ $ok -eq 0 ]; then
                echo "$file:$line: includes \"$target\", which is above its floor (allowed: $allowed)"
                bad=1
            fi
        elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            target="${BASH_REMATCH[1]}"
            if [[ "$file" != platform/* && "$target" =~ $third_party ]]; then
                echo "$file:$line: includes <$target>: third-party headers belong inside platform/"
                bad=1
            fi
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(find platform game sdk ads app -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

if [ $bad -ne 0 ]; then
    echo "include check: includes against the dependency direction (see above)" >&2
    exit 1
fi
echo "include check: every include keeps its floor"
