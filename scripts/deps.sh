# Sourced by scripts/demo and scripts/test: installs the Debian packages Tavix builds, tests
# and runs its demo with, asking apt only for what is missing.
TAVIX_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-private-dev qt6-5compat-dev libgl-dev
    qt6-wayland libwayland-dev wayland-protocols
    firebird-dev libfbclient2 firebird3.0-server firebird3.0-utils
    libxss-dev libsystemd-dev libxcb1-dev
    xvfb x11-utils x11-xserver-utils xdotool imagemagick bc
    openbox tint2 sway xwayland grim wtype dbus libfaketime
    fonts-wine fonts-liberation2
    lintian desktop-file-utils file
    g++-mingw-w64-x86-64-posix wine wine64
)

tavix_ensure_packages()
{
    local missing=() p
    for p in "${TAVIX_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q || true
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
