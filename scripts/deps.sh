# Sourced by scripts/run and scripts/test: installs the Debian packages the
# build and the tests need, only those that are missing, so a machine that
# already has them needs neither root nor network. PulseAudio and ALSA's
# plugins are for the tests that play on a paced sound server, which each
# starts and ends itself. Xvfb, openbox, xprop and xdotool (a key typed on
# that server) are for the tests that need a real X server with a window
# manager (title bars, frames, the active window), which each starts and ends
# itself too.
SONVARIK_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgtest-dev libgmock-dev
  libasound2-dev libcanberra-dev libfluidsynth-dev timgm6mb-soundfont
  pulseaudio libasound2-plugins
  fonts-dejavu-core desktop-file-utils shared-mime-info ccache
  qt6-translations-l10n
  xvfb openbox x11-utils xdotool
)

sonvarik_install_deps() {
  local missing=()
  local p
  for p in "${SONVARIK_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# sonvarik_build TOP [BUILD_DIR [CMAKE OPTIONS...]]: configures and builds
# into BUILD_DIR (default TOP/build).
sonvarik_build() {
  local top="$1"
  local build="${2:-$1/build}"
  shift $(($# < 2 ? $# : 2))
  local launcher=()
  # A compiler cache makes rebuilds of the same sources (another clone, a
  # second build folder) nearly free; the build works the same without it.
  # Paths are hashed relative to the source folder, so that a clone in
  # another folder finds what this one compiled.
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
  fi
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
  cmake --build "$build" --parallel "$(nproc)"
}
