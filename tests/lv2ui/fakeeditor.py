#!/usr/bin/env python3
"""Stands in for `plectora --plugin-editor FD` in the UI library's tests: writes each packet
it gets as a line "KIND HEX" to the file "received" beside it; after "opened" it sends the
pattern bytes 0 to 127 as an edit and a preview of step 3, then does what the file "then" beside it says: "exit",
"hang" (reads no more), "audition" (asks for an audition of the bar and reads on), or nothing
(reads on until the link closes)."""
import os
import socket
import sys
import time

folder = os.path.dirname(os.path.abspath(sys.argv[0]))
link = socket.socket(fileno=int(sys.argv[2]))
then = open(os.path.join(folder, "then")).read().strip() if os.path.exists(
    os.path.join(folder, "then")) else ""
with open(os.path.join(folder, "received"), "a") as out:
    while True:
        packet = link.recv(4096)
        if not packet:
            break
        out.write(packet[:1].decode() + " " + packet[1:].hex() + "\n")
        out.flush()
        if packet[:1] == b"o":
            link.send(b"p" + bytes(range(128)))
            link.send(b"n" + bytes([3]) + bytes(range(128)))  # a note preview of step 3
            link.send(b"n" + bytes([17]) + bytes(range(128)))  # no step: dropped
            if then == "exit":
                break
            if then == "hang":
                time.sleep(10)
            if then == "audition":
                link.send(b"a" + bytes([1]))
