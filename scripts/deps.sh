#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail
packages=(
  cmake g++ make pkg-config python3  # python3: the floor check of the includes
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev libtinyxml-dev libloki-dev libpugixml-dev
  liblua5.1-0-dev lua-filesystem lua5.1
  zlib1g-dev libpng-dev libjpeg62-turbo-dev
  libsdl2-dev libbox2d-dev libcurl4-openssl-dev
  libvorbis-dev libmpg123-dev
  libmp3lame-dev  # tests and benchmarks only: they encode their own MP3 files
  ccache  # used by the build when present
  libgl1-mesa-dri libegl-dev libgl-dev libegl1-mesa
  libfreetype-dev fonts-dejavu-core sox libsox-fmt-mp3 vorbis-tools  # the content generators
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
