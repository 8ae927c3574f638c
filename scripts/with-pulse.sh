#!/usr/bin/env bash
# Runs a command against a private PulseAudio server with a null sink, started for it and
# stopped after it.
# Usage: scripts/with-pulse.sh COMMAND [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/lib/pulse.sh"
trap pulse_stop EXIT
pulse_start
"$@"
