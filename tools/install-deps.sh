#!/usr/bin/env bash
# Installs the Debian packages that building and testing the suite needs.
# Quiet when everything is present already. Run as root (or with sudo).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev googletest libbenchmark-dev
  qt6-base-dev qt6-image-formats-plugins qt6-translations-l10n libxcb1-dev
  acl
  libasound2-dev
  libsqlite3-dev
  libcurl4-openssl-dev
  libhunspell-dev hunspell-cs hunspell-en-us
  python3 python3-pyftpdlib
  openssh-server openssl
  poppler-utils fonts-liberation2
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libavdevice-dev ffmpeg
  libjpeg-dev libjpeg-turbo-progs
  libdcmtk-dev dcmtk
  dpkg-dev file lintian desktop-file-utils appstream po-debconf
  xvfb openbox xdotool x11-utils
)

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
[ -d /run/sshd ] || $SUDO mkdir -p /run/sshd
