#!/usr/bin/env python3
"""Kills plectora-render while it writes a sample file over an old one, hundreds of times,
and counts what each kill left: the sample file must be either the old file or the complete
new one (never torn), and nothing else may be left in the folder.

Usage: scripts/kill-render.py PATH/TO/plectora-render [KILLS [NO_UNNAMED_FILES]]
KILLS of each signal (100 by default). NO_UNNAMED_FILES, a library loaded with LD_PRELOAD that
makes the folder refuse unnamed temporary files, adds the same kills with named ones.

SIGTERM and SIGINT must leave neither a torn file nor a leftover. SIGKILL must leave no torn
file; the leftovers it can leave (a kill in the moment between naming the finished file and
moving it over the old one, or while a named temporary file is written) are counted and
reported. As root it also counts, without judging,
what SIGKILL does to a file written in place by another user in a folder that takes no new
file from them."""
import hashlib
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import patternfile  # noqa: E402


def decaypattern():
    """Every step plays; tempo 30, decay: about 1.4 million samples to write."""
    steps = [patternfile.Step(39 + 2 * k) for k in range(1, 17)]
    return patternfile.encode(steps, nylon=True, tempo=30, decay=True)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main():
    render = sys.argv[1]
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    named = dict(os.environ, LD_PRELOAD=sys.argv[3]) if len(sys.argv) > 3 else None
    random.seed(1)
    with tempfile.TemporaryDirectory() as work:
        pattern = os.path.join(work, "decay.pat")
        with open(pattern, "wb") as f:
            f.write(decaypattern())
        target = os.path.join(work, "sample.raw")
        command = [render, "--seed", "1", pattern, target]

        old = os.urandom(20000)
        durations = []
        for _ in range(5):
            started = time.monotonic()
            subprocess.run(command, check=True)
            durations.append(time.monotonic() - started)
        duration = sorted(durations)[2]
        new = digest(target)

        # A folder that takes no new file from another user, who may write the target: it is
        # written in place, which a kill can tear. Counted, not judged.
        nobody = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        inplace = os.geteuid() == 0 and shutil.which("setpriv")

        failed = False
        runs = [("SIGTERM", signal.SIGTERM, True, [], None),
                ("SIGINT", signal.SIGINT, True, [], None),
                ("SIGKILL", signal.SIGKILL, False, [], None)]
        if named:
            runs += [("SIGTERM, named", signal.SIGTERM, True, [], named),
                     ("SIGINT, named", signal.SIGINT, True, [], named),
                     ("SIGKILL, named", signal.SIGKILL, False, [], named)]
        if inplace:
            runs.append(("SIGKILL, in place", signal.SIGKILL, None, nobody, None))
        for name, number, strict, user, environment in runs:
            torn = leftovers = midway = 0
            os.chmod(work, 0o555 if user else 0o755)
            for _ in range(kills):
                with open(target, "wb") as f:
                    f.write(old)
                os.chmod(target, 0o666)
                oldsum = digest(target)
                process = subprocess.Popen(user + command, stderr=subprocess.DEVNULL,
                                           env=environment)
                time.sleep(random.uniform(0, 0.9 * duration))
                process.send_signal(number)
                if process.wait() == -number:
                    midway += 1
                now = digest(target)
                if now not in (oldsum, new):
                    torn += 1
                others = set(os.listdir(work)) - {"decay.pat", "sample.raw"}
                leftovers += len(others)
                for other in others:
                    os.unlink(os.path.join(work, other))
            print(f"{name}: {kills} kills, {midway} while running: "
                  f"{torn} torn files, {leftovers} leftovers")
            if strict is not None and (torn or (strict and leftovers)):
                failed = True
        os.chmod(work, 0o755)
        print(f"one render takes {duration * 1000:.1f} ms (median of 5)")
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
