# Sourced: start_cups DIR starts a private cupsd (no system service: its own
# config, spool and socket below DIR) with two cups-pdf queues: PDF, the
# default, printing the whole A4 page, PDFRAND from a copy of the PPD
# that declares margins of 18 points, and DYMO whose copy adds the three
# Dymo label sizes (the 89 x 36 mm label its default). Exports CUPS_SERVER (read by Wine's
# libcups) and TABULO_PRINT_OUT, where the PDFs land; for every PDF,
# tools/cups-pdf-check.py leaves the readers' findings beside it. stop_cups
# ends the daemon. Start it before the Wine process that prints: Wine lists
# the CUPS printers when it starts.
start_cups() {
  local dir="$1"
  local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  if [ ! -x /usr/sbin/cupsd ] || [ ! -f "$ppd" ] || [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
    echo "cups or printer-driver-cups-pdf is missing (tools/deps.sh)" >&2
    return 1
  fi
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  rm -rf "$dir"
  mkdir -p "$dir"/{etc/ppd,spool,cache,run,log,out,cups-pdf-spool}
  # cups-pdf reads /etc/cups/cups-pdf-<name>.conf for the URI cups-pdf:/<name>;
  # the name is this tree's, so parallel trees never share an output folder.
  TABULO_CUPS_NAME="tabulo$(printf '%s' "$dir" | md5sum | cut -c1-10)"
  TABULO_CUPS_CONF="/etc/cups/cups-pdf-$TABULO_CUPS_NAME.conf"
  cat >"$TABULO_CUPS_CONF" <<CONF
Out $dir/out
AnonDirName $dir/out
Spool $dir/cups-pdf-spool
Label 2
Grp root
PostProcessing $here/cups-pdf-check.py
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
}
