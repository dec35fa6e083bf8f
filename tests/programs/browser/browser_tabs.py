"""One tab of a headless browser, the same few things either engine does
for the tests: load a page at a window size and pixel ratio, evaluate an
expression, type the tokens of a key script, touch, turn the wheel, take a
screenshot, and say what the page asked for and what went wrong. Chromium
is driven over the DevTools protocol (devtools.py), Firefox ESR over
WebDriver BiDi (bidi.py)."""

import base64
import json
import time

from bidi import Firefox
from browser_keys import ALT, CTRL, SHIFT, token_events
from devtools import Chromium

# Run in the page before its own script: the print dialog counted, not
# opened, and the policy's refusals kept.
BEFORE_PAGE = """window.printDialogs = 0; window.print = () => { window.printDialogs += 1; };
window.refused = [];
addEventListener('securitypolicyviolation', e => window.refused.push(e.violatedDirective + ' ' + e.blockedURI));"""

# WebDriver's key values for the keys a key script names by their code.
WEBDRIVER_KEYS = {
    "ArrowUp": "\uE013", "ArrowDown": "\uE015", "ArrowLeft": "\uE012", "ArrowRight": "\uE014",
    "Home": "\uE011", "End": "\uE010", "PageUp": "\uE00E", "PageDown": "\uE00F", "Insert": "\uE016",
    "Delete": "\uE017", "Backspace": "\uE003", "Enter": "\uE007", "Escape": "\uE00C", "Tab": "\uE004",
    "Space": " ",
}
WEBDRIVER_KEYS.update({f"F{n}": chr(0xE031 + n - 1) for n in range(1, 13)})
WEBDRIVER_KEYS.update({f"Numpad{n}": chr(0xE01A + n) for n in range(10)})
WEBDRIVER_MODIFIERS = [(SHIFT, "\uE008"), (CTRL, "\uE009"), (ALT, "\uE00A")]


class ChromiumTab:
    engine = "chromium"

    def __init__(self, browser, url, width, height, ratio, touch, downloads):
        self.browser = browser
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.call(f"{domain}.enable")
        if url.startswith("file:"):
            self.call("Network.emulateNetworkConditions",
                      {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.resize(width, height, ratio)
        if touch:
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        if downloads:
            browser.call("Browser.setDownloadBehavior",
                         {"behavior": "allow", "downloadPath": downloads, "eventsEnabled": True})
        self.call("Page.addScriptToEvaluateOnNewDocument", {"source": BEFORE_PAGE})
        self.call("Page.navigate", {"url": url})

    def call(self, method, params=None):
        return self.browser.call(method, params, self.session)

    def events(self, method):
        return [e["params"] for e in self.browser.events
                if e.get("method") == method and e.get("sessionId") == self.session]

    def resize(self, width, height, ratio=1):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})

    def evaluate(self, expression, wait=False):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": wait})
        if "exceptionDetails" in result:
            raise AssertionError(f"{expression[:200]}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def execute(self, source):
        """Runs a script in the page, its value not wanted."""
        self.evaluate(source + "\n;0")

    def press(self, token):
        for event in token_events(token):
            down = dict(event, type="keyDown" if event["text"] else "rawKeyDown")
            if not down["text"]:
                del down["text"]
            self.call("Input.dispatchKeyEvent", down)
            self.call("Input.dispatchKeyEvent", {k: v for k, v in event.items() if k != "text"} | {"type": "keyUp"})

    def insert_text(self, text):
        """What an on-screen keyboard sends: input events with no key code."""
        self.call("Input.insertText", {"text": text})

    def swipe(self, x, y, dx, dy, steps=8):
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        for step in range(1, steps + 1):
            self.call("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [
                {"x": x + dx * step / steps, "y": y + dy * step / steps}]})
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def tap(self, x, y):
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def wheel(self, x, y, dy, dx=0, ctrl=False):
        self.call("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y, "deltaX": dx, "deltaY": dy,
                                               "modifiers": CTRL if ctrl else 0})

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])

    def requests(self):
        return [e["request"]["url"] for e in self.events("Network.requestWillBeSent")]

    def errors(self):
        self.browser.pump(0.1)
        errors = [e["exceptionDetails"] for e in self.events("Runtime.exceptionThrown")]
        errors += [e["entry"] for e in self.events("Log.entryAdded") if e["entry"]["level"] == "error"]
        errors += [e for e in self.events("Runtime.consoleAPICalled") if e["type"] == "error"]
        return errors

    def close(self):
        self.call("Page.close")


