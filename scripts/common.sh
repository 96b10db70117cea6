# Shared by ./run and ./test: installs the Debian packages the build needs, then configures and
# builds into build/. Sourced, not run.

ZARBO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZARBO_BUILD="$ZARBO_ROOT/build"

ZARBO_PACKAGES=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev libstb-dev libpng-dev
    clang-14 libclang-rt-14-dev
    qt6-base-dev xvfb xauth
    python3 python3-dev pybind11-dev nlohmann-json3-dev
    nasm dosbox git cmark-gfm
    dpkg-dev desktop-file-utils appstream shared-mime-info file lintian xdg-utils
    libfile-mimeinfo-perl
)

zarbo_install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    if [ "$(id -u)" -ne 0 ]; then
        echo "These Debian packages are missing: ${missing[*]}" >&2
        echo "Install them with:" >&2
        echo "    sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]} ..."
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# zarbo_build [BUILD_FOLDER [CMAKE_OPTIONS...]]
# With ZARBO_BUILD_TARGETS set (names separated by spaces) only those targets and what they
# need are built; otherwise everything.
zarbo_build() {
    local folder=${1:-$ZARBO_BUILD}
    shift || true
    cmake -S "$ZARBO_ROOT" -B "$folder" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARBO_WERROR=ON "$@"
    local targets=()
    for target in ${ZARBO_BUILD_TARGETS:-}; do
        targets+=(--target "$target")
    done
    cmake --build "$folder" --parallel "$(nproc)" "${targets[@]}"
}
