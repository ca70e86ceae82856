#!/usr/bin/python3
"""Serves the page's folder on 127.0.0.1 only, and prints the address once it listens.

Usage: serve.py FOLDER [PORT]   (default 8000; 0, or a port already taken: any free one)

Only files are served, never a folder's listing, and only to requests for the address it serves (a page
of another site that a rebound DNS name points here is refused). Text and WebAssembly go gzipped to a
browser that accepts it; every answer asks the browser to check back (Cache-Control: no-cache, with ETag),
since the page's files keep their names from one build to the next and its service worker must see a
new one. One thread serves every connection; a connection silent for IDLE seconds is closed.
"""
import asyncio
import collections
import email.utils
import errno
import gzip
import hashlib
import os
import socket
import sys
import threading
import urllib.parse

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".png": "image/png",
         ".webmanifest": "application/manifest+json", ".json": "application/json",
         ".txt": "text/plain; charset=utf-8", ".svg": "image/svg+xml", ".ico": "image/x-icon"}
COMPRESSED = {".html", ".js", ".css", ".wasm", ".webmanifest", ".json", ".txt", ".svg"}
IDLE = 10          # seconds a connection may keep silent, before or between requests
HEAD_LIMIT = 16384  # bytes of a request's line and headers
BACKLOG = 1024      # connections the system holds for the server while it is busy
REASONS = {200: "OK", 301: "Moved Permanently", 304: "Not Modified", 400: "Bad Request", 403: "Forbidden",
           404: "Not Found", 405: "Method Not Allowed", 431: "Request Header Fields Too Large",
           500: "Internal Server Error"}


class Site:
    """The folder's files as HTTP answers, each read and compressed once until it changes."""

    def __init__(self, folder, headers=None):
        self.root = os.path.realpath(folder)
        self.port = None
        self.files = {}
        self.headers = headers or {}  # sent with every file besides its own
        self.requests = collections.deque(maxlen=1000)  # the latest paths asked for, in turn

    def hosts(self):
        return {f"127.0.0.1:{self.port}", f"localhost:{self.port}"}

    def file(self, path):
        stat = os.stat(path)
        kept = self.files.get(path)
        if kept and kept[0] == (stat.st_mtime_ns, stat.st_size):
            return kept[1]
        with open(path, "rb") as f:
            body = f.read()
        extension = os.path.splitext(path)[1]
        entry = {"body": body, "gzip": gzip.compress(body, 6, mtime=0) if extension in COMPRESSED else None,
                 "type": TYPES.get(extension, "application/octet-stream"),
                 "etag": '"%s"' % hashlib.sha256(body).hexdigest()[:20],
                 "modified": email.utils.formatdate(stat.st_mtime, usegmt=True)}
        self.files[path] = ((stat.st_mtime_ns, stat.st_size), entry)
        return entry

    def resolve(self, target):
        """The file a request's target names, a redirect for a folder named without its slash, or None."""
        path = urllib.parse.unquote(target.split("?", 1)[0].split("#", 1)[0], errors="strict")
        if not path.startswith("/") or "\0" in path or "\\" in path:
            return None
        parts = path.split("/")[1:]
        if any(part in ("..", ".") or part.startswith(".") for part in parts if part):
            return None
        full = os.path.realpath(os.path.join(self.root, *[p for p in parts if p]))
        if full != self.root and not full.startswith(self.root + os.sep):
            return None
        if os.path.isdir(full):
            if not path.endswith("/"):
                return ("redirect", path + "/")
            full = os.path.join(full, "index.html")
        return ("file", full) if os.path.isfile(full) else None

    def answer(self, head):
        """The answer to one request (its line and headers): status, headers, body, whether to go on."""
        try:
            lines = head.decode("latin-1").split("\r\n")
            method, target, version = lines[0].split(" ")
            headers = {}
            for line in lines[1:]:
                if line:
                    name, value = line.split(":", 1)
                    headers[name.strip().lower()] = value.strip()
        except ValueError:
            return 400, {}, b"", False
        keep = version == "HTTP/1.1" and headers.get("connection", "").lower() != "close"
        if headers.get("host") not in self.hosts():
            return 403, {}, f"This server answers only for http://127.0.0.1:{self.port}/\n".encode(), False
        if method not in ("GET", "HEAD"):
            return 405, {"Allow": "GET, HEAD"}, b"", False
        self.requests.append(target)
        try:
            found = self.resolve(target)
        except UnicodeDecodeError:
            found = None
        if found is None:
            return 404, {}, b"Not found\n", keep
        if found[0] == "redirect":
            return 301, {"Location": urllib.parse.quote(found[1])}, b"", keep
        entry = self.file(found[1])
        out = {"Content-Type": entry["type"], "Cache-Control": "no-cache", "ETag": entry["etag"],
               "Last-Modified": entry["modified"], "X-Content-Type-Options": "nosniff", **self.headers}
        body = entry["body"]
        if entry["gzip"] is not None:
            out["Vary"] = "Accept-Encoding"
            if accepts_gzip(headers.get("accept-encoding", "")):
                out["Content-Encoding"] = "gzip"
                body = entry["gzip"]
        if entry["etag"] in [tag.strip() for tag in headers.get("if-none-match", "").split(",")]:
            return 304, out, b"", keep
        out["Content-Length"] = str(len(body))
        return 200, out, (b"" if method == "HEAD" else body), keep