class FirefoxTab:
    engine = "firefox"

    def __init__(self, browser, url, width, height, ratio, touch, downloads):
        self.browser = browser
        self.context = browser.call("browsingContext.create", {"type": "tab"})["context"]
        self.resize(width, height, ratio)
        self.preload = browser.call("script.addPreloadScript", {"functionDeclaration": f"() => {{ {BEFORE_PAGE} }}",
                                                                "contexts": [self.context]})["script"]
        browser.call("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def resize(self, width, height, ratio=1):
        self.browser.call("browsingContext.setViewport", {"context": self.context,
                                                          "viewport": {"width": width, "height": height},
                                                          "devicePixelRatio": ratio})

    def evaluate(self, expression, wait=False):
        result = self.browser.call("script.evaluate", {
            "expression": f"(async () => JSON.stringify(await ({expression})))()" if wait
            else f"JSON.stringify(({expression}))",
            "target": {"context": self.context}, "awaitPromise": wait, "resultOwnership": "none"})
        if result["type"] != "success":
            raise AssertionError(f"{expression[:200]}: {result.get('exceptionDetails')}")
        value = result["result"]
        return json.loads(value["value"]) if value["type"] == "string" else None

    def execute(self, source):
        """Runs a script in the page, its value not wanted."""
        result = self.browser.call("script.evaluate", {"expression": source, "target": {"context": self.context},
                                                       "awaitPromise": False, "resultOwnership": "none"})
        if result["type"] != "success":
            raise AssertionError(f"a script: {result.get('exceptionDetails')}")

    def actions(self, *sources):
        self.browser.call("input.performActions", {"context": self.context, "actions": list(sources)})

    def press(self, token):
        for event in token_events(token):
            key = WEBDRIVER_KEYS.get(event["code"], event["key"])
            held = [value for flag, value in WEBDRIVER_MODIFIERS if event["modifiers"] & flag]
            steps = [{"type": "keyDown", "value": v} for v in held]
            steps += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
            steps += [{"type": "keyUp", "value": v} for v in reversed(held)]
            self.actions({"type": "key", "id": "keyboard", "actions": steps})

    def insert_text(self, text):
        raise NotImplementedError("WebDriver BiDi has no on-screen keyboard's input")

    def _touch(self, steps):
        self.actions({"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": steps})

    def swipe(self, x, y, dx, dy, steps=8):
        moves = [{"type": "pointerMove", "x": round(x + dx * n / steps), "y": round(y + dy * n / steps),
                  "duration": 15} for n in range(1, steps + 1)]
        self._touch([{"type": "pointerMove", "x": round(x), "y": round(y)}, {"type": "pointerDown", "button": 0},
                     *moves, {"type": "pointerUp", "button": 0}])

    def tap(self, x, y):
        self._touch([{"type": "pointerMove", "x": round(x), "y": round(y)}, {"type": "pointerDown", "button": 0},
                     {"type": "pointerUp", "button": 0}])

    def wheel(self, x, y, dy, dx=0, ctrl=False):
        scroll = {"type": "wheel", "id": "wheel",
                  "actions": [{"type": "scroll", "x": round(x), "y": round(y), "deltaX": dx, "deltaY": dy}]}
        if not ctrl:
            self.actions(scroll)
            return
        self.actions({"type": "key", "id": "keyboard", "actions": [{"type": "keyDown", "value": "\uE009"},
                                                                   {"type": "pause"}, {"type": "keyUp",
                                                                                       "value": "\uE009"}]},
                     {"type": "wheel", "id": "wheel", "actions": [{"type": "pause"}, scroll["actions"][0],
                                                                  {"type": "pause"}]})

    def screenshot(self):
        return base64.b64decode(self.browser.call("browsingContext.captureScreenshot",
                                                  {"context": self.context})["data"])

    def _events(self, method):
        return [e["params"] for e in self.browser.events
                if e.get("method") == method and e["params"].get("source", e["params"]).get("context",
                                                                                               self.context)
                == self.context]

    def requests(self):
        return [e["request"]["url"] for e in self._events("network.beforeRequestSent")]

    def errors(self):
        self.browser.pump(0.1)
        return [e for e in self._events("log.entryAdded") if e["level"] == "error"]

    def close(self):
        self.browser.call("script.removePreloadScript", {"script": self.preload})
        self.browser.call("browsingContext.close", {"context": self.context})


class Engine:
    """A browser of one engine and the tabs the tests open in it."""

    def __init__(self, name, program, downloads=None):
        self.name = name
        if name == "chromium":
            self.browser = Chromium(program)
        else:
            self.browser = Firefox(program, downloads=downloads)
            self.browser.call("session.subscribe", {"events": ["log.entryAdded", "network.beforeRequestSent"]})

    def open(self, url, width=1000, height=640, ratio=1, touch=False, downloads=None):
        kind = ChromiumTab if self.name == "chromium" else FirefoxTab
        return kind(self.browser, url, width, height, ratio, touch, downloads)

    def pump(self, seconds):
        self.browser.pump(seconds)

    def close(self):
        self.browser.close()


def wait_for(tab, expression, timeout=15):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = tab.evaluate(expression)
        if value:
            return value
        time.sleep(0.02)
    raise AssertionError(f"waited in vain for {expression}")
