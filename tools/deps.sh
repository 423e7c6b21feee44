#!/usr/bin/env bash
# Installs the Debian packages the builds and tests need, when missing, and
# the German locale under which the tests run Wine.
set -euo pipefail

packages=(
  make cmake ninja-build g++ ccache googletest libbenchmark-dev libsqlite3-dev clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix
  wine wine64 xvfb
  fonts-liberation locales python3
  # Online store: the test server's private MariaDB, its Python driver, libcurl.
  mariadb-server mariadb-client python3-pymysql libcurl4-openssl-dev openssl
  # The hashes natively: OpenSSL's libcrypto.
  libssl-dev
  # Printing: PDF test oracles, a private CUPS with the cups-pdf queue (Wine
  # only recommends libcups2, so it is named), cairo for the PDF benchmark.
  qpdf poppler-utils cups printer-driver-cups-pdf libcups2 libcairo2-dev
  # KIX: zint encodes the bars as a test oracle; fontTools builds the font.
  zint python3-fonttools
  # PDF reading: the outline oracle.
  mupdf-tools
  # Internet update: installers signed at test time.
  osslsigncode
)

# Bench only ("tools/deps.sh bench"): the label program the labels
# benchmark compares against, poppler's C++ library for the page render one.
if [ "${1:-}" = bench ]; then
  packages+=(glabels libpoppler-cpp-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -q
  apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  echo "Generating the de_DE.UTF-8 locale"
  sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi
