#!/usr/bin/env bash
# Creates the private Wine prefix once; rebuilds it when it is missing or was
# made by an older version of this script. Pins fonts (Liberation for the
# Windows UI faces), 96 DPI, Wine-drawn window frames and the German locale.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/wine-env.sh"

version=3
stamp="$WINEPREFIX/.tabulo-prefix"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] && [ -f "$WINEPREFIX/system.reg" ]; then
  exit 0
fi

echo "Creating the Wine prefix in $WINEPREFIX"
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineserver -p
wine wineboot -i >/dev/null 2>&1 || true

reg="$WINEPREFIX/tabulo.reg"
{
  echo 'REGEDIT4'
  echo
  echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
  for face in "Arial" "MS Shell Dlg" "MS Shell Dlg 2" "MS Sans Serif" "Segoe UI" "Tahoma" "Helvetica"; do
    echo "\"$face\"=\"Liberation Sans\""
  done
  echo '"Times New Roman"="Liberation Serif"'
  echo '"Courier New"="Liberation Mono"'
  echo
  echo '[HKEY_CURRENT_USER\Control Panel\Desktop]'
  echo '"LogPixels"=dword:00000060'
  echo
  echo '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]'
  echo '"Managed"="N"'
  echo '"Decorated"="Y"'
  echo
  echo '[HKEY_CURRENT_USER\Software\Wine\WineDbg]'
  echo '"ShowCrashDialog"=dword:00000000'
} > "$reg"
wine regedit /S "$(winepath -w "$reg" 2>/dev/null || echo "$reg")" >/dev/null 2>&1

# Marlett draws the caption buttons of Wine's own window frames. Debian ships
# it in fonts-wine; only that one font is taken, so no other font changes the
# pinned metrics.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$fonts/marlett.ttf" ]; then
  tmp="$(mktemp -d)"
  if (cd "$tmp" && apt-get download fonts-wine >/dev/null 2>&1); then
    dpkg-deb -x "$tmp"/fonts-wine_*.deb "$tmp/x"
    found="$(find "$tmp/x" -name marlett.ttf | head -n 1)"
    [ -n "$found" ] && mkdir -p "$fonts" && cp "$found" "$fonts/"
  else
    echo "note: fonts-wine could not be downloaded; window caption buttons show letters"
  fi
  rm -rf "$tmp"
fi

wineserver -k || true
# Until the server has ended and written the registry.
timeout 60 wineserver -w >/dev/null 2>&1 || true
echo "$version" > "$stamp"
