# Sourced by the screenshot and soak scripts, after they start the simulator in the
# background ($simpid) with its output going to $simlog.
# waitforsim: returns once the simulator has printed READY; stops the script, showing the
# simulator's log, when the simulator exits first or is not ready within 20 seconds.
waitforsim() {
    tries=0
    until grep -q '^READY' "$simlog"; do
        tries=$((tries + 1))
        if [ $tries -gt 400 ] || ! kill -0 "$simpid" 2>/dev/null; then
            echo "nuvela-sim did not start:" >&2
            cat "$simlog" >&2
            exit 1
        fi
        sleep 0.05
    done
}
