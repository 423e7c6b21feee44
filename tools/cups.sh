# Sourced: start_cups DIR starts a private cupsd (no system service: its own
# config, spool and socket) with the test queues: PDF, the default, printing
# the whole A4 page through cups-pdf, PDFRAND from a copy of the PPD that
# declares margins of 18 points, and DYMO whose copy adds the three Dymo
# label sizes (the 89 x 36 mm label its default). Exports CUPS_SERVER (read
# by Wine's libcups) and TABULO_PRINT_OUT, where the PDFs land; for every
# PDF, cups-pdf-check.py leaves the readers' findings beside it. Start it
# before the Wine process that prints: Wine lists the CUPS printers when it
# starts.
#
# CUPS runs its filters as the user lp, which may not enter the checkout
# (a clone in root's home, drwx------), so the daemon's folders are placed
# in a fresh folder below the temp folder that lp can use (cups_place, done
# by start_cups unless called first). stop_cups ends the daemon, copies its
# logs to DIR/log and removes that folder and the cups-pdf configuration
# file, the only things the run places outside the checkout.
_tabulo_cups_tools="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Whether lp can enter base and write a folder of its own in it.
_cups_lp_can_use() {
  local base="$1" probe
  probe="$(mktemp -d "$base/lp-probe.XXXXXX" 2>/dev/null)" || return 1
  chown lp "$probe" 2>/dev/null || { rm -rf "$probe"; return 1; }
  runuser -u lp -- sh -c 'touch "$1/f" && test -r "$1/f"' sh "$probe" 2>/dev/null
  local ok=$?
  rm -rf "$probe"
  return $ok
}

# Makes the daemon's folder TABULO_CUPS_DIR below $TMPDIR, or /tmp or
# /var/tmp when lp cannot use that; fails with a message naming the places
# tried when lp can use none of them.
cups_place() {
  [ -n "${TABULO_CUPS_DIR:-}" ] && [ -d "$TABULO_CUPS_DIR" ] && return 0
  if ! id lp >/dev/null 2>&1; then
    echo "the test printers need the user lp (CUPS runs its filters as lp)" >&2
    return 1
  fi
  local base tried=""
  for base in "${TMPDIR:-/tmp}" /tmp /var/tmp; do
    [ -d "$base" ] || continue
    case " $tried " in *" $base "*) continue ;; esac
    tried="$tried $base"
    if _cups_lp_can_use "$base"; then
      TABULO_CUPS_DIR="$(mktemp -d "$base/tabulo-cups.XXXXXX")" || continue
      # lp enters it; the daemon sets its own folders' owners and modes.
      chmod 755 "$TABULO_CUPS_DIR"
      return 0
    fi
  done
  echo "The test printers cannot run: CUPS's filter user lp cannot enter and write" >&2
  echo "a folder below any of:$tried." >&2
  echo "Set TMPDIR to a folder that lp can enter (every folder above it open to others)." >&2
  return 1
}

