#!/usr/bin/python3
"""The page's own server (scripts/lib/serve.py) as scripts/run --web starts it, on the web build's page.

usage: serve_test.py BUILD_DIR   (the web build's folder; the page is BUILD_DIR/page)
"""
import gzip
import http.client
import os
import socket
import subprocess
import sys
import unittest
import zipfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SERVE = os.path.join(ROOT, "scripts", "lib", "serve.py")
BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else "build/web"
PAGE = os.path.join(BUILD, "page")


def start(*args):
    """serve.py on the page as scripts/run starts it; returns the process and the lines it printed first."""
    process = subprocess.Popen(["/usr/bin/python3", SERVE, PAGE, *args], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    lines = []
    while not lines or "is served at" not in lines[-1]:
        line = process.stdout.readline()
        if not line:
            raise AssertionError("serve.py ended: " + process.stderr.read())
        lines.append(line.strip())
    return process, lines


def stop(process):
    process.terminate()
    process.wait()
    process.stdout.close()
    process.stderr.close()


def port_of(lines):
    return int(lines[-1].split("http://127.0.0.1:")[1].split("/")[0])


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.process, lines = start("0")
        cls.port = port_of(lines)

    @classmethod
    def tearDownClass(cls):
        stop(cls.process)

    def get(self, path, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request("GET", path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_serves_the_page_alone(self):
        # The served folder holds what the archive packs of the page, and none of the build's files.
        with zipfile.ZipFile(os.path.join(BUILD, "Quorb-1.0.0-web.zip")) as z:
            packed = set(z.namelist()) - {"README.txt", "quorb.nginx.conf"}
        served = {os.path.relpath(os.path.join(d, f), PAGE) for d, _, files in os.walk(PAGE) for f in files}
        self.assertEqual(served, packed)
        for path in ("/CMakeCache.txt", "/build.ninja", "/compile_commands.json", "/tests/web/texts.json"):
            self.assertEqual(self.get(path)[0].status, 404, path)

    def test_lists_no_folder(self):
        for path in ("/pictures/", "/icons/", "/pictures"):
            response, body = self.get(path)
            self.assertNotIn(b"sign.png", body, path)
            self.assertIn(response.status, (301, 404), path)

    def test_gzip_where_accepted_and_cache_headers(self):
        plain, body = self.get("/quorb.wasm")
        self.assertEqual(plain.getheader("Content-Type"), "application/wasm")
        self.assertIsNone(plain.getheader("Content-Encoding"))
        with open(os.path.join(PAGE, "quorb.wasm"), "rb") as f:
            self.assertEqual(body, f.read())
        packed, gz = self.get("/quorb.wasm", {"Accept-Encoding": "gzip, deflate, br"})
        self.assertEqual(packed.getheader("Content-Encoding"), "gzip")
        self.assertEqual(gzip.decompress(gz), body)
        self.assertLess(len(gz), len(body))
        for response in (plain, packed):
            self.assertEqual(response.getheader("Cache-Control"), "no-cache")
            self.assertEqual(response.getheader("Vary"), "Accept-Encoding")
        again, _ = self.get("/quorb.wasm", {"If-None-Match": plain.getheader("ETag")})
        self.assertEqual(again.status, 304)
        # Pictures are compressed already.
        self.assertIsNone(self.get("/quorb.png", {"Accept-Encoding": "gzip"})[0].getheader("Content-Encoding"))
        self.assertEqual(self.get("/")[0].getheader("Content-Type"), "text/html; charset=utf-8")

    def test_refuses_another_host(self):
        # A name of another site that resolves here (DNS rebinding) must not read the page.
        for host in ("attacker.example", f"attacker.example:{self.port}", "127.0.0.1:1"):
            self.assertEqual(self.get("/index.html", {"Host": host})[0].status, 403, host)
        self.assertEqual(self.get("/index.html", {"Host": f"localhost:{self.port}"})[0].status, 200)

    def test_bad_paths_are_answered(self):
        for path in ("/index.html%00.txt", "/%2e%2e/CMakeCache.txt", "/../CMakeCache.txt", "/%ff", "/pictures/%00"):
            self.assertEqual(self.get(path)[0].status, 404, path)
        self.assertEqual(self.get("/index.html")[0].status, 200)

    def test_silent_connections_hold_no_thread(self):
        silent = [socket.create_connection(("127.0.0.1", self.port)) for _ in range(300)]
        try:
            self.assertEqual(self.get("/index.html")[0].status, 200)
            with open(f"/proc/{self.process.pid}/status") as f:
                threads = int(next(line for line in f if line.startswith("Threads:")).split()[1])
            self.assertLess(threads, 10)
            # And each is closed once it has kept silent for a while.
            silent[0].settimeout(30)
            self.assertEqual(silent[0].recv(1), b"")
        finally:
            for s in silent:
                s.close()

    def test_listen_queue_holds_a_crowd(self):
        # The system's queue of connections waiting for the server (ss shows a listener's as Send-Q).
        out = subprocess.run(["ss", "-Hltn", f"sport = :{self.port}"], capture_output=True, text=True).stdout
        self.assertGreaterEqual(int(out.split()[2]), 128, out)
        crowd = [socket.create_connection(("127.0.0.1", self.port), timeout=30) for _ in range(200)]
        for s in crowd:
            s.sendall(b"GET /quorb.png HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\n\r\n" % self.port)
        for s in crowd:
            self.assertTrue(s.recv(64).startswith(b"HTTP/1.1 200"))
            s.close()


class PortTest(unittest.TestCase):
    def test_a_taken_port_is_told(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            process, lines = start(str(port))
            stop(process)
        self.assertEqual(lines[0], f"Port {port} is taken: serving on port {port_of(lines)} instead.")
        self.assertNotEqual(port_of(lines), port)

    def test_a_bad_port_is_one_line(self):
        for port in ("abc", "-1", "70000", ""):
            done = subprocess.run(["/usr/bin/python3", SERVE, PAGE, port], capture_output=True, text=True, timeout=20)
            self.assertNotEqual(done.returncode, 0, port)
            self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
            self.assertIn("QUORB_WEB_PORT", done.stderr)


if __name__ == "__main__":
    unittest.main()
