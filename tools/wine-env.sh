# Sourced: the environment of every Wine call of the project. A private
# prefix under build/, no Mono or Gecko prompts, quiet logs, German locale
# (code page 1252, German language detection).
_tabulo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="$_tabulo_root/build/wineprefix"
export WINEARCH=win64
export WINEDEBUG="${TABULO_WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=de_DE.UTF-8
unset _tabulo_root
