# Sourced by scripts/demo and the benchmark scripts. demo_setup BUILD DEMO [JOBS] starts a
# private Firebird server in DEMO/fbserver with today's demo day of JOBS jobs (tavix_demoday's
# default when not given; tavix_demoday must be built in BUILD), installs the demo's password in
# DEMO/config, writes the settings given on standard input as the demo's settings file, and
# exports XDG_CONFIG_HOME and FIREBIRD so that a board started afterwards runs on them.
# demo_teardown DEMO stops the server; demo_server_pid DEMO prints its PID.

demo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
demo_fbserver="$demo_root/tools/fbserver/fbserver"

demo_setup()
{
    local build=$1 demo=$2 jobs=${3:-}
    local server="$demo/fbserver" config="$demo/config"
    mkdir -p "$demo" "$config/QUBEN Computers"
    "$demo_fbserver" setup "$server" >/dev/null
    "$build/tools/demodb/tavix_demoday" ${jobs:+--jobs "$jobs"} "$(date +%F)" "$(date +%H:%M)" \
        "$demo/business.sql" "$demo/config.sql" "localhost:TAVIXDEMO"
    "$demo_fbserver" createdb "$server" CONFIGTLN 3 "$demo_root/tools/schema/config.sql" \
        "$demo/config.sql" >/dev/null
    "$demo_fbserver" createdb "$server" TAVIXDEMO 1 "$demo_root/tools/schema/business.sql" \
        "$demo/business.sql" >/dev/null
    install -m 600 "$server/SYSDBA.password" "$config/QUBEN Computers/Tavix.password"
    cat > "$config/QUBEN Computers/Tavix.reg"
    export XDG_CONFIG_HOME="$config"
    export FIREBIRD="$server/client"
}

demo_teardown()
{
    "$demo_fbserver" stop "$1/fbserver" >/dev/null 2>&1 || true
}

# The server's PID, 0 when none runs (never a PID for kill: 0 is the caller's process group).
demo_server_pid()
{
    cut -d' ' -f1 "$1/fbserver/server.pid" 2>/dev/null || echo 0
}

# A private X server of the given size, with any further Xvfb options given; sets DISPLAY and
# demo_xvfb (its PID).
demo_start_xvfb()
{
    local display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 "${1:-1920x1080}x24" -nolisten tcp "${@:2}" >/dev/null 2>&1 &
    demo_xvfb=$!
    export DISPLAY="$display"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "Xvfb did not start" >&2
    return 1
}
