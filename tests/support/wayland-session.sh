# Sourced after x-session.sh by the scripts that give a test a Wayland
# session of its own: a real compositor with Xwayland, on the session bus
# of x-session.sh, its settings in the session's own folders.
#
#   wayland_session_start_mutter PIXELS SCALE
#       mutter --wayland --nested on a private Xvfb of PIXELS (WxH), its one
#       output at SCALE; exports KOSTICKOVNA_SCREEN (the Xvfb display),
#       WAYLAND_DISPLAY and DISPLAY (Xwayland), returns once both serve.
#       A mutter without a nested mode (49 and later) runs headless with one
#       virtual monitor of PIXELS, set to SCALE (tests/support/mutter-scale),
#       and KOSTICKOVNA_SCREEN is unset
#   wayland_session_start_kwin PIXELS SCALE
#       kwin_wayland --x11-display --xwayland on a private Xvfb, the same way
# Both export KOSTICKOVNA_XWAYLAND_SCALE where the compositor leaves X11
# programs to scale themselves (wayland_session_tell_xwayland_scale).

# Waits until the compositor has started its first client, which writes its
# process id and the displays it was given: that client runs only once the
# compositor serves Wayland and Xwayland clients. It stays until the session
# ends, since mutter ends with the command it started.
wayland_session_wait_ready() {
  local name=$1 pid=$2 line="" fd
  # Opened for writing too, so the open does not wait for the writer.
  exec {fd}<>"$workdir/ready"
  read -r -t 30 -u "$fd" line || true
  exec {fd}<&-
  local -a fields
  read -r -a fields <<<"$line"
  if [[ ${#fields[@]} -lt 3 ]]; then
    cat "$workdir/$name.log" >&2
    kill -0 "$pid" 2>/dev/null || fail "$name ended at start-up"
    fail "$name did not serve Wayland and Xwayland clients within 30 s"
  fi
  x_session_track "${fields[0]}"
  export WAYLAND_DISPLAY=${fields[1]} DISPLAY=${fields[2]}
  # Xwayland's cookie, where the compositor made one.
  if [[ -n "${fields[3]:-}" ]]; then
    export XAUTHORITY=${fields[3]}
  fi
}

# The first client the compositor starts: it tells the displays, then waits.
wayland_session_ready_command() {
  mkfifo "$workdir/ready"
  cat >"$workdir/ready.sh" <<SCRIPT
#!/bin/sh
printf '%s %s %s %s\\n' "\$\$" "\$WAYLAND_DISPLAY" "\$DISPLAY" "\$XAUTHORITY" >"$workdir/ready"
exec sleep infinity
SCRIPT
  chmod +x "$workdir/ready.sh"
}

wayland_session_start_mutter() {
  local pixels=$1 scale=$2 backend
  if mutter --help 2>&1 | grep -q -- --nested; then
    x_session_start_x "$pixels"
    export KOSTICKOVNA_SCREEN=$DISPLAY
    backend=(--nested)
  else
    unset KOSTICKOVNA_SCREEN
    backend=(--headless --virtual-monitor "$pixels")
  fi
  x_session_start_bus
  # Its settings from a file of the session's own: fractional scales
  # allowed, no animations (a window appears at its place and size at once).
  mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
  cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<KEYFILE
[org/gnome/mutter]
experimental-features=['scale-monitor-framebuffer']
[org/gnome/desktop/interface]
enable-animations=false
KEYFILE
  wayland_session_ready_command
  # The nested backend's one output: its mode and scale.
  DBUS_SESSION_BUS_ADDRESS=$x_session_bus GSETTINGS_BACKEND=keyfile \
    MUTTER_DEBUG_DUMMY_MODE_SPECS="$pixels" MUTTER_DEBUG_DUMMY_MONITOR_SCALES="$scale" \
    mutter --wayland "${backend[@]}" --wayland-display wayland-kostickovna "$workdir/ready.sh" \
    >"$workdir/mutter.log" 2>&1 &
  x_session_track $!
  wayland_session_wait_ready mutter $!
  # A headless mutter's virtual monitor starts at scale 1; it takes the
  # output's scale as GNOME's Settings would set it.
  if [[ -z "${KOSTICKOVNA_SCREEN:-}" && "$scale" != 1 ]]; then
    DBUS_SESSION_BUS_ADDRESS=$x_session_bus "$(dirname "${BASH_SOURCE[0]}")/mutter-scale" "$scale" \
      || fail "mutter did not take the scale $scale"
  fi
  wayland_session_tell_xwayland_scale "$pixels" "$scale"
}

# Where Xwayland's screen counts device pixels rather than the output's
# logical ones (KWin 6; mutter 49 and later, twice the logical size at 1.5),
# the compositor leaves X11 programs to scale themselves, and the desktop's
# session tells them the scale: Xft.dpi in the X resources, as `xrdb` writes
# it (Plasma's session, GNOME's settings daemon). So does this one, and it
# exports the scale as KOSTICKOVNA_XWAYLAND_SCALE. Qt reads it only where no
# font DPI of its own is pinned, as none is in a desktop's session.
#   wayland_session_tell_xwayland_scale PIXELS SCALE
wayland_session_tell_xwayland_scale() {
  local logical xwayland_width xwayland_scale dpi
  logical=$(awk -v p="${1%x*}" -v s="$2" 'BEGIN { printf "%d", p / s + 0.5 }')
  # awk reads to the end: an early exit would end xdpyinfo on a broken pipe.
  xwayland_width=$(xdpyinfo | awk '/dimensions:/ && !found { split($2, d, "x"); print d[1]; found = 1 }')
  [[ -n "$xwayland_width" && "$xwayland_width" != "$logical" ]] || return 0
  xwayland_scale=$(awk -v x="$xwayland_width" -v l="$logical" 'BEGIN { printf "%g", x / l }')
  dpi=$(awk -v s="$xwayland_scale" 'BEGIN { printf "%d", 96 * s + 0.5 }')
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi
"
  export KOSTICKOVNA_XWAYLAND_SCALE=$xwayland_scale
  unset QT_FONT_DPI
}

wayland_session_start_kwin() {
  local pixels=$1 scale=$2
  # KWin takes the output's size in logical pixels.
  local width height
  width=$(awk -v p="${pixels%x*}" -v s="$scale" 'BEGIN { printf "%d", p / s + 0.5 }')
  height=$(awk -v p="${pixels#*x}" -v s="$scale" 'BEGIN { printf "%d", p / s + 0.5 }')
  # Nested in a private Xvfb: KWin 6 applies --scale to a window of its
  # own, not to its virtual backend's output.
  x_session_start_x "$pixels"
  export KOSTICKOVNA_SCREEN=$DISPLAY
  local screen=$DISPLAY
  x_session_start_bus
  # kwin_wayland carries a file capability, which a container may not grant
  # on exec; a copy carries none.
  local kwin=kwin_wayland
  if ! kwin_wayland --version >/dev/null 2>&1; then
    cp "$(command -v kwin_wayland)" "$workdir/kwin_wayland"
    kwin=$workdir/kwin_wayland
  fi
  # KWin 6 takes its outputs' scale from its output settings, which it keeps
  # per connector, and not from --scale: the nested output's is written in
  # the session's own settings first. KWin 5 reads --scale and not this file.
  cat >"$XDG_CONFIG_HOME/kwinoutputconfig.json" <<JSON
[
  {"name": "outputs", "data": [
    {"connectorName": "X11-0", "scale": $scale,
     "mode": {"width": ${pixels%x*}, "height": ${pixels#*x}, "refreshRate": 60000}}]},
  {"name": "setups", "data": [
    {"lidClosed": false, "outputs": [
      {"enabled": true, "outputIndex": 0, "position": {"x": 0, "y": 0}, "priority": 0}]}]}
]
JSON
  wayland_session_ready_command
  DBUS_SESSION_BUS_ADDRESS=$x_session_bus "$kwin" --x11-display "$screen" --width "$width" \
    --height "$height" --scale "$scale" --xwayland --socket wayland-kostickovna \
    --no-lockscreen --no-global-shortcuts --no-kactivities "$workdir/ready.sh" \
    >"$workdir/kwin.log" 2>&1 &
  x_session_track $!
  wayland_session_wait_ready kwin $!
  wayland_session_tell_xwayland_scale "$pixels" "$scale"
}
