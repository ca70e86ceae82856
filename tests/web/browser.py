"""A folder served on 127.0.0.1 and a browser driven on it: Chromium, Firefox or WebKit, one interface.

Chromium goes through chromedriver and selenium, headless; Firefox through its own remote protocol
(Marionette), spoken here directly, since Debian has no geckodriver, headless; WebKit (WebKitGTK's
MiniBrowser) through WebKitWebDriver and selenium, in a window on the X display it is given, as
WebKitGTK has no headless mode. All press with trusted input (WebDriver actions).
"""
import base64
import glob
import io
import json
import os
import pwd
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image

WINDOW = (800, 600)
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FIREFOX = "/usr/bin/firefox-esr"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
# The browser WebKitGTK's WebDriver starts: the engine's own small one, for automation, in the folder
# of the machine's architecture.
WEBKIT_BROWSER = next(iter(sorted(glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser"))), "MiniBrowser")


def wait_or_kill(process, timeout):
    """Waits for a process asked to end; one still running after timeout seconds is killed."""
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class CannotDrive(unittest.SkipTest):
    """What a browser's driver has no way to do; a test that needs it is skipped with the reason."""

# WebDriver's code points for the keys the tests press.
KEYS = {"Enter": "\ue006", "Escape": "\ue00c", "Shift": "\ue008", "F10": "\ue03a", "Tab": "\ue004"}
BUTTONS = {"left": 0, "middle": 1, "right": 2}


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib"))
import serve  # noqa: E402

NGINX = "/usr/sbin/nginx"


def Server(folder, **options):
    """A folder on http://127.0.0.1:PORT/ (url, close()): served by the page's own server (scripts/lib/serve.py)
    in a thread of this process, or, when QUORB_WEB_SERVER=nginx, by nginx with the configuration the
    build gives hosts (FOLDER/../host/quorb.nginx.conf)."""
    if os.environ.get("QUORB_WEB_SERVER") == "nginx":
        return Nginx(folder)
    return serve.Background(folder, **options)


class Nginx:
    """nginx in a folder of its own, with the host's server block as the build wrote it, on a free port."""

    def __init__(self, folder, conf=None):
        folder = os.path.abspath(folder)
        conf = conf or os.path.join(folder, "..", "host", "quorb.nginx.conf")
        self.prefix = tempfile.mkdtemp(prefix="quorb-nginx-")
        port = free_port()
        with open(conf, encoding="utf-8") as f:
            block = f.read()
        # The host's own choices, which a host edits: where it listens and which folder it serves.
        block = re.sub(r"^(\s*)listen 80;", rf"\1listen 127.0.0.1:{port};", block, flags=re.M)
        block = re.sub(r"^(\s*)root [^;\n]*;", rf"\1root {folder};", block, flags=re.M)
        shutil.copy("/etc/nginx/mime.types", self.prefix)
        with open(os.path.join(self.prefix, "quorb.conf"), "w", encoding="utf-8") as f:
            f.write(block)
        p = self.prefix
        user = f"user {pwd.getpwuid(os.geteuid()).pw_name};\n" if os.geteuid() == 0 else ""
        with open(os.path.join(p, "nginx.conf"), "w", encoding="utf-8") as f:
            f.write(f"{user}daemon off;\nworker_processes 1;\npid {p}/nginx.pid;\nerror_log {p}/error.log;\n"
                    "events {}\nhttp {\n  access_log off;\n"
                    + "".join(f"  {k}_temp_path {p}/{k};\n" for k in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
                    + "  include quorb.conf;\n}\n")
        self.process = subprocess.Popen([NGINX, "-p", p, "-c", os.path.join(p, "nginx.conf")],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.url = f"http://127.0.0.1:{port}/"
        deadline = time.monotonic() + 20
        while True:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    error = self.process.stderr.read().decode(errors="replace")
                    self.close()
                    raise RuntimeError(f"nginx did not start: {error}")
                time.sleep(0.05)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            wait_or_kill(self.process, 10)
        shutil.rmtree(self.prefix, ignore_errors=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    """What the tests need of a browser: load, run scripts, press, type, take screenshots."""
    name = "?"

    def load(self, url):
        raise NotImplementedError

    def run(self, script, *args):
        """Runs script as a function body with args as arguments; returns what it returns."""
        raise NotImplementedError

    def run_async(self, script, *args):
        """As run, with a callback as the last argument, whose argument is the result."""
        raise NotImplementedError

    def _actions(self, sources):
        raise NotImplementedError

    def press(self, x, y, button="left"):
        """A real press and release of a mouse button at the viewport's point (x, y) in CSS px."""
        b = BUTTONS[button]
        self._actions([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                        "actions": [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport",
                                     "duration": 0},
                                    {"type": "pointerDown", "button": b},
                                    {"type": "pointerUp", "button": b}]}])

    def clicks(self, points, pause_ms, button="left"):
        """Real presses and releases of a button at each viewport point in turn, pause_ms apart; a point
        (x, y, button) is pressed with its own button."""
        steps = []
        for x, y, *own in points:
            b = BUTTONS[own[0] if own else button]
            steps += [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport", "duration": 0},
                      {"type": "pointerDown", "button": b}, {"type": "pointerUp", "button": b},
                      {"type": "pause", "duration": int(pause_ms)}]
        self._actions([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": steps}])

    def wheel(self, x, y, dx, dy):
        """A real turn of the mouse wheel over the viewport's point (x, y), by (dx, dy) CSS px."""
        self._actions([{"type": "wheel", "id": "wheel", "actions": [
            {"type": "scroll", "x": int(x), "y": int(y), "deltaX": int(dx), "deltaY": int(dy), "origin": "viewport",
             "duration": 0}]}])

    def viewport(self, width, height, zoom=1):
        """The page's viewport as width x height px of the screen, seen at a zoom: a page of width / zoom x
        height / zoom CSS px at devicePixelRatio zoom, as a zoomed page, a phone or a small window has it."""
        raise NotImplementedError

    def key(self, name, shift=False):
        """A real press of a key (a name in KEYS, or one character), with Shift held if asked."""
        value = KEYS.get(name, name)
        steps = [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        if shift:
            steps = [{"type": "keyDown", "value": KEYS["Shift"]}] + steps + [{"type": "keyUp", "value": KEYS["Shift"]}]
        self._actions([{"type": "key", "id": "keyboard", "actions": steps}])

    def context_menu_key(self):
        """The keyboard's menu key, which WebDriver's key table lacks."""
        raise NotImplementedError

    def prefer_reduced_motion(self, on):
        """The user's wish for less motion, as the browser tells pages (prefers-reduced-motion), on or
        back to the browser's own."""
        raise NotImplementedError

    def screenshot(self):
        """The viewport in device pixels, as an RGB image."""
        raise NotImplementedError

    def wait_for(self, condition, timeout=20):
        """Waits until the script expression condition is truthy in the page; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.run(f"return ({condition});")
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError(f"never true in the page: {condition}")
            time.sleep(0.02)

    def close(self):
        raise NotImplementedError

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Chromium(Browser):
    name = "chromium"

    def __init__(self, scale=1):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self.profile = tempfile.mkdtemp(prefix="quorb-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in ("--headless=new", "--disable-background-networking", "--no-first-run", "--disable-gpu",
                     "--disable-extensions", "--disable-sync", "--disable-default-apps", "--mute-audio",
                     f"--window-size={WINDOW[0]},{WINDOW[1]}", f"--user-data-dir={self.profile}",
                     f"--force-device-scale-factor={scale}"):
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        # What the page logs, and the browser's own reports on it, for console().
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER, log_path=os.devnull), options=options)
        self.driver.set_script_timeout(60)

    def before_load(self, script):
        """Runs script in every document this browser loads from now on, before the page's own."""
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})

    def load(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def console(self):
        """The console's lines since the last call: the page's own and the browser's about it."""
        return [entry["message"] for entry in self.driver.get_log("browser")]

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def run_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def _actions(self, sources):
        self.driver.execute("actions", {"actions": sources})
        self.driver.execute("clearActionState")

    def context_menu_key(self):
        # Through the DevTools protocol: the same trusted key events the keyboard makes.
        key = {"key": "ContextMenu", "code": "ContextMenu", "windowsVirtualKeyCode": 93, "nativeVirtualKeyCode": 93}
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", **key})
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **key})

    def viewport(self, width, height, zoom=1):
        # DevTools' emulation of a screen's metrics: the page's own view of a zoom or a smaller window.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": round(width / zoom), "height": round(height / zoom), "deviceScaleFactor": zoom,
            "mobile": False})

    def prefer_reduced_motion(self, on):
        # The media feature as DevTools emulates it; an empty value gives the page the browser's own again.
        feature = {"name": "prefers-reduced-motion", "value": "reduce" if on else ""}
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [feature]})

    def screenshot(self):
        return Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert("RGB")

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


