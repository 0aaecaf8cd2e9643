#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with a fresh, unlocked GNOME keyring in a
# temporary data folder, so that the Secret Service the command talks to is real. The keyring's
# password is a throwaway one (an empty password makes the daemon create no login keyring).
set -euo pipefail
keyring_home=$(mktemp -d)
trap 'rm -rf "$keyring_home"' EXIT
export XDG_DATA_HOME="$keyring_home/data" XDG_RUNTIME_DIR="$keyring_home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- bash -c '
  eval "$(printf "throwaway-test-keyring" | gnome-keyring-daemon --unlock --components=secrets)" >/dev/null
  "$@"' keyring-session "$@"
