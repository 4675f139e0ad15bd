#!/usr/bin/env python3
"""Opens a page in headless Firefox and prints its document once its test entries are done.

usage: firefox_page.py FIREFOX URL WIDTH HEIGHT

Firefox is driven through its own Marionette port (a TCP socket speaking length-prefixed JSON),
so no driver program is needed: a new profile asks for any free port and Firefox writes the one
it took into the profile. The document is printed as Firefox serialises it (outerHTML) once
<html data-tested="1"> says the steps of ?do= have run, for tests/web/browser.cpp to read the
dump from. Exit 0 when the document was printed, 1 when the page never said it was done, 2 when
Firefox could not be driven.
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

TIMEOUT_SECONDS = 90

# Nothing of Firefox's own that would reach for the network or stand in front of the page.
PREFERENCES = {
    "marionette.port": 0,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "extensions.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "captivedetect.canonicalURL": "",
    "remote.prefs.recommended": True,
}


class Marionette:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT_SECONDS)
        self.buffer = b""
        self.next_id = 1
        self.receive()  # the greeting

    def receive(self):
        while b":" not in self.buffer:
            self.read_more()
        length, _, rest = self.buffer.partition(b":")
        self.buffer = rest
        while len(self.buffer) < int(length):
            self.read_more()
        message, self.buffer = self.buffer[: int(length)], self.buffer[int(length):]
        return json.loads(message)

    def read_more(self):
        chunk = self.sock.recv(65536)
        if not chunk:
            raise ConnectionError("Firefox closed the Marionette connection")
        self.buffer += chunk

    def call(self, name, params=None):
        message_id = self.next_id
        self.next_id += 1
        body = json.dumps([0, message_id, name, params or {}]).encode()
        self.sock.sendall(str(len(body)).encode() + b":" + body)
        while True:
            kind, got_id, error, result = self.receive()
            if kind == 1 and got_id == message_id:
                if error:
                    raise RuntimeError(name + ": " + json.dumps(error))
                return result

    def script(self, source):
        return self.call("WebDriver:ExecuteScript", {"script": source, "args": []})["value"]


def wait_for_port(profile, firefox_process):
    path = os.path.join(profile, "MarionetteActivePort")
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        if firefox_process.poll() is not None:
            raise RuntimeError("Firefox stopped before it opened its Marionette port")
        if os.path.exists(path):
            text = open(path).read().strip()
            if text:
                return int(text)
        time.sleep(0.1)
    raise RuntimeError("Firefox opened no Marionette port")


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    firefox, url, width, height = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
    profile = tempfile.mkdtemp(prefix="ansintro-firefox-")
    process = None
    try:
        with open(os.path.join(profile, "user.js"), "w") as prefs:
            for name, value in PREFERENCES.items():
                prefs.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        env = dict(os.environ, MOZ_HEADLESS="1", MOZ_HEADLESS_WIDTH=width, MOZ_HEADLESS_HEIGHT=height)
        process = subprocess.Popen([firefox, "--headless", "--marionette", "--no-remote", "--profile", profile],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        session = Marionette(wait_for_port(profile, process))
        session.call("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": False}}})
        session.call("WebDriver:Navigate", {"url": url})
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while session.script("return document.documentElement.dataset.tested || ''") != "1":
            if time.monotonic() > deadline:
                print(session.script("return document.documentElement.outerHTML"))
                return 1
            time.sleep(0.05)
        print(session.script("return document.documentElement.outerHTML"))
        return 0
    except (OSError, RuntimeError, ValueError) as problem:
        print("firefox_page.py: " + str(problem), file=sys.stderr)
        return 2
    finally:
        if process is not None:
            process.kill()
            process.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
