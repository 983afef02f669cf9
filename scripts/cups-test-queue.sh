#!/usr/bin/env bash
# Starts a private CUPS server with one PDF queue ("MurovelTestPDF", the cups-pdf backend) for
# the printing tests, in a folder of its own, without touching the system's CUPS.
#   scripts/cups-test-queue.sh start <folder>   prints the server's socket path on success
#   scripts/cups-test-queue.sh stop <folder>    stops that server
# PDFs the queue prints land in <folder>/out.
set -euo pipefail

action=${1:?start or stop}
root=$(realpath -m "${2:?folder}")

case "$action" in
start)
  command -v cupsd >/dev/null && [ -x /usr/lib/cups/backend/cups-pdf ] || { echo "cups or printer-driver-cups-pdf missing" >&2; exit 2; }
  mkdir -p "$root"/{conf,spool,tmp,state,cache,log,out}
  chmod 755 "$root" "$root"/conf
  chmod 1777 "$root"/out "$root"/tmp
  cat > "$root/conf/cups-files.conf" <<CONF
ServerRoot $root/conf
RequestRoot $root/spool
TempDir $root/tmp
StateDir $root/state
CacheDir $root/cache
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice Yes
User lp
Group lp
SystemGroup root
CONF
  cat > "$root/conf/cupsd.conf" <<CONF
Listen $root/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat > "$root/conf/cups-pdf.conf" <<CONF
Out $root/out
AnonDirName $root/out
Label 0
Log $root/log
CONF
  cp /etc/cups/mime.types /etc/cups/mime.convs "$root/conf/" 2>/dev/null || true
  cupsd -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" -f > "$root/log/cupsd.out" 2>&1 &
  echo $! > "$root/cupsd.pid"
  for _ in $(seq 50); do [ -S "$root/cups.sock" ] && break; sleep 0.1; done
  [ -S "$root/cups.sock" ] || { echo "cupsd did not start" >&2; cat "$root/log/cupsd.out" "$root/log/error_log" >&2 2>/dev/null; exit 1; }
  ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  lpadmin -h "$root/cups.sock" -p MurovelTestPDF -E -v cups-pdf:/ -P "$ppd" >&2
  lpadmin -h "$root/cups.sock" -d MurovelTestPDF >&2
  echo "$root/cups.sock"
  ;;
stop)
  if [ -f "$root/cupsd.pid" ]; then
    kill "$(cat "$root/cupsd.pid")" 2>/dev/null || true
    rm -f "$root/cupsd.pid"
  fi
  ;;
*) echo "start or stop" >&2; exit 2 ;;
esac
