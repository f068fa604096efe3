#!/usr/bin/env python3
# Writes recording-small.dat straight from the data file layout, independently of the
# viewer's code: the recording of 2007-05-15 12:34:56, interval 10 s, of device 25 that
# RecordingWriterTest builds its memory image for.
import datetime
import struct

def stamp(dt):
    t = ((dt.hour * 60 + dt.minute) * 60 + dt.second) * 1000 + dt.microsecond // 1000
    return float(dt.date().toordinal() * 86_400_000 + t)

start = datetime.datetime(2007, 5, 15, 12, 34, 56)
hardware_error = stamp(datetime.datetime(2002, 1, 1, 23, 36, 53))
second = datetime.timedelta(seconds=10)
records = [
    (stamp(start), 123 / 10),           # 7B 00
    (hardware_error, 513.0),            # FB FB 01 02: time stays
    (stamp(start + 1 * second), 1234 / 10),  # D2 04 (FF FF follows: nothing)
    (stamp(start + 2 * second), 0.0),   # FC FC (55 55 follows: nothing)
    (stamp(start + 3 * second), 0.0),   # 00 00 (AA AA follows: nothing)
    (stamp(start + 4 * second), 0.0),   # 00 00
    (stamp(start + 5 * second), 65000 / 10),  # E8 FD, unsigned
]
header = bytes.fromhex(
    "96 19 E0 BD 01 00 00 00 18 00 00 00 02 00") + struct.pack("<I", len(records)) + bytes.fromhex(
    "03 00 00 00 35 00"
    "04 44 61 74 65 08 00 08 00 00 00 00 00"
    "05 50 72 65 73 73 08 00 04 00 00 00 00 00"
    "00 00")
assert len(header) == 53
body = b"".join(b"\0\0" + struct.pack("<dd", d, p) for d, p in records)
trailer = b"Q591804" + struct.pack("<i", 25)
with open("recording-small.dat", "wb") as f:
    f.write(header + body + trailer)
