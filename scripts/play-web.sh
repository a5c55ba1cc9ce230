#!/bin/sh
# Builds the browser version and serves it, to play in a browser or on a phone.
#   scripts/play-web.sh                  build, then serve build/web on http://127.0.0.1:8080/
#   scripts/play-web.sh --host 0.0.0.0   serve on every address (reach it from a phone on the same network)
#   scripts/play-web.sh --port 9000      another port
#   scripts/play-web.sh --no-serve       only build
set -e
cd "$(dirname "$0")/.."
HOST=127.0.0.1
PORT=8080
SERVE=1
while [ $# -gt 0 ]; do
  case "$1" in
    --host) HOST="$2"; shift 2 ;;
    --port) PORT="$2"; shift 2 ;;
    --no-serve) SERVE=0; shift ;;
    -h | --help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "play-web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done
scripts/web/install-deps.sh
scripts/web/build.sh
[ "$SERVE" = 1 ] || exit 0
echo "Zumlo is at http://$HOST:$PORT/ (Ctrl-C stops it)"
if [ "$HOST" != 127.0.0.1 ] && [ "$HOST" != localhost ]; then
  for a in $(hostname -I 2>/dev/null); do echo "  from a phone on the same network: http://$a:$PORT/"; done
  echo "  (browsers keep the offline copy and the home-screen install for https or 127.0.0.1 only)"
fi
exec /usr/bin/python3 -m http.server "$PORT" --bind "$HOST" --directory build/web
