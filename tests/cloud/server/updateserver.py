"""The maker's update and download service for the tests, beside the store.

GET requests on the store's TLS ports and on update_port (plain HTTP):
  /checkupdate.php?q=..&lv=..     "version=" and "size=" lines in an HTML body
  /getdownloadinfo.php?q=<id>     the product's description lines, or none
  /download/<name>                a file of the download folder; "gen-<kb>.exe"
                                  is made up: kb kilobytes of a fixed pattern
Each answer is recorded (path and query, and the request head) for the
"getlog" control verb.
Control verbs (on control_port, key==value lines):
  updateinfo  version, size, status (HTTP status of every GET, default 200),
              chunk_kb and delay_ms (the file's pace), body (the whole reply
              of checkupdate.php instead of the lines), serve (the download
              name whose bytes answer /download/tabuloe3.exe, the update)
  product     id, name, url, file, size, version: a download description
  getlog / cleargetlog
"""

import http.server
import os
import re
import threading
import time
import urllib.parse


class UpdateState:
    def __init__(self, download_dir):
        self.lock = threading.Lock()
        self.download_dir = download_dir
        self.products = {}
        self.log = []
        self.reset()

    def reset(self):
        self.version = "315"
        self.size = "12"
        self.status = 200
        self.chunk_kb = 16
        self.delay_ms = 0
        self.body = None
        self.serve = None


def html(lines):
    return "<html><head><title>x</title></head><body bgcolor=\"#ffffff\">\n" + "".join(
        "%s=%s\n" % kv for kv in lines) + "</body></html>\n"


def send(handler, status, body, ctype="text/html"):
    head = ("HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %d\r\n\r\n"
            % (status, "OK" if status < 400 else "Error", ctype, len(body))).encode("ascii")
    handler.wfile.write(head + body)
    handler.wfile.flush()


def file_bytes(state, name):
    m = re.fullmatch(r"gen-(\d+)\.exe", name)
    if m:
        kb = min(int(m.group(1)), 64 * 1024)
        return bytes((i * 7 + 3) & 0xFF for i in range(1024)) * kb
    if not re.fullmatch(r"[A-Za-z0-9._-]+", name) or name.startswith("."):
        return None
    path = os.path.join(state.download_dir, name)
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def request_head(handler):
    """The request line and the header lines as they came, one a line."""
    return "\n".join([handler.requestline] + ["%s: %s" % kv for kv in handler.headers.items()])


def do_GET(handler):
    state = handler.server.store.update
    url = urllib.parse.urlsplit(handler.path)
    query = dict(urllib.parse.parse_qsl(url.query))
    with state.lock:
        state.log.append((handler.path, request_head(handler)))
        status = state.status
    if status != 200:
        send(handler, status, b"<html><body>error</body></html>")
        return
    if url.path == "/checkupdate.php":
        if state.body is not None:
            send(handler, 200, state.body.encode("latin-1", "replace"))
        else:
            send(handler, 200, html([("version", state.version), ("size", state.size)]).encode("ascii"))
        return
    if url.path == "/getdownloadinfo.php":
        p = state.products.get(query.get("q", ""))
        if p is None:
            send(handler, 200, html([]).encode("ascii"))
        else:
            send(handler, 200, html([(k, p[k]) for k in ("version", "name", "url", "file", "size")])
                 .encode("latin-1", "replace"))
        return
    if url.path.startswith("/download/"):
        name = urllib.parse.unquote(url.path[len("/download/"):])
        if name == "tabuloe3.exe" and state.serve:
            name = state.serve
        data = file_bytes(state, name)
        if data is None:
            send(handler, 404, b"<html><body>not found</body></html>")
            return
        handler.wfile.write(("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                             "Content-Length: %d\r\n\r\n" % len(data)).encode("ascii"))
        step = max(1, state.chunk_kb) * 1024
        try:
            for i in range(0, len(data), step):
                handler.wfile.write(data[i:i + step])
                handler.wfile.flush()
                if state.delay_ms:
                    time.sleep(min(state.delay_ms, 2000) / 1000.0)
        except OSError:
            handler.close_connection = True
        return
    send(handler, 404, b"<html><body>not found</body></html>")


def handle_verb(store, verb, values):
    """The reply pairs of an update verb, or None for another verb."""
    state = store.update
    if verb == "updateinfo":
        with state.lock:
            state.reset()
            state.version = values.get("version", state.version)
            state.size = values.get("size", state.size)
            state.status = int(values.get("status", "200"))
            state.chunk_kb = int(values.get("chunk_kb", "16"))
            state.delay_ms = int(values.get("delay_ms", "0"))
            state.body = values.get("body")
            state.serve = values.get("serve")
        return []
    if verb == "product":
        with state.lock:
            state.products[values["id"]] = {k: values.get(k, "") for k in
                                            ("name", "url", "file", "size", "version")}
        return []
    if verb == "getlog":
        with state.lock:
            out = []
            for path, head in state.log:
                out += [("get", path), ("gethead", head)]
            return out
    if verb == "cleargetlog":
        with state.lock:
            state.log.clear()
        return []
    return None


def add_servers(store, servers, server_class, handler_class, state_file):
    store.update = UpdateState(os.path.join(os.path.dirname(os.path.abspath(state_file)), "download"))
    os.makedirs(store.update.download_dir, exist_ok=True)
    plain = server_class(("127.0.0.1", 0), handler_class)
    plain.store = store
    servers["update_port"] = plain
