#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Sourced by run.sh and test.sh so a fresh machine needs no other set-up.
VELK_PACKAGES=(
  cmake g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libgl1-mesa-dev libgl1-mesa-dri libepoxy-dev libstb-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth sox glslang-tools clang-format
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev
)

velk_install_deps() {
  local missing=()
  for p in "${VELK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null || [ -t 0 ]; then
      sudo=(sudo)
    else
      echo "error: these packages are missing and I can neither run apt-get as root nor use sudo:" >&2
      echo "  ${missing[*]}" >&2
      echo "Install them with: sudo apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "error: apt-get not found; install these packages by hand: ${missing[*]}" >&2
    return 1
  fi
  "${sudo[@]}" apt-get update -qq || { echo "error: apt-get update failed" >&2; return 1; }
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" ||
    { echo "error: apt-get install failed for: ${missing[*]}" >&2; return 1; }
}

# The build's job count: $JOBS, else every core; anything but a whole number above zero is refused.
velk_jobs() {
  local jobs=${JOBS:-$(nproc)}
  if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "error: JOBS must be a whole number above zero, not '$jobs'" >&2
    return 2
  fi
  echo "$jobs"
}
