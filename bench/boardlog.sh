# shellcheck shell=bash
# Sourced by the benchmark scripts: what they read from the board's log (run with
# QT_LOGGING_RULES="tavix.*.debug=true", or at least tavix.clock and tavix.db at debug level), and
# the picture of its first page that bench/screenwatch waits for.

# What the screen shows once the board's first page is there, at 1920x1080 with the demo's
# settings (default colours): the firm's name, the heading and the clock in their colours, a
# first row in the alternate row colour and, at the bottom of the grid, rows in both colours
# with their text (an empty grid is all one colour).
board_probes=(
    --probe firm-name:79,12,400,28:D6E9FE
    --probe heading:560,38,800,32:FBEFAA
    --probe clock:1650,8,260,34:F0F8FF
    --probe first-row:1905,131,1,26:6D6D74
    --probe bottom-rows:1905,990,1,68:6D6D74
    --probe bottom-text:60,1000,1840,58:F0F0F0
)

# board_longest_tick_gap LOG: the longest gap in seconds between two ticks of the clock (it ticks
# every second on the GUI thread, so anything that holds that thread shows here), from the
# moment the board is on screen.
board_longest_tick_gap()
{
    awk '/ tavix\.board info: The board is on screen/ { on = 1 }
        on && / tavix\.clock debug: tick/ {
            split($2, t, ":"); s = t[1] * 3600 + t[2] * 60 + t[3]
            if (n++) { g = s - last; if (g < 0) g += 86400; if (g > max) max = g }
            last = s
        }
        END { printf "%.2f", max }' "$1"
}

# board_loads LOG: one line per load of the day, "ROWS MS": its rows and its milliseconds.
board_loads()
{
    grep -a ' tavix\.db debug: Loaded ' "$1" \
        | awk '{ for (i = 1; i <= NF; ++i) if ($i == "Loaded") print $(i + 1), $(i + 4) }' || true
}
