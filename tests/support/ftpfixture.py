#!/usr/bin/env python3
"""A small FTP server for transfer tests and trials: 127.0.0.1, the port the system gives
(printed as "port N" once it listens), one account, binary passive transfers into and out of
one root folder. Usage: ftpfixture.py ROOT USER PASSWORD"""
import os
import socket
import socketserver
import sys
import time

ROOT = os.path.realpath(sys.argv[1])
USER = sys.argv[2]
PASSWORD = sys.argv[3]


def inside_root(name):
    """The local path of a server path, or None when it leaves the root."""
    path = os.path.realpath(os.path.join(ROOT, name.lstrip("/")))
    if path != ROOT and not path.startswith(ROOT + os.sep):
        return None
    return path


class Session(socketserver.StreamRequestHandler):
    def reply(self, text):
        self.wfile.write((text + "\r\n").encode("utf-8"))

    def open_passive(self):
        if getattr(self, "passive", None):
            self.passive.close()
        self.passive = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.passive.bind(("127.0.0.1", 0))
        self.passive.listen(1)
        self.passive.settimeout(10)
        return self.passive.getsockname()[1]

    def data_connection(self):
        if not getattr(self, "passive", None):
            return None
        try:
            conn, _ = self.passive.accept()
        except OSError:
            conn = None
        self.passive.close()
        self.passive = None
        return conn

    def handle(self):
        self.user = None
        self.logged_in = False
        self.passive = None
        self.reply("220 test server ready")
        while True:
            raw = self.rfile.readline()
            if not raw:
                return
            line = raw.decode("utf-8", "replace").rstrip("\r\n")
            verb, _, arg = line.partition(" ")
            verb = verb.upper()
            if verb == "QUIT":
                self.reply("221 bye")
                return
            if verb == "USER":
                self.user = arg
                self.reply("331 password please")
                continue
            if verb == "PASS":
                self.logged_in = self.user == USER and arg == PASSWORD
                self.reply("230 logged in" if self.logged_in else "530 login incorrect")
                continue
            if not self.logged_in:
                self.reply("530 log in first")
                continue
            self.command(verb, arg)

    def command(self, verb, arg):
        if verb in ("TYPE", "NOOP", "OPTS", "MODE", "STRU"):
            self.reply("200 ok")
        elif verb == "SYST":
            self.reply("215 UNIX Type: L8")
        elif verb == "HELP":
            # Clients learn from it which of the optional commands they may send.
            self.wfile.write(b"214-The following commands are recognized:\r\n"
                             b" USER PASS TYPE PWD CWD PASV EPSV SIZE MDTM RETR STOR QUIT\r\n"
                             b"214 Help OK\r\n")
        elif verb == "FEAT":
            self.reply("211 no features")
        elif verb == "PWD":
            self.reply('257 "/"')
        elif verb == "CWD":
            path = inside_root(arg)
            self.reply("250 ok" if path and os.path.isdir(path) else "550 no such folder")
        elif verb == "ALLO":
            self.reply("202 not needed")
        elif verb == "PASV":
            port = self.open_passive()
            self.reply("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (port >> 8, port & 255))
        elif verb == "EPSV":
            self.reply("229 Entering Extended Passive Mode (|||%d|)" % self.open_passive())
        elif verb in ("SIZE", "MDTM"):
            path = inside_root(arg)
            if not path or not os.path.isfile(path):
                self.reply("550 no such file")
            elif verb == "SIZE":
                self.reply("213 %d" % os.path.getsize(path))
            else:
                self.reply("213 " + time.strftime("%Y%m%d%H%M%S",
                                                  time.gmtime(os.path.getmtime(path))))
        elif verb == "RETR":
            path = inside_root(arg)
            if not path or not os.path.isfile(path):
                self.reply("550 no such file")
                return
            self.reply("150 sending")
            conn = self.data_connection()
            if not conn:
                self.reply("425 no data connection")
                return
            with open(path, "rb") as source:
                conn.sendall(source.read())
            conn.close()
            self.reply("226 done")
        elif verb == "STOR":
            path = inside_root(arg)
            if not path or os.path.isdir(path):
                self.reply("553 not allowed")
                return
            self.reply("150 receiving")
            conn = self.data_connection()
            if not conn:
                self.reply("425 no data connection")
                return
            chunks = []
            while True:
                chunk = conn.recv(65536)
                if not chunk:
                    break
                chunks.append(chunk)
            conn.close()
            with open(path, "wb") as target:
                target.write(b"".join(chunks))
            self.reply("226 stored")
        else:
            self.reply("502 not implemented")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


with Server(("127.0.0.1", 0), Session) as server:
    print("port %d" % server.server_address[1], flush=True)
    server.serve_forever()
