#!/usr/bin/env bash
# Installs what Corvane needs to build, test and look at its output, from Debian's packages.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  cmake g++ make pkg-config ca-certificates dpkg-dev file \
  clang-14 libclang-rt-14-dev \
  libzip-dev libpugixml-dev \
  qt6-base-dev \
  libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev \
  python3 python3-openpyxl \
  fonts-noto-cjk