class MarionetteError(RuntimeError):
    pass


def write_firefox_prefs(profile, prefs):
    """A profile's user.js: Firefox's quiet start (Firefox.PREFS) and the prefs given."""
    with open(os.path.join(profile, "user.js"), "w") as f:
        for key, value in dict(Firefox.PREFS, **prefs).items():
            f.write(f"user_pref({json.dumps(key)}, {json.dumps(value)});\n")


class Firefox(Browser):
    """Firefox ESR, headless, driven over Marionette: length-prefixed JSON over TCP."""
    name = "firefox"

    PREFS = {
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "browser.startup.page": 0,
        "browser.aboutwelcome.enabled": False,
        "datareporting.policy.dataSubmissionEnabled": False,
        "toolkit.telemetry.reportingpolicy.firstRun": False,
        "app.update.disabledForTesting": True,
        "app.normandy.enabled": False,
        "browser.safebrowsing.malware.enabled": False,
        "browser.safebrowsing.phishing.enabled": False,
        "network.captive-portal-service.enabled": False,
        "network.connectivity-service.enabled": False,
        "extensions.update.enabled": False,
        "services.settings.server": "http://127.0.0.1:1/",
        "remote.prefs.recommended": True,
        "dom.disable_open_during_load": False,
    }

    def __init__(self, scale=1):
        self.profile = tempfile.mkdtemp(prefix="quorb-firefox-")
        port = free_port()
        prefs = {"marionette.port": port}
        if scale != 1:
            prefs["layout.css.devPixelsPerPx"] = str(float(scale))
        write_firefox_prefs(self.profile, prefs)
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--marionette", "-remote-allow-system-access", "--no-remote", "--profile", self.profile,
             "--width", str(WINDOW[0]), "--height", str(WINDOW[1]), "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
        self.buffer = b""
        self.next_id = 0
        deadline = time.monotonic() + 60
        while True:
            try:
                self.socket = socket.create_connection(("127.0.0.1", port), timeout=120)
                break
            except OSError:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    self.close()
                    raise RuntimeError("Firefox never listened for Marionette")
                time.sleep(0.1)
        self._receive()  # the greeting
        self._command("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {"pageLoadStrategy": "normal"}}})
        self._command("WebDriver:SetTimeouts", {"script": 60000, "pageLoad": 60000})
        self._command("WebDriver:SetWindowRect", {"width": WINDOW[0], "height": WINDOW[1]})

    def _receive(self):
        while b":" not in self.buffer:
            self._fill()
        length, rest = self.buffer.split(b":", 1)
        self.buffer = rest
        while len(self.buffer) < int(length):
            self._fill()
        message, self.buffer = self.buffer[:int(length)], self.buffer[int(length):]
        return json.loads(message)

    def _fill(self):
        chunk = self.socket.recv(1 << 20)
        if not chunk:
            raise MarionetteError("Firefox closed the connection")
        self.buffer += chunk

    def _command(self, name, params):
        self.next_id += 1
        data = json.dumps([0, self.next_id, name, params]).encode()
        self.socket.sendall(str(len(data)).encode() + b":" + data)
        while True:
            kind, number, error, result = self._receive()
            if kind == 1 and number == self.next_id:
                break
        if error:
            raise MarionetteError(f"{name}: {error.get('error')}: {error.get('message')}")
        return result

    def load(self, url):
        self._command("WebDriver:Navigate", {"url": url})

    def reload(self):
        self._command("WebDriver:Refresh", {})

    def run(self, script, *args):
        return self._command("WebDriver:ExecuteScript", {"script": script, "args": list(args)})["value"]

    def run_async(self, script, *args):
        return self._command("WebDriver:ExecuteAsyncScript", {"script": script, "args": list(args)})["value"]

    def _actions(self, sources):
        self._command("WebDriver:PerformActions", {"actions": sources})
        self._command("WebDriver:ReleaseActions", {})

    def context_menu_key(self):
        # WebDriver's actions take only characters and the keys of its table, which lacks the menu key:
        # from the browser's own side, a text input processor sends it to the focused page as the
        # keyboard would, the way Firefox's actions send theirs.
        self._command("Marionette:SetContext", {"value": "chrome"})
        try:
            self.run("""
                const tip = Cc["@mozilla.org/text-input-processor;1"].createInstance(Ci.nsITextInputProcessor);
                if (!tip.beginInputTransactionForTests(window)) throw new Error("no input transaction");
                const key = new window.KeyboardEvent("", {key: "ContextMenu", code: "ContextMenu", keyCode: 93});
                tip.keydown(key);
                tip.keyup(key);""")
        finally:
            self._command("Marionette:SetContext", {"value": "content"})

    def viewport(self, width, height, zoom=1):
        # The zoom as Firefox's own scale of CSS px to the screen's (layout.css.devPixelsPerPx); the size as the
        # page's part of a window large enough (Firefox keeps a window at least 500 px wide), kept to that
        # size within it as Firefox's responsive design view does.
        self._command("Marionette:SetContext", {"value": "chrome"})
        try:
            self.run("if (arguments[0] === 1) Services.prefs.clearUserPref('layout.css.devPixelsPerPx');"
                     "else Services.prefs.setCharPref('layout.css.devPixelsPerPx', String(arguments[0]));", zoom)
            self._command("WebDriver:SetWindowRect", {"width": int(max(width, 1200) / zoom),
                                                      "height": int((height + 300) / zoom)})
            self.run("const s = gBrowser.selectedBrowser.style; s.maxWidth = arguments[0] + 'px';"
                     "s.maxHeight = arguments[1] + 'px';", width / zoom, height / zoom)
        finally:
            self._command("Marionette:SetContext", {"value": "content"})

    def prefer_reduced_motion(self, on):
        # Firefox's own preference for it, which otherwise follows the system's setting.
        self._command("Marionette:SetContext", {"value": "chrome"})
        try:
            self.run("if (arguments[0]) Services.prefs.setIntPref('ui.prefersReducedMotion', 1);"
                     "else Services.prefs.clearUserPref('ui.prefersReducedMotion');", on)
        finally:
            self._command("Marionette:SetContext", {"value": "content"})

    def screenshot(self):
        data = self._command("WebDriver:TakeScreenshot", {"full": False, "hash": False})["value"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def close(self):
        try:
            if getattr(self, "socket", None):
                try:
                    self._command("Marionette:Quit", {"flags": ["eForceQuit"]})
                except (OSError, MarionetteError):
                    pass
                self.socket.close()
            wait_or_kill(self.process, 20)
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


class WebKit(Chromium):
    """WebKitGTK's MiniBrowser through WebKitWebDriver: the W3C protocol, as selenium speaks it to
    chromedriver, without Chromium's DevTools."""
    name = "webkit"

    def __init__(self, scale=1):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        # GTK scales a window by whole factors only (GDK_SCALE); the driver's browser inherits it.
        if scale != int(scale):
            raise CannotDrive(f"WebKitGTK scales by whole factors only, not {scale}")
        if not os.environ.get("DISPLAY"):
            raise RuntimeError("WebKitGTK's WebDriver needs an X display (tests/qt/with_xvfb.sh)")
        self.profile = tempfile.mkdtemp(prefix="quorb-webkit-")
        options = Options()
        options.binary_location = WEBKIT_BROWSER
        options.add_argument("--automation")
        saved = {name: os.environ.get(name) for name in ("GDK_SCALE", "XDG_CACHE_HOME", "XDG_DATA_HOME")}
        os.environ.update(GDK_SCALE=str(int(scale)), XDG_CACHE_HOME=os.path.join(self.profile, "cache"),
                          XDG_DATA_HOME=os.path.join(self.profile, "data"))
        try:
            self.driver = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options,
                                              service_log_path=os.devnull)
        finally:
            for name, value in saved.items():
                if value is None:
                    os.environ.pop(name, None)
                else:
                    os.environ[name] = value
        self.driver.set_script_timeout(60)
        self.driver.set_window_rect(0, 0, *WINDOW)

    def before_load(self, script):
        raise CannotDrive("WebKit's WebDriver cannot run a script before a page's own")

    def context_menu_key(self):
        # WebDriver's key table has no menu key; the window is a real one on the X display, which takes
        # the key as the keyboard sends it.
        subprocess.run(["xdotool", "key", "Menu"], check=True)

    def viewport(self, width, height, zoom=1):
        raise CannotDrive("WebKit's WebDriver has no emulation of a zoom or of a screen's metrics, and sizes "
                          "MiniBrowser's window with its own toolbar in it")

    def prefer_reduced_motion(self, on):
        raise CannotDrive("WebKitGTK takes prefers-reduced-motion from GTK's gtk-enable-animations, which "
                          "its WebDriver cannot change")


BROWSERS = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}


def start(name, scale=1):
    return BROWSERS[name](scale=scale)
