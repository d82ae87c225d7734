# Shared by scripts/run and scripts/test: install missing packages, configure once, build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QM_BUILD_DIR:-$ROOT/build}"

# ccache: paths below the checkout are hashed relative to it, so a clone in another folder (as CI
# makes) finds what any other clone compiled; the precompiled headers need the two pch/time
# sloppinesses to be cacheable at all (Debian 12's ccache has no file_macro sloppiness).
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

install_packages() {
    local wanted missing=()
    wanted=$(grep -vE '^\s*(#|$)' "$ROOT/scripts/packages.txt")
    for pkg in $wanted; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    if [ ! -f "$BUILD/build.ninja" ]; then
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$BUILD" "$@"
}

# Runs a command on a new virtual X display (1920x1080) with openbox managing its windows, as on a
# coach's desktop: frames, placement and stacking exist only under a window manager. Returns the
# command's exit status.
on_virtual_display() {
    local inner status=0
    inner=$(mktemp)
    cat >"$inner" <<'INNER'
ready=$(mktemp -u)
openbox --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do
    [ -e "$ready" ] && break
    sleep 0.05
done
rm -f "$ready"
QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
INNER
    xvfb-run -a -s "-screen 0 1920x1080x24" bash "$inner" "$@" || status=$?
    rm -f "$inner"
    return $status
}