start_cups() {
  local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  if [ ! -x /usr/sbin/cupsd ] || [ ! -f "$ppd" ] || [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
    echo "cups or printer-driver-cups-pdf is missing (tools/deps.sh)" >&2
    return 1
  fi
  local logs="${1:?start_cups DIR}"
  cups_place || return 1
  rm -rf "$logs"
  TABULO_CUPS_LOGS="$logs/log"
  local dir="$TABULO_CUPS_DIR"
  mkdir -p "$dir"/{etc/ppd,spool,cache,run,log,out,cups-pdf-spool}
  # Post-processing runs as the job's user; a copy beside the output is
  # readable wherever the checkout lies.
  cp "$_tabulo_cups_tools/cups-pdf-check.py" "$dir/cups-pdf-check.py"
  # cups-pdf reads /etc/cups/cups-pdf-<name>.conf for the URI cups-pdf:/<name>;
  # the name is the run's folder's, so parallel runs never share an output folder.
  TABULO_CUPS_NAME="tabulo$(printf '%s' "$dir" | md5sum | cut -c1-10)"
  TABULO_CUPS_CONF="/etc/cups/cups-pdf-$TABULO_CUPS_NAME.conf"
  cat >"$TABULO_CUPS_CONF" <<CONF
Out $dir/out
AnonDirName $dir/out
Spool $dir/cups-pdf-spool
Label 2
Grp root
PostProcessing $dir/cups-pdf-check.py
CONF
  cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/run/cups.sock
LogLevel warn
WebInterface No
Browsing No
MaxJobs 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
  cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/run
TempDir $dir/spool
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
Sandboxing relaxed
CONF
  /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" </dev/null >/dev/null 2>&1 &
  TABULO_CUPSD_PID=$!
  export CUPS_SERVER="$dir/run/cups.sock"
  local i
  for i in $(seq 1 100); do
    [ -S "$CUPS_SERVER" ] && break
    sleep 0.05
  done
  [ -S "$CUPS_SERVER" ] || { echo "cupsd did not start" >&2; return 1; }
  sed 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "18 18 577 824"|' "$ppd" >"$dir/margins.ppd"
  # DYMO: the three LabelWriter label sizes (99010, 99012, 99014; portrait,
  # in points), 99012 the default.
  awk '
    function add(kind, fmt,   i) {
      for (i = 1; i <= 3; i++) printf fmt "\n", kind, name[i], name[i], w[i], h[i], w[i], h[i]
    }
    BEGIN {
      name[1] = "w79h252"; w[1] = 79; h[1] = 252
      name[2] = "w102h252"; w[2] = 102; h[2] = 252
      name[3] = "w154h286"; w[3] = 154; h[3] = 286
    }
    /^\*Default(PageSize|PageRegion|ImageableArea|PaperDimension): A4/ { sub(/A4/, "w102h252") }
    { print }
    /^\*PageSize A4\/A4:/ { add("PageSize", "*%s %s/%s: \"<</PageSize[%d %d]/ImagingBBox null>>setpagedevice\"") }
    /^\*PageRegion A4\/A4:/ { add("PageRegion", "*%s %s/%s: \"<</PageSize[%d %d]/ImagingBBox null>>setpagedevice\"") }
    /^\*ImageableArea A4\/A4:/ { add("ImageableArea", "*%s %s/%s: \"0 0 %d %d\"") }
    /^\*PaperDimension A4\/A4:/ { add("PaperDimension", "*%s %s/%s: \"%d %d\"") }
  ' "$ppd" >"$dir/dymo.ppd"
  lpadmin -p PDF -E -v "cups-pdf:/$TABULO_CUPS_NAME" -P "$ppd" 2>/dev/null &&
    lpadmin -p PDFRAND -E -v "cups-pdf:/$TABULO_CUPS_NAME" -P "$dir/margins.ppd" 2>/dev/null &&
    lpadmin -p DYMO -E -v "cups-pdf:/$TABULO_CUPS_NAME" -P "$dir/dymo.ppd" 2>/dev/null &&
    lpadmin -d PDF || { echo "the test queues could not be set up" >&2; return 1; }
  export TABULO_PRINT_OUT="$dir/out"
}

stop_cups() {
  if [ -n "${TABULO_CUPSD_PID:-}" ]; then
    kill "$TABULO_CUPSD_PID" 2>/dev/null || true
    wait "$TABULO_CUPSD_PID" 2>/dev/null || true
    TABULO_CUPSD_PID=
  fi
  [ -n "${TABULO_CUPS_CONF:-}" ] && rm -f "$TABULO_CUPS_CONF"
  TABULO_CUPS_CONF=
  if [ -n "${TABULO_CUPS_DIR:-}" ]; then
    if [ -n "${TABULO_CUPS_LOGS:-}" ] && [ -d "$TABULO_CUPS_DIR/log" ]; then
      mkdir -p "$TABULO_CUPS_LOGS" && cp -pr "$TABULO_CUPS_DIR/log/." "$TABULO_CUPS_LOGS/"
    fi
    rm -rf "$TABULO_CUPS_DIR"
    TABULO_CUPS_DIR=
  fi
  return 0
}
