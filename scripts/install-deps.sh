#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the run script need.
# Does nothing when all are present; runs apt-get update only when one is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build lld
  qt6-base-dev qt6-translations-l10n libqcustomplot-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xauth imagemagick poppler-utils
  cups printer-driver-cups-pdf libcups2-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
