#!/usr/bin/env python3
"""Web server for the download tests: HTTP, HTTPS with a certificate the tests trust, and HTTPS with
one they do not, all on 127.0.0.1 at free ports. The certificates are made when it starts.

Prints one JSON line {"http": port, "https": port, "untrusted": port, "ca": pem} when ready, then
serves until its standard input closes (the test ended) or its lifetime runs out.

Paths:
  /any/PATH               ROOT/site/any/PATH as stored, when the test placed a file there; or, when
                          ROOT/rewrite/any/PATH holds another path (with a query), that path's answer
  /files/NAME             the file ROOT/files/NAME as stored
  /status/CODE            that status, with a short body
  /delay?ms=N&body=TEXT   TEXT after N milliseconds
  /close-mid-body         announces 100000 bytes, sends 1000, closes the connection
  /trickle?bytes=N&interval=S   N bytes, one every S seconds
  /stall                  announces 1000 bytes, sends 10, then nothing
  /big?bytes=N&length=0|1 N bytes, with or without a Content-Length
  /redirect-loop          redirects to /redirect-loop-b, which redirects back
  /redirect?to=ADDRESS    redirects to ADDRESS
  /redirects/N            N redirects, then the text "arrived"
"""
import argparse
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, unquote, urlparse

ROOT = "."


def make_certificate(folder, name):
    key = os.path.join(folder, name + ".key")
    pem = os.path.join(folder, name + ".pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", key, "-out", pem, "-days", "2", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return key, pem


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 30

    def setup(self):
        if isinstance(self.request, ssl.SSLSocket):
            self.request.settimeout(self.timeout)
            self.request.do_handshake()
        super().setup()

    def log_message(self, *args):
        pass

    def send_body(self, code, body, content_type="text/plain", length=True):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        url = urlparse(self.path)
        query = {k: v[-1] for k, v in parse_qs(url.query).items()}
        path = url.path
        try:
            self.route(path, query)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, socket.timeout):
            self.close_connection = True

    def placed(self, folder, path):
        base = os.path.realpath(os.path.join(ROOT, folder))
        file = os.path.realpath(os.path.join(base, unquote(path).lstrip("/")))
        return file if file.startswith(base + os.sep) and os.path.isfile(file) else None

    def route(self, path, query):
        site = self.placed("site", path)
        if site:
            with open(site, "rb") as f:
                return self.send_body(200, f.read(), "application/octet-stream")
        rewrite = self.placed("rewrite", path)
        if rewrite:
            with open(rewrite) as f:
                target = urlparse(f.read().strip())
            return self.route(target.path, {k: v[-1] for k, v in parse_qs(target.query).items()})
        if path.startswith("/files/"):
            name = unquote(path[len("/files/"):])
            file = os.path.join(ROOT, "files", name)
            if "/" in name or ".." in name or not os.path.isfile(file):
                return self.send_body(404, b"no such file")
            with open(file, "rb") as f:
                return self.send_body(200, f.read(), "application/octet-stream")
        if path.startswith("/status/"):
            code = int(path[len("/status/"):])
            return self.send_body(code, ("status %d" % code).encode())
        if path == "/delay":
            time.sleep(int(query.get("ms", "0")) / 1000.0)
            return self.send_body(200, query.get("body", "").encode())
        if path == "/close-mid-body":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"x" * 1000)
            self.wfile.flush()
            self.close_connection = True
            self.request.shutdown(socket.SHUT_RDWR)
            return
        if path == "/trickle":
            count = int(query.get("bytes", "10"))
            interval = float(query.get("interval", "0.1"))
            self.send_response(200)
            self.send_header("Content-Length", str(count))
            self.end_headers()
            for _ in range(count):
                self.wfile.write(b"t")
                self.wfile.flush()
                time.sleep(interval)
            return
        if path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"s" * 10)
            self.wfile.flush()
            self.request.settimeout(60)
            try:
                self.request.recv(1)  # returns when the client gives up and closes
            except OSError:
                pass
            self.close_connection = True
            return
        if path == "/big":
            count = int(query.get("bytes", "0"))
            with_length = query.get("length", "1") == "1"
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            if with_length:
                self.send_header("Content-Length", str(count))
            else:
                self.send_header("Connection", "close")
                self.close_connection = True
            self.end_headers()
            chunk = b"b" * 65536
            left = count
            while left > 0:
                n = min(left, len(chunk))
                self.wfile.write(chunk[:n])
                left -= n
            return
        if path == "/redirect-loop":
            return self.redirect("/redirect-loop-b")
        if path == "/redirect-loop-b":
            return self.redirect("/redirect-loop")
        if path == "/redirect":
            return self.redirect(query.get("to", "/"))
        if path.startswith("/redirects/"):
            n = int(path[len("/redirects/"):])
            if n > 0:
                return self.redirect("/redirects/%d" % (n - 1))
            return self.send_body(200, b"arrived")
        self.send_body(404, b"unknown path")


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 128  # the tests open many connections at once

    def handle_error(self, request, client_address):
        pass  # a client that gave up (an aborted download, a refused certificate) is expected


def serve(context=None):
    server = Server(("127.0.0.1", 0), Handler)
    if context is not None:
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    global ROOT
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--lifetime", type=float, default=600)
    args = parser.parse_args()
    ROOT = args.root
    os.makedirs(os.path.join(ROOT, "files"), exist_ok=True)

    key, pem = make_certificate(ROOT, "trusted")
    other_key, other_pem = make_certificate(ROOT, "untrusted")
    trusted = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    trusted.load_cert_chain(pem, key)
    untrusted = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    untrusted.load_cert_chain(other_pem, other_key)

    http = serve()
    https = serve(trusted)
    bad = serve(untrusted)
    print(json.dumps({"http": http.server_address[1], "https": https.server_address[1],
                      "untrusted": bad.server_address[1], "ca": pem}), flush=True)

    # Ends with the test (its end of our standard input closes) or after the lifetime at most.
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    time.sleep(args.lifetime)
    os._exit(0)


if __name__ == "__main__":
    main()
