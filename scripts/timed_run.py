"""The wall-clock time of one program run, for the benchmarks."""
import subprocess
import threading
import time


def timed_run(command, limit, **arguments):
    """Seconds from the start of command to its end; exits when it fails.

    subprocess.run with a timeout waits by polling, asleep up to 50 ms between
    looks, which rounds every time up to that grid; this wait blocks, and a
    timer ends a run that overstays its limit (in seconds)."""
    start = time.perf_counter()
    run = subprocess.Popen(command, stdin=subprocess.DEVNULL, **arguments)
    timer = threading.Timer(limit, run.kill)
    timer.start()
    status = run.wait()
    elapsed = time.perf_counter() - start
    timer.cancel()
    if status != 0:
        raise SystemExit(f"{' '.join(command)} ended with {status}")
    return elapsed
