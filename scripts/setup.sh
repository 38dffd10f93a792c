#!/usr/bin/env bash
# Makes sure the Debian packages the game builds and runs with are present: installs them when
# run as root, otherwise names the command to run.
set -euo pipefail

packages=(cmake g++ ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsdl2-image-dev fonts-noto-core fonts-dejavu-core libsqlite3-dev libssl-dev
  libcurl4-openssl-dev nlohmann-json3-dev libfmt-dev libspdlog-dev googletest libgtest-dev
  libgmock-dev libbenchmark-dev ca-certificates)
for arg in "$@"; do
  case "$arg" in
    --with-display) packages+=(xvfb xauth) ;;
    # the format check, the checks of the installed desktop entry, metainfo and package, and
    # the fuzz targets
    --for-tests) packages+=(clang-format desktop-file-utils appstream dpkg-dev clang-14
      libclang-rt-14-dev) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
