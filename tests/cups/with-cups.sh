#!/usr/bin/env bash
# Runs a command beside a private CUPS scheduler: its own configuration, spool and log folders
# in a temporary folder, listening only on loopback (never the machine's own scheduler). It has
# two raw queues, "Tamrodel-Test" (the default) and "Tamrodel-Second", that send their jobs to
# /dev/null; the scheduler keeps every job's file in its spool folder, so a test reads the bytes
# that a queue accepted there. The command sees:
#   CUPS_SERVER          127.0.0.1:<port>
#   TAMRODEL_CUPS_SPOOL  the spool folder (job n's file is d<n, 5 digits>-001)
# The scheduler is stopped, and the folder removed, when the command ends.
set -euo pipefail
root=$(mktemp -d /tmp/tamrodel-cups-XXXXXX)
chmod 755 "$root"
cupsd_pid=""
cleanup() {
  if [[ -n $cupsd_pid ]]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$root"
}
trap cleanup EXIT

free_port() {
  node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); })'
}
port=${TAMRODEL_CUPS_PORT:-$(free_port)}
mkdir -p "$root"/{conf,spool,spool/tmp,cache,state,logs}
chmod 1777 "$root/spool/tmp"
cat >"$root/conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel ${TAMRODEL_CUPS_LOGLEVEL:-warn}
Browsing Off
DefaultAuthType None
WebInterface No
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$root/conf/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $root/conf
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
AccessLog $root/logs/access_log
ErrorLog $root/logs/error_log
PageLog $root/logs/page_log
CONF

cupsd -f -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="127.0.0.1:$port"
for _ in $(seq 1 100); do
  if lpstat -r >/dev/null 2>&1; then break; fi
  sleep 0.1
done
lpstat -r >/dev/null

# Raw queues are deprecated in CUPS 2.4 (lpadmin warns) but still print as they did.
lpadmin -p Tamrodel-Test -E -v file:///dev/null -m raw 2>/dev/null
lpadmin -p Tamrodel-Second -E -v file:///dev/null -m raw 2>/dev/null
lpadmin -d Tamrodel-Test

export TAMRODEL_CUPS_SPOOL="$root/spool"
"$@"
