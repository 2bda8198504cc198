#!/usr/bin/env python3
"""A small high-score server for the game's scenarios, on 127.0.0.1 at a free port.

usage: high_scores_server.py PORT_FILE LOG_DIR REPLY...

Each table request (GET /games/highscores/get-scores.php) gets the next REPLY
in turn, the last one again once they run out: a REPLY is a file whose
content is the body, or "status:N" for an empty reply with HTTP status N.
The path and query of every GET go to LOG_DIR/gets.txt; the form of every
POST /games/highscores/submit-score.php goes to LOG_DIR/posts.txt, one line
each, exactly as sent. The port is written to PORT_FILE once the server
listens. The server stops on SIGTERM or after ten minutes.
"""
import http.server
import os
import signal
import sys
import threading

port_file, log_dir, replies = sys.argv[1], sys.argv[2], sys.argv[3:]
served = 0
lock = threading.Lock()


def append(name, line):
    with open(os.path.join(log_dir, name), "a", encoding="utf-8") as f:
        f.write(line + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    def reply(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        global served
        if not self.path.startswith("/games/highscores/get-scores.php"):
            return self.reply(404, b"")
        with lock:
            append("gets.txt", self.path)
            choice = replies[min(served, len(replies) - 1)]
            served += 1
        if choice.startswith("status:"):
            return self.reply(int(choice[7:]), b"")
        with open(choice, "rb") as f:
            self.reply(200, f.read())

    def do_POST(self):
        if self.path != "/games/highscores/submit-score.php":
            return self.reply(404, b"")
        length = int(self.headers.get("Content-Length", "0"))
        form = self.rfile.read(length).decode("utf-8")
        with lock:
            append("posts.txt", form)
        self.reply(200, b"score saved")

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown).start())
threading.Timer(600, server.shutdown).start()
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
os._exit(0)
