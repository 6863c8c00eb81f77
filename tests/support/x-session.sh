# Sourced by the scripts that give a test a desktop of its own: a scratch
# folder, a private X server and, when asked, a window manager.
# Everything started here is ended, and the folder removed, when the script
# exits, whether the test passed or failed. The caller defines fail().
#
#   x_session_begin            makes $workdir and a private runtime folder,
#                              exports XDG_RUNTIME_DIR, arms the clean-up
#   x_session_start_x SIZE     starts Xvfb at WIDTHxHEIGHT, exports DISPLAY
#   x_session_start_openbox    starts openbox, returns once it manages
#   x_session_start_fluxbox    starts fluxbox, returns once it manages
#   x_session_start_metacity   starts metacity, returns once it manages
#   x_session_start_mutter     starts mutter, returns once it manages
#   x_session_start_xfwm4      starts xfwm4, returns once it manages
#   x_session_start_kwin       starts KWin, returns once it manages
#   x_session_track PID [SIG]  ends PID with the session too (SIGTERM, or SIG)

x_session_pids=()
x_session_signals=()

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
  rm -rf "$workdir" "$x_session_runtime"
}

x_session_begin() {
  workdir=$(mktemp -d)
  # Inside the caller's runtime folder: the suite's is short enough for the
  # sockets of the buses started here, a folder in the build tree may not be.
  x_session_runtime=$(mktemp -d -p "${XDG_RUNTIME_DIR:-$workdir}")
  export XDG_RUNTIME_DIR=$x_session_runtime
  trap x_session_end EXIT
  trap 'exit 130' INT TERM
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

# A session bus of the session's own for a window manager that needs one;
# the address in $x_session_bus, its socket in the short runtime folder. The
# test itself stays off it. The bus starts no services on demand: one started
# so (KWin asks for kglobalaccel) would outlive the session.
x_session_start_bus() {
  [[ -z "${x_session_bus:-}" ]] || return 0
  cat >"$workdir/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$x_session_runtime</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  dbus-daemon --config-file="$workdir/bus.conf" --fork --nopidfile --print-address=3 \
    --print-pid=4 3>"$workdir/bus-address" 4>"$workdir/bus-pid" || fail "dbus-daemon did not start"
  x_session_track "$(cat "$workdir/bus-pid")"
  x_session_bus=$(head -n 1 "$workdir/bus-address")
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
