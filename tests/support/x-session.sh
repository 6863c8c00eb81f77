# Sourced by the scripts that give a test a desktop of its own: a scratch
# folder, a private X server and, when asked, a window manager.
# Everything started here is ended, and the folders removed, when the test
# ends, however it ends: passed or failed (the exit trap), interrupted with
# Ctrl+C (SIGINT, the same trap), or killed with its process tree by ctest's
# timeout (SIGKILL, no trap runs). For that last case a watchdog outside the
# tree (support/session-reaper) waits for the script to vanish and ends every
# process still carrying the session's runtime folder in its environment,
# then removes the folders. Everything started here stays in the script's
# tree too (nothing forks itself away), so ctest's kill reaches it directly.
# The caller defines fail().
#
#   x_session_begin            makes $workdir and a private runtime folder,
#                              exports XDG_RUNTIME_DIR, arms the clean-up
#                              and the watchdog
#   x_session_start_x SIZE     starts Xvfb at WIDTHxHEIGHT, exports DISPLAY
#   x_session_start_openbox    starts openbox, returns once it manages
#   x_session_start_fluxbox    starts fluxbox, returns once it manages
#   x_session_start_metacity   starts metacity, returns once it manages
#   x_session_start_mutter     starts mutter, returns once it manages
#   x_session_start_xfwm4      starts xfwm4, returns once it manages
#   x_session_start_kwin       starts KWin, returns once it manages
#   x_session_start_bus [--services]
#                              starts a session bus, its address in
#                              $x_session_bus (see below)
#   x_session_track PID [SIG]  ends PID with the session too (SIGTERM, or SIG)

x_session_pids=()
x_session_signals=()
x_session_reaper=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/session-reaper

x_session_track() {
  x_session_pids+=("$1")
  x_session_signals+=("${2:-TERM}")
}

x_session_end() {
  local pid i
  for i in "${!x_session_pids[@]}"; do
    kill -s "${x_session_signals[$i]}" "${x_session_pids[$i]}" 2>/dev/null || true
  done
  for pid in "${x_session_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  # Then whatever they started that outlived them, and the folders.
  env -u XDG_RUNTIME_DIR "$x_session_reaper" end "$x_session_runtime" "$workdir" $$ || true
}

x_session_begin() {
  workdir=$(mktemp -d)
  # Inside the caller's runtime folder: the suite's is short enough for the
  # sockets of the buses started here, a folder in the build tree may not be.
  x_session_runtime=$(mktemp -d -p "${XDG_RUNTIME_DIR:-$workdir}")
  export XDG_RUNTIME_DIR=$x_session_runtime
  trap x_session_end EXIT
  trap 'exit 130' INT TERM
  # In a session of its own, so neither ctest's kill of the tree nor a
  # Ctrl+C reaches it, and without the marker it looks for.
  env -u XDG_RUNTIME_DIR setsid --fork "$x_session_reaper" watch $$ "$x_session_runtime" "$workdir" \
    </dev/null >/dev/null 2>&1
}

# Reads one line from a file a child writes, waiting at most `seconds`.
x_session_read_line() {
  local file=$1 seconds=$2 line=""
  exec {fd}<"$file"
  read -r -t "$seconds" -u "$fd" line || true
  exec {fd}<&-
  printf '%s' "$line"
}

x_session_start_x() {
  # The X server picks a free display number itself and tells it on a
  # pipe, so parallel runs never race for one.
  mkfifo "$workdir/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$workdir/display" \
    >"$workdir/xvfb.log" 2>&1 &
  x_session_track $!
  local display
  display=$(x_session_read_line "$workdir/display" 20)
  [[ -n "$display" ]] || { cat "$workdir/xvfb.log" >&2; fail "Xvfb did not start within 20 s"; }
  export DISPLAY=":$display"
}

# Waits until the window manager `name` has claimed the screen.
x_session_wait_wm() {
  local name=$1 deadline=$((SECONDS + 20))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    ((SECONDS < deadline)) || { cat "$workdir/$name.log" >&2; fail "$name did not start within 20 s"; }
    sleep 0.05
  done
}

x_session_start_openbox() {
  # Its own empty configuration and cache folders, so the caller's settings
  # play no part and its log stays here; ready once it has claimed the screen.
  mkdir -p "$workdir/openbox-config" "$workdir/openbox-cache"
  XDG_CONFIG_HOME="$workdir/openbox-config" XDG_CACHE_HOME="$workdir/openbox-cache" \
    openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
  x_session_track $!
  x_session_wait_wm openbox
}

x_session_start_fluxbox() {
  # fluxbox keeps its settings under $HOME/.fluxbox: a home of its own.
  mkdir -p "$workdir/fluxbox-home"
  HOME="$workdir/fluxbox-home" fluxbox >"$workdir/fluxbox.log" 2>&1 &
  # Its SIGTERM handler can deadlock; it keeps nothing worth saving here.
  x_session_track $! KILL
  x_session_wait_wm fluxbox
}

x_session_start_metacity() {
  # Its settings in memory: none of the caller's, nothing written.
  GSETTINGS_BACKEND=memory metacity --no-composite >"$workdir/metacity.log" 2>&1 &
  x_session_track $!
  x_session_wait_wm metacity
}

# A session bus of the session's own, for a window manager that needs one;
# the address in $x_session_bus, its socket in the short runtime folder. The
# test itself stays off it. It starts no services on demand: what a window
# manager would start so (KWin, kglobalaccel) plays no part in the tests.
# With --services it starts the desktop's, as a login session's bus does;
# they carry the session's runtime folder and end with it like the rest.
x_session_start_bus() {
  [[ -z "${x_session_bus:-}" ]] || return 0
  local services=""
  [[ "${1:-}" != --services ]] || services="<standard_session_servicedirs/>"
  cat >"$workdir/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$x_session_runtime</listen>
  $services
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  # In the foreground (no --fork, which would take it out of the test's
  # process tree and out of reach of ctest's kill); it tells its address on
  # a pipe once it listens.
  mkfifo "$workdir/bus-address"
  dbus-daemon --config-file="$workdir/bus.conf" --nofork --nopidfile --print-address=3 \
    3>"$workdir/bus-address" >"$workdir/bus.log" 2>&1 &
  x_session_track $!
  x_session_bus=$(x_session_read_line "$workdir/bus-address" 20)
  [[ -n "$x_session_bus" ]] || { cat "$workdir/bus.log" >&2; fail "dbus-daemon did not start within 20 s"; }
}

x_session_start_mutter() {
  x_session_start_bus
  # GNOME's window manager and compositor on X11, its settings in memory.
  DBUS_SESSION_BUS_ADDRESS=$x_session_bus GSETTINGS_BACKEND=memory \
    mutter --x11 --replace >"$workdir/mutter.log" 2>&1 &
  x_session_track $!
  x_session_wait_wm mutter
}

x_session_start_kwin() {
  x_session_start_bus
  # KDE Plasma's window manager, its settings in the session's home.
  DBUS_SESSION_BUS_ADDRESS=$x_session_bus QT_QPA_PLATFORM=xcb kwin_x11 --replace \
    >"$workdir/kwin.log" 2>&1 &
  x_session_track $!
  x_session_wait_wm kwin
}

x_session_start_xfwm4() {
  x_session_start_bus
  # Xfce's window manager and compositor; with no settings service on its bus
  # it keeps its defaults.
  DBUS_SESSION_BUS_ADDRESS=$x_session_bus xfwm4 --sm-client-disable >"$workdir/xfwm4.log" 2>&1 &
  x_session_track $!
  x_session_wait_wm xfwm4
}
