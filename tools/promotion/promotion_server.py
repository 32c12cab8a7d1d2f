#!/usr/bin/env python3
"""Local promotion server: serves the cross-promotion catalogue and the sample artwork that the
build paints (build/promotion-art/, made by granite-promoart) on 127.0.0.1, over HTTP or HTTPS, so
the game's full-screen promotion and more-games panel can be seen without the makers' server.

    tools/promotion/promotion_server.py [--https] [--port N] [--version N] [--art DIR] [--app-id ID] [--cors]

It prints the flags to give the game (--promotion-server, and --web-ca-file for HTTPS with the
certificate it made for this run) and serves until interrupted. --cors adds the headers that let a
page from another origin read the answers (the browser build fetches with the browser's fetch). The game fetches the artwork when
the catalogue's version differs from the one it stored, so raise --version to make it fetch again.

Paths: /GamesData/Zorvat/Zorvat-android-ads.txt and /GamesData/Zorvat/Zorvat-ios-ads.txt (the
catalogue), /art/<game>/icon.png, /art/<game>/fg_l.png, /art/<game>/fg_p.png.
"""
import argparse
import json
import os
import ssl
import subprocess
import sys
import tempfile
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlparse

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GAMES = ["iron-outpost", "sky-striker", "night-raid"]


def catalogue(base, app_id, version):
    """The running game's entry promoting the three sample games, then one entry per sample game."""
    def entry(game_id, app, v=1, ads=None):
        e = {"version": v, "appId": app,
             "appIconUrl": "%s/art/%s/icon.png" % (base, game_id),
             "appFGUrl_l": "%s/art/%s/fg_l.png" % (base, game_id),
             "appFGUrl_p": "%s/art/%s/fg_p.png" % (base, game_id),
             "appUrl": "https://play.google.com/store/apps/details?id=com.zorvat." + game_id.replace("-", "")}
        if ads:
            e.update({"ad1": ads[0], "ad2": ads[1], "ad3": ads[2]})
        return e
    samples = [entry(g, "com.zorvat." + g.replace("-", "")) for g in GAMES]
    own = entry(GAMES[0], app_id, version, [s["appId"] for s in samples])
    return json.dumps({"gameInfo": [own] + samples}, indent=1).encode()


def make_certificate(folder):
    key, pem = os.path.join(folder, "promotion.key"), os.path.join(folder, "promotion.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", key, "-out", pem, "-days", "30", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return key, pem


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--https", action="store_true", help="serve HTTPS with a certificate made for this run")
    parser.add_argument("--port", type=int, default=None,
                        help="port on 127.0.0.1, 0 for a free one (default: 8443 with --https, else 8080)")
    parser.add_argument("--version", type=int, default=1, help="version of the game's catalogue entry (default 1)")
    parser.add_argument("--art", default=os.path.join(SOURCE, "build", "promotion-art"),
                        help="folder painted by granite-promoart (default: build/promotion-art)")
    parser.add_argument("--app-id", default="com.granitesquad.assault", help="the game's application identifier")
    parser.add_argument("--cors", action="store_true",
                        help="allow pages of any origin to read the catalogue and artwork (the browser build)")
    args = parser.parse_args()

    for game in GAMES:
        if not os.path.isfile(os.path.join(args.art, game, "fg_p.png")):
            sys.exit("no artwork in %s: build first (cmake --build build)" % args.art)
    port = args.port if args.port is not None else (8443 if args.https else 8080)
    art_root = os.path.realpath(args.art)

    class Handler(BaseHTTPRequestHandler):
        def log_message(self, fmt, *a):
            sys.stderr.write("promotion server: %s\n" % (fmt % a))

        def end_headers(self):
            if args.cors:
                # Everything here is public and read without credentials, so any origin may read it.
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Access-Control-Allow-Methods", "GET, OPTIONS")
                self.send_header("Access-Control-Allow-Headers", "*")
            super().end_headers()

        def send(self, code, body, kind):
            self.send_response(code)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_OPTIONS(self):
            self.send_response(204 if args.cors else 405)
            self.send_header("Content-Length", "0")
            self.end_headers()

        def do_GET(self):
            path = unquote(urlparse(self.path).path)
            if path in ("/GamesData/Zorvat/Zorvat-android-ads.txt", "/GamesData/Zorvat/Zorvat-ios-ads.txt"):
                return self.send(200, listing, "text/plain")
            if path.startswith("/art/"):
                file = os.path.realpath(os.path.join(art_root, path[len("/art/"):]))
                if file.startswith(art_root + os.sep) and os.path.isfile(file):
                    with open(file, "rb") as f:
                        return self.send(200, f.read(), "image/png")
            self.send(404, b"not found", "text/plain")

    server = ThreadingHTTPServer(("127.0.0.1", port), Handler)
    base = "%s://127.0.0.1:%d" % ("https" if args.https else "http", server.server_address[1])
    listing = catalogue(base, args.app_id, args.version)
    flags = "--promotion-server " + base
    if args.https:
        folder = tempfile.mkdtemp(prefix="promotion-server-")
        key, pem = make_certificate(folder)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(pem, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        flags += " --web-ca-file " + pem
    print("Serving the promotion catalogue (version %d) at %s" % (args.version, base), flush=True)
    print("Play with it:  scripts/play %s" % flags, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
