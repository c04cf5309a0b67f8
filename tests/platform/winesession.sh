#!/bin/sh
# The Wine session that the registry suite runs in: the set-up and clean-up of its ctest fixture,
# and the run of a program in it.
#
#   winesession.sh start|stop PREFIX WINE64 WINESERVER
#   winesession.sh run PREFIX WINE64 WINESERVER PROGRAM.exe
#
# start creates the prefix when it is missing (the first run on a machine: about half a minute)
# and keeps one wineserver running for the suite, with Wine's own services, so that the suite
# neither waits for them nor leaves them holding its output open. A prefix whose creation was cut
# short is made again from scratch. stop ends the server and everything that runs under it.
# Nothing needs a display: none is offered, so nothing waits for one.
set -eu
action=$1
prefix=$2
wine=$3
server=$4
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml=d"
unset DISPLAY WAYLAND_DISPLAY

case $action in
start)
    # A server left from an earlier run that ended without its clean-up.
    [ -d "$prefix" ] && "$server" -k >/dev/null 2>&1 || true
    created="$prefix/.tavix-created"
    [ -e "$created" ] || rm -rf "$prefix"
    mkdir -p "$prefix"
    "$server" -p </dev/null >/dev/null 2>&1
    log="$prefix/wineboot.log"
    if ! "$wine" wineboot --init </dev/null >"$log" 2>&1; then
        cat "$log"
        exit 1
    fi
    touch "$created"
    ;;
run)
    exec "$wine" "$5"
    ;;
stop)
    "$server" -k >/dev/null 2>&1 || true
    ;;
*)
    echo "usage: $0 start|run|stop PREFIX WINE64 WINESERVER [PROGRAM]" >&2
    exit 2
    ;;
esac
