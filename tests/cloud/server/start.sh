#!/usr/bin/env bash
# Starts the online store's test server for one build folder: a private
# MariaDB on a socket (no TCP), a test CA with its certificates, and
# cloudserver.py on free loopback ports. The state file names the ports.
# In the win build the CA is trusted inside the test Wine prefix only.
#   start.sh <work folder> [<trust tool.exe>]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$1"
trust="${2:-}"
export TZ=UTC
mkdir -p "$work"
"$here/stop.sh" "$work" >/dev/null 2>&1 || true

template="$work/db-template"
if [ ! -f "$template/.ready" ]; then
  rm -rf "$template"
  mariadb-install-db --no-defaults --user=root --datadir="$template" --auth-root-authentication-method=normal \
    --skip-test-db --innodb-log-file-size=8M >"$work/install-db.log" 2>&1
  touch "$template/.ready"
fi
run="$work/db"
rm -rf "$run"
cp -a "$template" "$run"
sock="$work/mysql.sock"
/usr/sbin/mariadbd --no-defaults --user=root --datadir="$run" --socket="$sock" --skip-networking \
  --pid-file="$work/mariadbd.pid" --log-error="$work/mariadbd.log" --skip-name-resolve \
  --innodb-buffer-pool-size=64M --innodb-log-file-size=8M --innodb-flush-log-at-trx-commit=2 \
  --sql-mode=NO_ENGINE_SUBSTITUTION --character-set-server=utf8mb3 --collation-server=utf8mb3_unicode_ci \
  --default-time-zone=+00:00 </dev/null >/dev/null 2>&1 &
echo $! > "$work/mariadbd.launch"
# Test CA, a certificate for the loopback address and one for another host
# from it, and a rogue CA with its own loopback certificate. Clients connect
# to 127.0.0.1, never by the name localhost: a machine's hosts file need not
# name it, and Wine then asks the (closed) network. Wine matches only dNSName
# entries, so the address is given as a DNS name as well.
certs="$work/certs"
rm -rf "$certs"
mkdir -p "$certs"
(
  cd "$certs"
  # RSA keys: Wine 8 rejects an ECDSA signature whose r or s is shorter than
  # the curve (about one certificate in 128), so an EC chain fails at random.
  key() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1" 2>/dev/null; }
  ca() {
    key "$1.key"
    openssl req -x509 -new -key "$1.key" -out "$1.crt" -days 30 -subj "/CN=$2" \
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  }
  leaf() {  # name subject ca names
    key "$1.key"
    openssl req -new -key "$1.key" -out "$1.csr" -subj "/CN=$2" 2>/dev/null
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' "$4" > "$1.ext"
    openssl x509 -req -in "$1.csr" -CA "$3.crt" -CAkey "$3.key" -CAcreateserial -out "$1.crt" -days 30 \
      -sha256 -extfile "$1.ext" 2>/dev/null
  }
  ca ca "Tabulon3 Test CA"
  ca rogue "Tabulon3 Rogue CA"
  loopback="DNS:127.0.0.1,IP:127.0.0.1,DNS:localhost"
  leaf server 127.0.0.1 ca "$loopback"
  leaf other other.example ca DNS:other.example
  leaf rogue-server 127.0.0.1 rogue "$loopback"
  openssl x509 -in ca.crt -outform DER -out ca.der
)

state="$work/state.txt"
rm -f "$state"
TZ=UTC nohup /usr/bin/python3 "$here/cloudserver.py" --socket "$sock" --certs "$certs" --state "$state" \
  </dev/null >"$work/cloudserver.log" 2>&1 &
# The database starts meanwhile; the server connects on first use.
for _ in $(seq 1 200); do
  mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1 && break
  sleep 0.05
done
mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null
for _ in $(seq 1 200); do
  [ -f "$state" ] && break
  sleep 0.025
done
[ -f "$state" ] || { echo "cloud server did not start"; cat "$work/cloudserver.log"; exit 1; }

if [ -n "$trust" ]; then
  source "$here/../../../tools/wine-env.sh"
  port="$(sed -n 's/^port=//p' "$state")"
  wine "$trust" "$(winepath -w "$certs/ca.der" 2>/dev/null)" "$port" </dev/null >"$work/trust.log" 2>&1 \
    || { echo "trusting the test CA or reaching the server from Wine failed"; cat "$work/trust.log";
         echo "-- server log"; tail -n 40 "$work/cloudserver.log"; exit 1; }
fi
echo "cloud server up: $(tr '\n' ' ' < "$state")"
