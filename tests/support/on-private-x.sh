#!/bin/sh
# Runs a command on an X server of its own (720x1280, no network listener) and exits with its status.
#   tests/support/on-private-x.sh COMMAND [ARGUMENT ...]
# The server picks a free display number itself (-displayfd) and says it once it takes connections, so any
# number of these can start at once. (xvfb-run -a picks the number before the server starts: runs started
# together can end up on one display, where all but one are refused.)
# -noreset: by default the server resets when its last client leaves, and a client that connects during the
# reset is refused ("unable to open display"). A test that looks at the game's window with xwininfo leaves and
# comes back while the game starts; on a loaded machine the game was sometimes the one refused.
set -u
dir=$(mktemp -d)
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2> /dev/null
        wait "$xvfb" 2> /dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# Only clients holding the cookie get in, as with xvfb-run. The server takes the cookies of its file whatever
# display they are written for; the client's entry is written for the number once the server has said it.
cookie=$(mcookie)
: > "$dir/auth"
xauth -q -f "$dir/auth" add :0 . "$cookie"
mkfifo "$dir/display"
Xvfb -displayfd 3 -auth "$dir/auth" -screen 0 720x1280x24 -nolisten tcp -noreset 3> "$dir/display" > "$dir/xvfb.log" 2>&1 &
xvfb=$!
read -r number < "$dir/display"
if [ -z "${number:-}" ]; then
    echo "on-private-x: the X server did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi
xauth -q -f "$dir/auth" add ":$number" . "$cookie"
XAUTHORITY="$dir/auth" DISPLAY=":$number" "$@"