def accepts_gzip(value):
    for item in value.split(","):
        name, _, params = item.strip().partition(";")
        if name.strip().lower() in ("gzip", "*"):
            q = params.strip()
            return not (q.startswith("q=") and float(q[2:] or 0) == 0)
    return False


async def connection(site, reader, writer):
    try:
        while True:
            try:
                head = await asyncio.wait_for(reader.readuntil(b"\r\n\r\n"), IDLE)
            except asyncio.LimitOverrunError:
                status, headers, body, keep = 431, {}, b"", False
            except (asyncio.TimeoutError, asyncio.IncompleteReadError):
                break
            else:
                try:
                    status, headers, body, keep = site.answer(head)
                except Exception as error:  # noqa: BLE001 - one bad answer, not the server, ends
                    print(f"serve.py: {type(error).__name__}: {error}", file=sys.stderr, flush=True)
                    status, headers, body, keep = 500, {}, b"", False
            if "Content-Length" not in headers and status != 304:
                headers["Content-Length"] = str(len(body))
            headers["Connection"] = "keep-alive" if keep else "close"
            text = f"HTTP/1.1 {status} {REASONS[status]}\r\n" + "".join(f"{k}: {v}\r\n" for k, v in headers.items())
            writer.write(text.encode("latin-1") + b"\r\n" + body)
            await asyncio.wait_for(writer.drain(), IDLE)
            if not keep:
                break
    except (ConnectionError, asyncio.TimeoutError):
        pass
    finally:
        writer.close()


def listening_socket(port):
    """A socket listening on 127.0.0.1:port, else to a free port when that one is taken; and whether it was."""
    for attempt in (port, 0):
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            sock.bind(("127.0.0.1", attempt))
            # Listening before the address is told: a browser or a test that connects at once is queued,
            # not refused.
            sock.listen(BACKLOG)
            return sock, attempt != port
        except OSError as error:
            sock.close()
            if attempt == 0 or error.errno not in (errno.EADDRINUSE, errno.EACCES):
                raise
    raise AssertionError("unreachable")


async def serve(site, sock, started=None):
    server = await asyncio.start_server(lambda r, w: connection(site, r, w), sock=sock, backlog=BACKLOG,
                                        limit=HEAD_LIMIT)
    site.port = sock.getsockname()[1]
    if started:
        started(asyncio.get_running_loop(), server)
    async with server:
        await server.serve_forever()


class Background:
    """The server in a thread of this process, for the tests: url, and close()."""

    def __init__(self, folder, port=0, headers=None):
        self.site = Site(folder, headers)
        sock, _ = listening_socket(port)
        ready = threading.Event()

        def started(loop, server):
            self.loop, self.server = loop, server
            ready.set()

        def run():
            try:
                asyncio.run(serve(self.site, sock, started))
            except asyncio.CancelledError:
                pass

        self.thread = threading.Thread(target=run, daemon=True)
        self.thread.start()
        ready.wait(10)
        self.port = self.site.port
        self.url = f"http://127.0.0.1:{self.port}/"

    def close(self):
        if self.thread.is_alive():
            self.loop.call_soon_threadsafe(self.server.close)
            self.thread.join(10)


def parse_port(text):
    if not text.isdigit() or int(text) > 65535:
        raise SystemExit(f"serve.py: the port must be a number from 0 to 65535, not {text!r} (QUORB_WEB_PORT)")
    return int(text)


def main(folder, port="8000"):
    wanted = parse_port(port)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        raise SystemExit(f"serve.py: {folder} holds no index.html")
    site = Site(folder)
    try:
        sock, moved = listening_socket(wanted)
    except OSError as error:
        raise SystemExit(f"serve.py: cannot listen on 127.0.0.1: {error.strerror}")
    taken = sock.getsockname()[1]
    if moved:
        print(f"Port {wanted} is taken: serving on port {taken} instead.", flush=True)
    print(f"The Quorb is served at http://127.0.0.1:{taken}/ (Ctrl+C stops it)", flush=True)
    try:
        asyncio.run(serve(site, sock))
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    if not 2 <= len(sys.argv) <= 3:
        raise SystemExit(__doc__.splitlines()[2])
    main(*sys.argv[1:])
