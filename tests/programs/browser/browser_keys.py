"""Preview key scripts (tmux's key names, 'text' in quotes) as the key
events a browser delivers for them on a US keyboard: KeyboardEvent.code,
.key, the Windows virtual key code and the text typed, as the DevTools
protocol's Input.dispatchKeyEvent takes them."""

import shlex

ALT, CTRL, SHIFT = 1, 2, 8

# name: (code, key, virtual key code, text)
NAMED = {
    "Up": ("ArrowUp", "ArrowUp", 38, ""),
    "Down": ("ArrowDown", "ArrowDown", 40, ""),
    "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "Right": ("ArrowRight", "ArrowRight", 39, ""),
    "Home": ("Home", "Home", 36, ""),
    "End": ("End", "End", 35, ""),
    "NPage": ("PageDown", "PageDown", 34, ""),
    "PPage": ("PageUp", "PageUp", 33, ""),
    "IC": ("Insert", "Insert", 45, ""),
    "DC": ("Delete", "Delete", 46, ""),
    "BSpace": ("Backspace", "Backspace", 8, ""),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Escape": ("Escape", "Escape", 27, ""),
    "Tab": ("Tab", "Tab", 9, ""),
    "Space": ("Space", " ", 32, " "),
}
NAMED.update({f"F{n}": (f"F{n}", f"F{n}", 111 + n, "") for n in range(1, 13)})
NAMED.update({f"KP{n}": (f"Numpad{n}", str(n), 96 + n, str(n)) for n in range(10)})

# The US keyboard's typewriter keys: code, unshifted, shifted, virtual key.
TYPEWRITER = [(f"Key{c}", c.lower(), c, ord(c)) for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"]
TYPEWRITER += [(f"Digit{d}", d, s, ord(d)) for d, s in zip("1234567890", "!@#$%^&*()")]
TYPEWRITER += [("Minus", "-", "_", 189), ("Equal", "=", "+", 187), ("BracketLeft", "[", "{", 219),
               ("BracketRight", "]", "}", 221), ("Semicolon", ";", ":", 186), ("Quote", "'", '"', 222),
               ("Backquote", "`", "~", 192), ("Backslash", "\\", "|", 220), ("Comma", ",", "<", 188),
               ("Period", ".", ">", 190), ("Slash", "/", "?", 191)]


def character_event(character, modifiers=0):
    if character == " ":
        code, key, vk, text = NAMED["Space"]
        return {"code": code, "key": key, "windowsVirtualKeyCode": vk, "text": text, "modifiers": modifiers}
    for code, plain, shifted, vk in TYPEWRITER:
        if character in (plain, shifted):
            held = modifiers | (SHIFT if character == shifted and character != plain else 0)
            typed = "" if held & (CTRL | ALT) else character
            return {"code": code, "key": character, "windowsVirtualKeyCode": vk, "text": typed,
                    "modifiers": held}
    raise ValueError(f"no US key types {character!r}")


def token_events(token):
    """The key events of one token of a key script."""
    if len(token) >= 2 and token[0] == "'" and token[-1] == "'":
        return [character_event(c) for c in token[1:-1]]
    modifiers = 0
    prefixes = {"S-": SHIFT, "C-": CTRL, "M-": ALT}
    while len(token) > 2 and token[:2] in prefixes:
        modifiers |= prefixes[token[:2]]
        token = token[2:]
    if token in NAMED:
        code, key, vk, text = NAMED[token]
        return [{"code": code, "key": key, "windowsVirtualKeyCode": vk,
                 "text": "" if modifiers & (CTRL | ALT) else text, "modifiers": modifiers}]
    if len(token) == 1:
        return [character_event(token, modifiers)]
    raise ValueError(f"unknown key {token!r}")


def tokens(script):
    """The tokens of a key script: blanks separate them, quotes keep a text whole."""
    lexer = shlex.shlex(script, posix=False)
    lexer.whitespace_split = True
    lexer.commenters = ""
    return list(lexer)
