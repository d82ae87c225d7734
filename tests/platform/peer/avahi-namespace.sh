#!/usr/bin/env bash
# Runs its arguments as a command inside a private network namespace with a system bus and an
# avahi-daemon of its own, so that no multicast leaves the machine. Started by the discovery
# test as root through unshare --net --mount --pid --fork --mount-proc: when this script ends,
# the namespace's daemons end with it.
set -euo pipefail
mount -t tmpfs -o mode=0755 tmpfs /run
mkdir -p /run/dbus /run/avahi-daemon
ip link set lo up
# Two ends of one cable, both inside: interfaces that can multicast, joined to nothing outside.
ip link add qmpeer0 type veth peer name qmpeer1
ip addr add 10.77.0.1/24 dev qmpeer0
ip addr add 10.77.0.2/24 dev qmpeer1
ip link set qmpeer0 up
ip link set qmpeer1 up
dbus-daemon --system --fork
avahi-daemon --no-drop-root --no-chroot -D --no-rlimits
for _ in $(seq 100); do
    avahi-daemon -c 2>/dev/null && break
    sleep 0.1
done
"$@"
