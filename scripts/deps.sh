#!/usr/bin/env bash
# Installs what Corvane needs to build, test and look at its output, from Debian's packages.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  cmake g++ make pkg-config ca-certificates dpkg-dev file ccache \
  clang-14 libclang-rt-14-dev \
  libzip-dev libpugixml-dev \
  qt6-base-dev qt6-translations-l10n \
  libsqlite3-dev sqlite3 libdeflate-dev \
  libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev \
  python3 python3-openpyxl \
  libreoffice-calc-nogui poppler-utils \
  fonts-noto-cjk
