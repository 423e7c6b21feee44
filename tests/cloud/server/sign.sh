#!/usr/bin/env bash
# Signs copies of the installer stand-in for the update tests, into the
# server's download folder (after start.sh made the test CA):
#   signed.exe     (and tabuloe3.exe, the update) by "Tabulon3 Test Publisher", issued by the trusted test CA
#   unsigned.exe   not signed
#   tampered.exe   signed.exe with one byte of its code changed
#   rogue.exe      by "Tabulon3 Test Publisher", issued by the untrusted rogue CA
#   otherpub.exe   by "Other Publisher", issued by the trusted test CA
#   serverauth.exe by "Tabulon3 Test Publisher", issued by the trusted test CA,
#                  for server authentication only
#   sign.sh <work folder> <installer.exe>
set -euo pipefail
work="$1"
installer="$2"
certs="$work/certs"
out="$work/download"
sign="$work/signing"
rm -rf "$sign"
mkdir -p "$out" "$sign"
rm -f "$out"/{signed,unsigned,tampered,rogue,otherpub,serverauth,tabuloe3}.exe
cd "$sign"
leaf() {  # name subject ca [extended key usage]
  openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1.key" 2>/dev/null
  openssl req -new -key "$1.key" -out "$1.csr" -subj "/CN=$2" 2>/dev/null
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\n' "${4:-codeSigning}" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$certs/$3.crt" -CAkey "$certs/$3.key" -CAcreateserial -out "$1.crt" \
    -days 30 -sha256 -extfile "$1.ext" 2>/dev/null
  cat "$1.crt" "$certs/$3.crt" > "$1-chain.pem"
}
signed() {  # leaf output
  osslsigncode sign -certs "$1-chain.pem" -key "$1.key" -h sha256 -n "Tabulon3 test installer" \
    -in "$installer" -out "$2" >/dev/null
}
leaf publisher "Tabulon3 Test Publisher" ca
leaf roguepub "Tabulon3 Test Publisher" rogue
leaf otherpub "Other Publisher" ca
leaf serverauth "Tabulon3 Test Publisher" ca serverAuth
signed publisher "$out/signed.exe"
signed roguepub "$out/rogue.exe"
signed otherpub "$out/otherpub.exe"
signed serverauth "$out/serverauth.exe"
cp "$installer" "$out/unsigned.exe"
cp "$out/signed.exe" "$out/tabuloe3.exe"
cp "$out/signed.exe" "$out/tampered.exe"
# One byte inside the code section (well past the headers, before the
# signature at the end).
printf '\x90' | dd of="$out/tampered.exe" bs=1 seek=$((0x1200)) conv=notrunc status=none
cmp -s "$out/signed.exe" "$out/tampered.exe" && printf '\xcc' | dd of="$out/tampered.exe" bs=1 seek=$((0x1200)) conv=notrunc status=none
echo "installers signed in $out"
