"""The BIOS keys of a key script, as the screen tool reads it: one scan
code and character a key."""

import subprocess


def script_keys(screen_tool, script):
    """The (scan code, character) pairs the script types, in order."""
    out = subprocess.run([screen_tool, "keys", script], capture_output=True, check=True).stdout.decode().split()
    return [(int(out[i], 16), int(out[i + 1], 16)) for i in range(0, len(out), 2)]
