#!/usr/bin/env bash
# A real window takes a real click: the game's program opens its window on a virtual X display, the X server's own
# pointer clicks its button, and the program logs the click. Exit 77 (skipped) where there is no virtual display.
# Usage: real_window_click.sh PROGRAM
set -uo pipefail
program=${1:?the game program}

# The script runs itself again inside the virtual display, with the folder to work in.
inner() {
    local work=$1
    local log=$work/log
    SDL_VIDEODRIVER=x11 "$program" --profile "$work/profile" -e Scene 2>"$log" &
    local pid=$!
    wait_for() {  # wait_for TEXT SECONDS
        for ((i = 0; i < $2 * 10; i++)); do
            grep -q "$1" "$log" && return 0
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        grep -q "$1" "$log"
    }
    local status=1
    if wait_for "Test scene started" 30; then
        # The window is the largest 4:3 size that fits the display (the design screen's 2048 x 1536, scaled), and the
        # button sits at (1024, 1180) of the design screen.
        local window width height
        window=$(xdotool search --sync --onlyvisible --name '^Tessaron$' | head -1)
        sleep 0.5
        eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
        width=$WIDTH
        height=$HEIGHT
        xdotool mousemove --window "$window" $((width / 2)) $((height * 1180 / 1536)) click 1
        if wait_for "Test scene: click 1" 10; then
            echo "the window took the click"
            status=0
        else
            echo "the click did not reach the button"
        fi
    else
        echo "the program did not start"
    fi
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    [[ $status == 0 ]] || cat "$log"
    return $status
}
if [[ ${2:-} == --inside ]]; then
    inner "$3"
    exit
fi
for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$program" --inside "$work"
