# Debian 12 packages the game and its tests need, and a helper that installs the missing ones.
# Sourced by run.sh and test.sh.

GAME_PACKAGES=(
  cmake ninja-build pkg-config g++
  libbullet-dev libsdl2-dev libepoxy-dev libglm-dev libstb-dev fonts-dejavu-core
  libopenal-dev libtbb-dev libsqlite3-dev nlohmann-json3-dev libenet-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libx264-dev
  libzstd-dev libspdlog-dev libfmt-dev libfontconfig-dev libgl1-mesa-dri
)
TEST_PACKAGES=("${GAME_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth ffmpeg desktop-file-utils appstream
  iproute2 nftables vde2 python3)

ensure_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Faster builds when the tools are there; never required.
optional_build_tools() {
  local want=()
  command -v ccache >/dev/null || want+=(ccache)
  command -v mold >/dev/null || want+=(mold)
  [ ${#want[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${want[@]}" >/dev/null 2>&1 || true
}
