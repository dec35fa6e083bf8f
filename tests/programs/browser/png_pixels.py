"""The pixels of a PNG screenshot as a browser writes it (8 bits a sample,
grey, RGB or RGBA, not interlaced), with nothing but zlib."""

import struct
import zlib


class Picture:
    def __init__(self, png):
        if png[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        at, data = 8, b""
        while at < len(png):
            length, kind = struct.unpack("!I4s", png[at:at + 8])
            body = png[at + 8:at + 8 + length]
            if kind == b"IHDR":
                self.width, self.height, depth, colour, _, _, interlace = struct.unpack("!IIBBBBB", body)
                if depth != 8 or interlace or colour not in (0, 2, 6):
                    raise ValueError(f"a PNG of depth {depth}, colour type {colour}, interlace {interlace}")
                self.channels = {0: 1, 2: 3, 6: 4}[colour]
            elif kind == b"IDAT":
                data += body
            at += 12 + length
        self.rows = self._unfiltered(zlib.decompress(data))

    def _unfiltered(self, raw):
        stride = self.width * self.channels
        rows, previous, at = [], bytearray(stride), 0
        n = self.channels
        for _ in range(self.height):
            kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
            at += 1 + stride
            for i in range(stride):
                left = line[i - n] if i >= n else 0
                up = previous[i]
                corner = previous[i - n] if i >= n else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 0xFF
                elif kind == 2:
                    line[i] = (line[i] + up) & 0xFF
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 0xFF
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
            rows.append(line)
            previous = line
        return rows

    def brightness(self, x, y):
        """The largest of the pixel's colour samples, 0 to 255."""
        row, n = self.rows[y], self.channels
        return max(row[x * n:x * n + min(n, 3)])
