# Sourced by the Wayland rigs (with_sway.sh, with_kwin.sh): usage: wayland_rig "$0" "$@"
#
# sway refuses to run as root and KWin drops root's rights, so a rig started as root (as CI starts it)
# makes an unprivileged user of its own and runs itself again as that user. Then it makes a folder of
# its own for the run: `work`, with the runtime folder, HOME and an empty folder of portal backends
# (XDG_DESKTOP_PORTAL_DIR, which a rig fills or leaves empty), removed at exit.
DESK_USER=wordlark-desk

wayland_rig() {
    if [ "$(id -u)" = 0 ]; then
        # ctest starts rigs side by side: one of them makes the user.
        flock /run/wordlark-desk-user.lock sh -c "id -u $DESK_USER >/dev/null 2>&1 ||
            useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin $DESK_USER"
        for path in "${WORDLARK_BUILD:-build}" "${WORDLARK_SOURCE:-.}"; do
            wayland_rig_grant_reading "$(realpath "$path")"
        done
        exec setpriv --reuid=$DESK_USER --regid=$DESK_USER --clear-groups env -u XDG_RUNTIME_DIR HOME=/nonexistent "$@"
    fi
    work=$(mktemp -d)
    trap wayland_rig_cleanup EXIT
    mkdir -m 700 "$work/run" "$work/home"
    mkdir "$work/portals"
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DESKTOP_PORTAL_DIR="$work/portals"
    export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
    export GDK_BACKEND=wayland XDG_SESSION_TYPE=wayland
    unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
}

# A checkout in a folder only root may enter (/root, as CI has it) is opened to the rig's user alone.
wayland_rig_grant_reading() {
    setpriv --reuid=$DESK_USER --regid=$DESK_USER --clear-groups test -r "$1" -a -x "$1" && return 0
    local folder="$1"
    while [ "$folder" != / ]; do
        folder=$(dirname "$folder")
        setfacl -m "u:$DESK_USER:x" "$folder"
    done
    flock /run/wordlark-desk-user.lock setfacl -R -m "u:$DESK_USER:rX" "$1"
    setpriv --reuid=$DESK_USER --regid=$DESK_USER --clear-groups test -r "$1" -a -x "$1" || {
        echo "the rig's user $DESK_USER cannot read $1" >&2
        exit 1
    }
}

wayland_rig_cleanup() {
    # The document portal, started with the bus, mounts its file system in the runtime folder.
    fusermount3 -uz "$work/run/doc" 2>/dev/null || fusermount -uz "$work/run/doc" 2>/dev/null
    rm -rf "$work"
}
