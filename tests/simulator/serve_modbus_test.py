#!/usr/bin/env python3
"""serve against a real Modbus master, mbpoll, on the loopback or on a pair of pseudo-terminals.

serve_modbus_test.py CLI PROJECT_DIR tcp|rtu

Feeds uplinks to `velloran-cli serve`, reads all 768 registers through mbpoll and compares each with
the values worked out by hand below; then writes a holding register and expects the On Change downlink.
For rtu, two pseudo-terminals joined by this script stand for the serial cable. The server is always
stopped at the end.
"""
import ctypes
import os
import pty
import re
import select
import signal
import subprocess
import sys
import threading
import time
import tty

CLI, PROJECT, LINE = sys.argv[1], sys.argv[2], sys.argv[3]
SLAVE = "17"  # MODBUS_SLAVE_IDDEVICE of the project
# the project's serial line: ParGen.xml leaves the defaults, 115200 baud, no parity, 1 stop bit
RTU_LINE = ["-b", "115200", "-P", "none", "-s", "1"]

# The plant project's rules applied by hand: see tests/simulator/SimulatorTest.cpp.
UPLINKS = [
    "70B3D57ED0000001 2 01AABBCCDD",
    "70B3D57ED0000001 3 4F4B010203",
    "70b3d57ed0000003 2 1234",
    "70B3D57ED0000001 4 0102030405060708",
]
EXPECTED = {0: 0xAABB, 1: 0xCCDD, 10: 0x0001, 15: 0x0102, 16: 0x0300, 20: 0x0102, 21: 0x0304, 22: 0x0506,
            25: 0x1234}
DOWNLINK = 'Downlink to 70B3D57ED0000001 (device 1) on port 5, DownLink Rule 1 "set point", on change: 00 BE EF'


class NullModem:
    """Two pseudo-terminals whose masters this object joins, as a serial cable joins two ports."""

    def __init__(self):
        self.ends = [pty.openpty() for _ in range(2)]
        for master, slave in self.ends:
            tty.setraw(master)
            tty.setraw(slave)
        self.stopped = False
        self.thread = threading.Thread(target=self.relay, daemon=True)
        self.thread.start()

    def name(self, end):
        return os.ttyname(self.ends[end][1])

    def relay(self):
        masters = [master for master, _ in self.ends]
        while not self.stopped:
            for master in select.select(masters, [], [], 0.1)[0]:
                try:
                    data = os.read(master, 4096)
                except OSError:
                    continue
                os.write(masters[1 - masters.index(master)], data)

    def close(self):
        self.stopped = True
        self.thread.join()
        for master, slave in self.ends:
            os.close(master)
            os.close(slave)


def stop_with_this_script():
    """The server gets SIGTERM when this script ends, even if it is killed before its cleanup runs."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGTERM)


class Server:
    def __init__(self, line_arguments):
        self.process = subprocess.Popen([CLI, "serve", PROJECT, *line_arguments], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1,
                                        preexec_fn=stop_with_this_script)
        self.lines = []

    def wait_for(self, pattern, seconds=10):
        """The first line printed so far or within `seconds` that matches."""
        deadline = time.monotonic() + seconds
        while True:
            for line in self.lines:
                if re.search(pattern, line):
                    return line
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                raise AssertionError(f"no line matching {pattern!r} in:\n" + "\n".join(self.lines))
            line = self.process.stdout.readline()
            if not line:
                raise AssertionError("serve ended: " + self.process.stderr.read())
            self.lines.append(line.rstrip("\n"))

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode


def mbpoll(connection, *arguments, values=()):
    """connection: the TCP port, or the serial device of the master's end."""
    where = ["-m", "tcp", "-p", str(connection)] if LINE == "tcp" else ["-m", "rtu", *RTU_LINE]
    target = "127.0.0.1" if LINE == "tcp" else connection
    result = subprocess.run(["mbpoll", *where, "-a", SLAVE, "-0", "-1", *arguments, target, *values],
                            capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise AssertionError(f"mbpoll {arguments} failed: {result.stdout}{result.stderr}")
    return {int(index): int(value, 0) for index, value in re.findall(r"^\[(\d+)\]:\s+(\S+)", result.stdout, re.M)}


def main():
    cable = NullModem() if LINE == "rtu" else None
    server = Server(["--modbus-tcp", "127.0.0.1:0"] if LINE == "tcp" else ["--modbus-rtu", cable.name(0)])
    failures = []
    try:
        if LINE == "tcp":
            port = int(server.wait_for(r"port \d+$").rsplit(" ", 1)[1])
        else:
            server.wait_for(r"Modbus RTU slave 17 serving on .* at 115200 baud, parity N, 1 stop bits")
            port = cable.name(1)
        for line in UPLINKS:
            server.process.stdin.write(line + "\n")
        server.process.stdin.flush()
        server.wait_for("Uplink from 70B3D57ED0000001 on port 4")
        server.wait_for(r"Register 22: 0x0000 -> 0x0506")
        registers = {}
        for first in range(0, 768, 125):
            registers.update(mbpoll(port, "-t", "3:hex", "-r", str(first), "-c", str(min(125, 768 - first))))
        if len(registers) != 768:
            failures.append(f"read {len(registers)} input registers, not 768")
        for index, value in sorted(registers.items()):
            if value != EXPECTED.get(index, 0):
                failures.append(f"input register {index} is {value:#06x}, expected {EXPECTED.get(index, 0):#06x}")
        mbpoll(port, "-t", "4", "-r", "50", values=["48879"])
        server.wait_for(re.escape(DOWNLINK))
        if mbpoll(port, "-t", "4:hex", "-r", "50") != {50: 0xBEEF}:
            failures.append("holding register 50 does not read back 0xBEEF")
    except AssertionError as error:
        failures.append(str(error))
    finally:
        code = server.stop()
        if cable:
            cable.close()
    if code != 0:
        failures.append(f"serve exited with {code} on SIGTERM")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
