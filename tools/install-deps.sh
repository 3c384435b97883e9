#!/usr/bin/env bash
# Installs the Debian packages that building and testing the suite needs.
# Quiet when everything is present already. Run as root (or with sudo).
#   tools/install-deps.sh            building, the tests and CI's package checks
#   tools/install-deps.sh --build    building the Debian packages only (the
#                                    Build-Depends of debian/control, as
#                                    "apt-get build-dep ./" installs them)
set -euo pipefail

# Building: the compiler, CMake and the libraries the suite links.
build=(
  build-essential cmake pkg-config python3 debhelper fakeroot po-debconf
  qt6-base-dev libxcb1-dev
  libasound2-dev
  libcurl4-openssl-dev
  libhunspell-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libavdevice-dev
  libjpeg-dev
  libdcmtk-dev libopenjp2-7-dev libssl-dev
)
# What the programs need at run time beyond the libraries (the tests and the
# install check run them).
run=(
  acl qt6-image-formats-plugins qt6-translations-l10n fonts-liberation2
  hunspell-cs hunspell-en-us
)
# The tests, the benchmarks and CI's checks of the packages.
test=(
  libgtest-dev googletest libbenchmark-dev libsqlite3-dev
  python3-pyftpdlib
  openssh-server openssl
  poppler-utils
  ffmpeg libjpeg-turbo-progs dcmtk libopenjp2-tools orthanc curl
  dpkg-dev file lintian devscripts desktop-file-utils appstream
  xvfb openbox xdotool x11-utils
)

case ${1:-} in
  --build) packages=("${build[@]}") ;;
  "") packages=("${build[@]}" "${run[@]}" "${test[@]}") ;;
  *) echo "usage: tools/install-deps.sh [--build]" >&2; exit 2 ;;
esac

# The delivery tests run their own sshd, which as root needs its privilege
# separation folder (made by the system's service otherwise).
if [ -x /usr/sbin/sshd ] && [ ! -d /run/sshd ] && [ "$(id -u)" -eq 0 ]; then
  mkdir -p /run/sshd
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
if [ -x /usr/sbin/sshd ] && [ ! -d /run/sshd ]; then
  $SUDO mkdir -p /run/sshd
fi
