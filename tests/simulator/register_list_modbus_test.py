#!/usr/bin/env python3
"""The register list against a real Modbus master, mbpoll, reading `velloran-cli serve` on the loopback.

register_list_modbus_test.py CLI PROJECT_DIR

Takes the list of `map --json`, feeds an uplink to every uplink rule and reads each rule's registers
where the list puts them, once by Address (mbpoll -0) and once by Reference (mbpoll's own 1-based
references), in the table the list names: the rule's bytes must be the payload, found in the halves
the list names. Then writes a downlink rule's register by Reference and expects its downlink to
carry the written half. The server is always stopped at the end.
"""
import ctypes
import json
import os
import re
import select
import signal
import subprocess
import sys
import time

CLI, PROJECT = sys.argv[1], sys.argv[2]
SLAVE = "17"  # MODBUS_SLAVE_IDDEVICE of the project
# each uplink rule's port in the project, and a payload whose bytes all differ
UPLINKS = {"temperature": (10, "A1A2A3A4"), "humidity": (11, "B1B2B3"), "energy": (2, "C1C2C3"),
           "state": (5, "D1")}
# downlink rules whose one byte is half a register: the value written and the payload it yields
DOWNLINKS = {"reset": (0x0042, "42"), "open": (0x7F00, "7F")}
TABLES = {"Input Registers": ("3", 30000), "Holding Registers": ("4", 40000)}


def stop_with_this_script():
    """The server gets SIGTERM when this script ends, even if it is killed before its cleanup runs."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGTERM)


class Server:
    def __init__(self):
        self.process = subprocess.Popen([CLI, "serve", PROJECT, "--modbus-tcp", "127.0.0.1:0"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        preexec_fn=stop_with_this_script)
        self.lines = []
        self.pending = b""

    def send(self, line):
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()

    def wait_for(self, pattern, seconds=10):
        """The first line printed so far or within `seconds` that matches. Reads the pipe itself: a
        buffered reader could hold lines that select() no longer sees."""
        deadline = time.monotonic() + seconds
        while True:
            for line in self.lines:
                if re.search(pattern, line):
                    return line
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                raise AssertionError(f"no line matching {pattern!r} in:\n" + "\n".join(self.lines))
            data = os.read(self.process.stdout.fileno(), 4096)
            if not data:
                raise AssertionError("serve ended: " + self.process.stderr.read().decode())
            *complete, self.pending = (self.pending + data).split(b"\n")
            self.lines += [line.decode() for line in complete]

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode


def mbpoll(port, *arguments, values=()):
    result = subprocess.run(["mbpoll", "-m", "tcp", "-p", str(port), "-a", SLAVE, "-1", *arguments, "127.0.0.1",
                             *values], capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise AssertionError(f"mbpoll {arguments} failed: {result.stdout}{result.stderr}")
    return [int(value, 0) for value in re.findall(r"^\[\d+\]:\s+(\S+)", result.stdout, re.M)]


def rule_bytes(registers, rule):
    """The rule's bytes out of its registers, high byte of each first, the halves it leaves out dropped."""
    data = b"".join(value.to_bytes(2, "big") for value in registers)
    return data[(1 if rule["startHalf"] == "Low" else 0):len(data) - (1 if rule["endHalf"] == "High" else 0)]


def check_uplink(port, rule, failures):
    kind, base = TABLES[rule["table"]]
    by_address = mbpoll(port, "-0", "-t", kind + ":hex", "-r", str(rule["address"]), "-c", str(rule["registers"]))
    by_reference = mbpoll(port, "-t", kind + ":hex", "-r", str(rule["reference"] - base), "-c",
                          str(rule["registers"]))
    expected = bytes.fromhex(UPLINKS[rule["mnemonic"]][1])
    if rule_bytes(by_address, rule) != expected:
        failures.append(f"{rule['mnemonic']}: registers {by_address} from Address {rule['address']}")
    if by_reference != by_address:
        failures.append(f"{rule['mnemonic']}: Reference {rule['reference']} reads {by_reference}, not {by_address}")


def check_downlink(server, port, rule, failures):
    kind, base = TABLES[rule["table"]]
    value, payload = DOWNLINKS[rule["mnemonic"]]
    if kind != "4" or rule["functions"] != [6, 16]:
        failures.append(f"{rule['mnemonic']}: written through {rule['table']} {rule['functions']}")
    mbpoll(port, "-t", "4", "-r", str(rule["reference"] - base), values=[str(value)])
    server.wait_for(f'Downlink to {rule["deviceEui"]} .*"{rule["mnemonic"]}", on change: {payload}$')


def main():
    listed = subprocess.run([CLI, "map", PROJECT, "--json"], capture_output=True, text=True, check=True, timeout=30)
    rules = json.loads(listed.stdout)["rules"]
    server = Server()
    failures = []
    try:
        port = int(server.wait_for(r"port \d+$").rsplit(" ", 1)[1])
        uplinks = [rule for rule in rules if rule["direction"] == "UpLink"]
        for rule in uplinks:
            rule_port, payload = UPLINKS[rule["mnemonic"]]
            server.send(f"{rule['deviceEui']} {rule_port} {payload}")
            # the server answers the master only after it has taken the uplink it printed
            server.wait_for(f"Uplink from {rule['deviceEui']} on port {rule_port}")
        for rule in uplinks:
            check_uplink(port, rule, failures)
        for rule in rules:
            if rule["mnemonic"] in DOWNLINKS:
                check_downlink(server, port, rule, failures)
    except AssertionError as error:
        failures.append(str(error))
    finally:
        code = server.stop()
    if code != 0:
        failures.append(f"serve exited with {code} on SIGTERM")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
